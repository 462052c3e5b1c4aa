// The company and department window through its tree, tool bar and panels,
// the department print, the department picker and the tree look-ups, on
// both engines.
#include "PersonnelFixture.h"
#include "cashier/LedgerFixture.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"
#include "common/WindowSteps.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/TestSupport.h"
#include "forms/SelectItemForm.h"
#include "personnel/DeptForm.h"
#include "personnel/DeptPrint.h"
#include "personnel/PickDepartment.h"
#include "personnel/SelectDeptForm.h"
#include "report/PrevForm.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace Orb;
using OrbTest::Rows;

namespace {

// Adds a child of the selected node, saved with F8.
void AddNamed(TDeptForm &w, const QString &name)
{
    // F5 starts an insert under the selected node and switches to the department panel Panel4. F8
    // sent to the name edit saves it and returns the query to Browse. The form generates the
    // child's code, so callers check codes afterwards through Codes().
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(w.Query->state(), DataSetState::Insert);
    QCOMPARE(w.Panels->currentWidget(), w.Panel4);
    OrbTest::Type(w.OrbDBEdit_DEPT_NAME, name);
    QTest::keyClick(w.OrbDBEdit_DEPT_NAME, Qt::Key_F8);
    QCOMPARE(w.Query->state(), DataSetState::Browse);
}

QStringList Codes()
{
    // Leaves out the G001 company row, so only departments are listed. Each row comes back as its
    // columns joined by spaces, e.g. "001 G001 1 财务部".
    return Rows("SELECT COMPANY_ID, PRIOR_ID, ORDER_ID, COMPANY_NAME FROM SYS_COMPANY_TABLE "
                "WHERE COMPANY_ID <> 'G001' ORDER BY COMPANY_ID");
}

// Chooses item n of 打印选择窗口, then answers the preview (when one opens)
// by reading its status and closing it.
Orb::DialogHandler PrintSteps(int item, QString *previewStatus)
{
    // One handler serves both dialogs that the print key can open. The item choice is answered by
    // clicking the button with that id in its group and then OK. The preview has its status text
    // recorded and is then closed with Escape. When no preview opens, previewStatus keeps whatever
    // the caller left in it.
    return OrbTest::UserSteps([item, previewStatus](QDialog *d) {
        if (auto *choice = qobject_cast<TSelectItemForm *>(d)) {
            choice->Buttons->button(item)->click();
            choice->Button_ok->click();
        } else if (auto *preview = qobject_cast<TPrevForm *>(d)) {
            *previewStatus = preview->statusText();
            QTest::keyClick(d, Qt::Key_Escape);
        }
    });
}

} // namespace

// Each instance runs against the SQL engine given to its constructor. Every test function gets a
// new database, the company 东方公司, full rights on the department program, and a sink that records
// the messages the forms raise.
class TestDeptForm : public QObject {
    Q_OBJECT
public:
    explicit TestDeptForm(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        // LogonUserID must be set before GrantAll, which writes the right for that user.
        // LogonUserName later shows up as EDIT_NAME on saved rows.
        LogonUserID = QStringLiteral("U01");
        LogonUserName = QStringLiteral("张三");
        OrbTest::GrantAll(QStringLiteral("单位部门资料录入编辑"));
        OrbTest::AddCompany(QStringLiteral("东方公司"));
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init.
        m_sink.reset();
        m_db.reset();
    }

    void codesFollowTheTreeUpToFourLevels()
    {
        TDeptForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("公司部门资料录入编辑窗口"));
        QVERIFY(!w.button_find->isVisible() && w.button_print->isVisible());
        QCOMPARE(w.OrbTreeView->topLevelItem(0)->text(0), QStringLiteral("东方公司"));
        // With only the company row present, the root is selected and the company panel Panel5 is
        // shown.
        QCOMPARE(w.Panels->currentWidget(), w.Panel5);
        // The three top-level departments get codes 001, 002 and 003 in creation order.
        for (const char *name : {"财务部", "销售部", "仓库"})
            AddNamed(w, QString::fromUtf8(name));
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, QStringLiteral("002")));
        QCOMPARE(w.Panels->currentWidget(), w.Panel4);
        QString parent = QStringLiteral("002");
        // Each pass selects the node it just created and adds a child under it: 002001, then
        // 002001001, then 002001001001. parent therefore ends at twelve characters, the fourth
        // level.
        for (const char *name : {"一组", "甲班", "早班"}) {
            QVERIFY(OrbTest::SelectNode(w.OrbTreeView, parent));
            AddNamed(w, QString::fromUtf8(name));
            parent += QStringLiteral("001");
        }
        QCOMPARE(parent.size(), 12);
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, QStringLiteral("002001001001")));
        // A fifth level is refused with a message, and the query never leaves Browse.
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(m_sink->texts(), QStringList{"部门只能有四级"});
        QCOMPARE(w.Query->state(), DataSetState::Browse);

        // After 001 and 003 the next top-level code is 004: gaps are not reused.
        QVERIFY(ExecSql(
            QStringLiteral("DELETE FROM SYS_COMPANY_TABLE WHERE COMPANY_ID LIKE '002%'")));
        // ORDER_ID follows the code's number in the expected rows: 001→1, 003→3, 004→4.
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, QStringLiteral("G001")));
        AddNamed(w, QStringLiteral("后勤"));
        QCOMPARE(Codes(), (QStringList{"001 G001 1 财务部", "003 G001 3 仓库",
                                       "004 G001 4 后勤"}));
        // For a top-level code the full name is just its own name.
        QCOMPARE(DeptFullName(QStringLiteral("003")), QStringLiteral("仓库"));
    }

    void deleteRefusals()
    {
        // 001 has a child, 002 is referenced by an employee, and 003 is free. The G001 root is
        // refused on its own grounds.
        OrbTest::AddDept(QStringLiteral("001"), QStringLiteral("财务部"));
        OrbTest::AddDept(QStringLiteral("001001"), QStringLiteral("出纳组"));
        OrbTest::AddDept(QStringLiteral("002"), QStringLiteral("销售部"), 2);
        OrbTest::AddDept(QStringLiteral("003"), QStringLiteral("仓库"), 3);
        OrbTest::AddEmployee(QStringLiteral("002"), QStringLiteral("240101000000"),
                             QStringLiteral("00001"), QStringLiteral("李四"));
        TDeptForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        const struct {
            const char *code;
            const char *refusal;
        } cases[] = {{"G001", "根节点不能删除"},
                     // its child was never expanded
                     {"001", "请先删除该部门的下级部门"},
                     {"002", "员工数据库中有对该记录的引用,记录不能删除"}};
        for (const auto &c : cases) {
            // The sink is cleared for every case, so only that case's single refusal is compared.
            m_sink->clear();
            QVERIFY(OrbTest::SelectNode(w.OrbTreeView, QLatin1String(c.code)));
            QTest::keyClick(&w, Qt::Key_F7);
            QCOMPARE(m_sink->texts(), QStringList{QString::fromUtf8(c.refusal)});
        }
        // None of the refusals removed a row: 001, 001001, 002 and 003 are all still there.
        QCOMPARE(Codes().size(), 4);
        m_sink->clear();
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, QStringLiteral("003")));
        QTest::keyClick(&w, Qt::Key_F7);
        // Only the confirmation message appears, and after it both the row and its tree node are
        // gone.
        QCOMPARE(m_sink->texts(), QStringList{"请确认是否删除 ?"});
        QCOMPARE(Codes().size(), 3);
        QVERIFY(!OrbTest::TreeNode(w.OrbTreeView, QStringLiteral("003")));
    }

    void savingTheCompanyRenamesTheMainWindow()
    {
        QWidget mainWindow;
        mainWindow.setWindowTitle(QStringLiteral("东方公司Orb出纳记账管理系统"));
        // The form is given mainWindow as parent. Saving the company replaces the old name inside
        // the parent's title, so 东方公司… becomes 西方公司….
        TDeptForm w(&mainWindow);
        QVERIFY(OrbTest::ShowActive(&w));
        // F6 edits the root, meaning the company row, on Panel5.
        QTest::keyClick(&w, Qt::Key_F6);
        QVERIFY(w.CompanyEdit());
        QCOMPARE(w.Panels->currentWidget(), w.Panel5);
        OrbTest::Type(w.OrbDBEdit_COMPANY_NAME, QStringLiteral("西方公司"));
        OrbTest::Type(w.findChild<QLineEdit *>(QStringLiteral("OrbDBEdit_COMPANY_BANK")),
                      QStringLiteral("工商银行"));
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(w.Query->state(), DataSetState::Browse);
        QVERIFY(m_sink->texts().isEmpty());
        // The codes stay G001/G002 through the edit, and EDIT_NAME takes LogonUserName from init.
        QCOMPARE(Rows("SELECT COMPANY_ID, PRIOR_ID, COMPANY_NAME, COMPANY_BANK, EDIT_NAME "
                      "FROM SYS_COMPANY_TABLE"),
                 QStringList{"G001 G002 西方公司 工商银行 张三"});
        QCOMPARE(mainWindow.windowTitle(), QStringLiteral("西方公司Orb出纳记账管理系统"));
        QCOMPARE(CompanyTitle, QStringLiteral("西方公司"));
        QCOMPARE(w.OrbTreeView->topLevelItem(0)->text(0), QStringLiteral("西方公司"));
    }

    // The company row gone (a damaged enrolment): editing the root writes it anew.
    void editingAMissingCompanyWritesItsRow()
    {
        // With the table empty, F6 opens an insert instead of an edit. Saving writes the root with
        // the same fixed G001/G002 codes that AddCompany uses.
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM SYS_COMPANY_TABLE")));
        TDeptForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(w.Query->state(), DataSetState::Insert);
        OrbTest::Type(w.OrbDBEdit_COMPANY_NAME, QStringLiteral("南方公司"));
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(Rows("SELECT COMPANY_ID, PRIOR_ID, COMPANY_NAME FROM SYS_COMPANY_TABLE"),
                 QStringList{"G001 G002 南方公司"});
    }

    void printLinesNumberEachSubList_data()
    {
        // Numbers are padded to the width of the largest number in their sub-list. With 12
        // children, "1." gets one space and "10." none. With 150 children, "1." gets two spaces,
        // "10." one, and "100." none. With 9 children there is no padding at all.
        QTest::addColumn<int>("children");
        QTest::addColumn<QStringList>("expected");   // children 1, 9, 10, 99, 100 where present
        QTest::newRow("9") << 9 << QStringList{"1.部门1", "9.部门9"};
        QTest::newRow("12") << 12 << QStringList{"1. 部门1", "9. 部门9", "10.部门10"};
        QTest::newRow("150") << 150
                             << QStringList{"1.  部门1", "9.  部门9", "10. 部门10", "99. 部门99",
                                            "100.部门100"};
    }
    void printLinesNumberEachSubList()
    {
        QFETCH(int, children);
        QFETCH(QStringList, expected);
        // Codes 001 to 150 are zero-padded to three digits, and ORDER_ID equals i.
        for (int i = 1; i <= children; ++i)
            OrbTest::AddDept(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                             QStringLiteral("部门%1").arg(i), i);
        QStringList texts;
        // Only lines whose text before the first '.' reads as 1, 9, 10, 99 or 100 are kept. toInt
        // of anything that is not a number gives 0, which is not in the list.
        for (const DeptPrintLine &l : DeptPrintLines(QStringLiteral("G001"), true))
            if (QList<int>{1, 9, 10, 99, 100}.contains(l.text.section('.', 0, 0).toInt()))
                texts << l.text;
        QCOMPARE(texts, expected);
    }

    void printLinesOfADepartment()
    {
        OrbTest::AddDept(QStringLiteral("001"), QStringLiteral("财务部"), 1, QStringLiteral("总部"));
        // 001002 is inserted before 001001, yet the lines list 出纳组 (order 1) before 会计组 (order 2).
        OrbTest::AddDept(QStringLiteral("001002"), QStringLiteral("会计组"), 2);
        OrbTest::AddDept(QStringLiteral("001001"), QStringLiteral("出纳组"), 1, QStringLiteral("一楼"));
        OrbTest::AddDept(QStringLiteral("001001001"), QStringLiteral("现金"), 1);
        auto texts = [](const QList<DeptPrintLine> &lines) {
            QStringList out;
            for (const DeptPrintLine &l : lines)
                out << l.text + QLatin1Char('|') + l.note;
            return out;
        };
        // Starting from 001 with its name and note given, the first line is the department itself.
        // Children are indented two spaces per level and numbered within each sub-list. With
        // numbering off from G001, the same lines come out without numbers.
        QCOMPARE(texts(DeptPrintLines(QStringLiteral("001"), true, QStringLiteral("财务部"),
                                      QStringLiteral("总部"))),
                 (QStringList{"财务部|总部", "  1.出纳组|一楼", "    1.现金|", "  2.会计组|"}));
        QCOMPARE(texts(DeptPrintLines(QStringLiteral("G001"), false)),
                 (QStringList{"财务部|总部", "  出纳组|一楼", "    现金|", "  会计组|"}));
        // Joins the names along the path from the top level with no separator. An unknown code
        // gives an empty string.
        QCOMPARE(DeptFullName(QStringLiteral("001001001")), QStringLiteral("财务部出纳组现金"));
        QCOMPARE(DeptFullName(QStringLiteral("009")), QString());
    }

    void printFromTheWindow()
    {
        TDeptForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QString status;
        {
            // Item 2 with no departments reports that there is nothing to print, and no preview
            // opens.
            ScopedDialogHandler steps(PrintSteps(2, &status));
            QTest::keyClick(&w, Qt::Key_F11);
        }
        QCOMPARE(m_sink->texts(), QStringList{"没有数据，不能打印"});
        QVERIFY(status.isEmpty());
        {
            // Item 1 previews the company alone on a single page.
            ScopedDialogHandler steps(PrintSteps(1, &status));
            QTest::keyClick(&w, Qt::Key_F11);
        }
        QCOMPARE(status, QStringLiteral("总共1页,第1页"));
        // Cleared so the last check can prove that neither a message nor a preview came from the
        // rejected choice.
        m_sink->clear();
        status.clear();
        {   // the choice closed: nothing printed
            ScopedDialogHandler steps([](QDialog *) { return int(QDialog::Rejected); });
            QTest::keyClick(&w, Qt::Key_F11);
        }
        QVERIFY(status.isEmpty() && m_sink->texts().isEmpty());
    }

    void subtreeCondition_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("condition");
        // Level is the code's depth at three characters per level, so level 1 compares the first 3
        // characters and level 2 the first 6. The root G001 at level 0 gives no condition at all.
        // The spacing differs between the plain and aliased forms and is compared exactly.
        QTest::newRow("root") << "G001" << 0 << "" << "";
        QTest::newRow("top") << "002" << 1 << ""
                             << " SUBSTRING(COMPANY_ID FROM 1  FOR  3) = '002'";
        QTest::newRow("alias") << "002001" << 2 << "E"
                               << " SUBSTRING(E.COMPANY_ID FROM  1  FOR  6) = '002001'";
    }
    void subtreeCondition()
    {
        QFETCH(QString, code);
        QFETCH(int, level);
        QFETCH(QString, alias);
        QFETCH(QString, condition);
        QCOMPARE(DeptSubtreeCondition(code, level, alias), condition);
    }

    // The condition selects the department and every level below it.
    void subtreeConditionSelectsEveryDepth()
    {
        OrbTest::AddDept(QStringLiteral("001"), QStringLiteral("财务部"));
        OrbTest::AddDept(QStringLiteral("002"), QStringLiteral("销售部"), 2);
        OrbTest::AddDept(QStringLiteral("002001"), QStringLiteral("一组"));
        OrbTest::AddDept(QStringLiteral("002001001"), QStringLiteral("甲班"));
        // The condition begins with a space, so it can be appended directly after WHERE. It
        // matches the top-level code and everything below it at any depth, but not the sibling
        // 001.
        QCOMPARE(Rows("SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE"
                      + DeptSubtreeCondition("002", 1) + " ORDER BY COMPANY_ID"),
                 (QStringList{"002", "002001", "002001001"}));
    }

    void pickerReturnsTheSubtreeCondition()
    {
        OrbTest::AddDept(QStringLiteral("001"), QStringLiteral("财务部"));
        OrbTest::AddDept(QStringLiteral("001001"), QStringLiteral("出纳组"));
        QString name, condition, shownTitle;
        {
            ScopedDialogHandler steps(OrbTest::UserSteps([&](QDialog *d) {
                auto *form = qobject_cast<TSelectDeptForm *>(d);
                shownTitle = form->windowTitle();
                QVERIFY(OrbTest::SelectNode(form->OrbTreeView, QStringLiteral("001001")));
                form->Button_ok->click();
            }));
            // The picker returns the chosen node's name plus a condition built with the alias M at
            // that node's level, here 6 characters.
            QVERIFY(PickDeptCondition(nullptr, QStringLiteral("M"), &name, &condition));
        }
        QCOMPARE(shownTitle, QStringLiteral("部门选择窗口"));
        QCOMPARE(name, QStringLiteral("出纳组"));
        QCOMPARE(condition, QStringLiteral(" SUBSTRING(M.COMPANY_ID FROM  1  FOR  6) = '001001'"));

        QString id = QStringLiteral("kept");
        {
            // With no node selected, OK is refused with a message and the dialog stays open. Close
            // then makes PickDepartment return false and leaves id untouched.
            ScopedDialogHandler steps(OrbTest::UserSteps([](QDialog *d) {
                auto *form = qobject_cast<TSelectDeptForm *>(d);
                form->OrbTreeView->clearSelection();
                form->Button_ok->click();
                QVERIFY(d->isVisible());
                form->Button_Close->click();
            }));
            QVERIFY(!PickDepartment(nullptr, &id, &name));
        }
        QCOMPARE(m_sink->texts(), QStringList{"必须选择一个业务单位节点"});
        QCOMPARE(id, QStringLiteral("kept"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
};

ORB_TEST_BOTH_ENGINES(TestDeptForm)
#include "tst_DeptForm.moc"
