// The employee list, its editor and picker, driven through the tree, the
// tool bar and the modal runner, on both engines: the list by subtree, the
// sort question, moving, deleting with the documents, adding in the editor.
#include "PersonnelFixture.h"
#include "cashier/LedgerFixture.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"
#include "common/WindowSteps.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "ui/DialogRunner.h"
#include "data/TestSupport.h"
#include "forms/SelectItemForm.h"
#include "personnel/EditEmployeeForm.h"
#include "personnel/EmployeeFields.h"
#include "personnel/EmployeeForm.h"
#include "personnel/PickEmployee.h"
#include "personnel/PersonnelWindows.h"
#include "personnel/SelectDeptForm.h"
#include "cashier/JournalSteps.h"
#include "personnel/SelectDeptForm.h"
#include "personnel/SelectEmployeeForm.h"
#include "components/OrbNDBGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Orb;
using OrbTest::Rows;

namespace {

// Answers every dialog by its title; the sort question is counted and closed.
struct Script {
    // Counts how often the sort question appeared. The tests compare it after opening, after a
    // node change and after a find to show when the list asks again.
    int sortQuestions = 0;
    // Optional answer for every other dialog. It is read each time a dialog arrives, so a test can
    // assign it late, as listBySubtreeWithTheSortQuestion does before pressing F10, and only later
    // dialogs see it.
    std::function<void(QDialog *)> other;
    // The returned handler captures this Script by pointer, so the Script must outlive the
    // ScopedDialogHandler built from it. Each test declares the Script first so that it is
    // destroyed after the handler.
    Orb::DialogHandler handler()
    {
        return OrbTest::UserSteps([this](QDialog *d) {
            // The dialog is told apart by its window title. Rejecting the sort question leaves the
            // list ordered by EMPLOYEE_ID then EMPLOYEE_NAME, which is what the ORDER BY checks in
            // the tests expect.
            if (d->windowTitle() == QStringLiteral("排序方式选择")) {
                ++sortQuestions;
                d->reject();
            } else if (other) {
                other(d);
            }
        });
    }
};

// Walks the form's query from row 0 to RecordCount()-1 and renders each row as "name/department",
// so a test can compare the whole list in order. It leaves the query's cursor on the last row.
QStringList Listed(TEmployeeForm &w)
{
    QStringList out;
    for (int i = 0; i < w.Query->RecordCount(); ++i) {
        w.Query->MoveTo(i);
        out << w.Query->text("EMPLOYEE_NAME") + QLatin1Char('/')
                   + w.Query->text("COMPANY_DEPT_NAME");
    }
    return out;
}

} // namespace

// Each slot runs against a fresh database seeded by init. The class is built once per engine by
// the macro at the end.
class TestEmployeeForm : public QObject {
    Q_OBJECT
public:
    explicit TestEmployeeForm(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // A new TestDatabase for every test function, so each slot starts from the same three
        // employees and sees no rows changed by another slot.
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        // The logged-on user globals are read by the forms. moveToAnotherDepartment expects this
        // name in EDIT_NAME, and addInTheEditor expects it in CREATE_NAME.
        LogonUserID = QStringLiteral("U01");
        LogonUserName = QStringLiteral("张三");
        LogonSysUser = true;
        // Grants the rights under this function name so that the form's actions pressed below are
        // not refused.
        OrbTest::GrantAll(QStringLiteral("单位员工资料录入编辑"));
        OrbTest::AddCompany(QStringLiteral("东方公司"));
        OrbTest::AddDept(QStringLiteral("001"), QStringLiteral("财务部"));
        // Department codes nest by prefix: 002001 lies under 002. The subtree filter on the first
        // three characters of COMPANY_ID relies on this.
        OrbTest::AddDept(QStringLiteral("002"), QStringLiteral("销售部"), 2);
        OrbTest::AddDept(QStringLiteral("002001"), QStringLiteral("一组"));
        // One employee per department, with record ids ending 1 to 3 and employee ids 00001 to
        // 00003. The tests address the employees by these values and by their names.
        OrbTest::AddEmployee("001", "240101000001", "00001", "甲");
        OrbTest::AddEmployee("002", "240101000002", "00002", "乙");
        OrbTest::AddEmployee("002001", "240101000003", "00003", "丙");
        // Records message-box texts instead of showing them. The tests compare the collected
        // texts, and cleanup drops the sink before the database.
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    void cleanup()
    {
        m_sink.reset();
        m_db.reset();
    }

    void listBySubtreeWithTheSortQuestion()
    {
        Script s;
        ScopedDialogHandler h(s.handler());
        TEmployeeForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("员工资料录入编辑窗口"));
        // Fourteen field rows exist once the form is shown. noSortFieldsNoQuestion seeds them
        // before opening instead, so it can change them first.
        QCOMPARE(ReadEmployeeFields().size(), 14);   // seeded at opening
        QCOMPARE(s.sortQuestions, 1);
        // With the company root selected, all three employees are listed in employee id order.
        QCOMPARE(Listed(w), (QStringList{"甲/财务部", "乙/销售部", "丙/一组"}));
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, "002"));
        // Selecting 002 lists its own employee and the one in 002001, because the filter compares
        // the first three characters of COMPANY_ID with '002'.
        QCOMPARE(Listed(w), (QStringList{"乙/销售部", "丙/一组"}));
        QVERIFY(w.Query->SQL.contains(" WHERE  SUBSTRING(COMPANY_ID FROM 1  FOR  3) = '002'"));
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, "002001"));
        QCOMPARE(Listed(w), QStringList{"丙/一组"});
        QCOMPARE(s.sortQuestions, 1);   // asked again only after a find
        QVERIFY(w.Query->SQL.endsWith(QStringLiteral("' ORDER BY EMPLOYEE_ID,EMPLOYEE_NAME")));
        s.other = [](QDialog *d) {
            if (d->objectName() == QStringLiteral("OrbFindForm"))
                d->findChild<QAbstractButton *>("button_all")->click();
        };
        // F10 opens the find dialog and the other answer clicks its "all" button. The find brings
        // the sort question a second time.
        QTest::keyClick(&w, Qt::Key_F10);
        QCOMPARE(s.sortQuestions, 2);
        QCOMPARE(Listed(w), QStringList{"丙/一组"});   // the department stays
        // EmployeeStatement joins the base SQL, the find condition and the department condition
        // with WHERE and AND, keeping the department part's leading space. For example, the call
        // shown yields "SELECT * FROM T WHERE (A = 1) AND  SUBSTRING(X) = '002'".
        QCOMPARE(EmployeeStatement("SELECT * FROM T", "(A = 1)", " SUBSTRING(X) = '002'"),
                 QStringLiteral("SELECT * FROM T WHERE (A = 1) AND  SUBSTRING(X) = '002'"));
    }

    void noSortFieldsNoQuestion()
    {
        // The fields are seeded before the form opens so that the UPDATE has rows to change before
        // the form reads them.
        QVERIFY(SeedEmployeeFields());
        // With FIELD_ORDER_TYPE set to '否' on every field row, the form asks nothing, offers only
        // one sort caption and orders by employee id and name.
        QVERIFY(ExecSql("UPDATE SYS_EMPLOYEE_FIELD_TABLE SET FIELD_ORDER_TYPE = '否'"));
        Script s;
        ScopedDialogHandler h(s.handler());
        TEmployeeForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QCOMPARE(s.sortQuestions, 0);
        QCOMPARE(w.Layout().sortCaptions, QStringList{"排列序号"});
        QVERIFY(w.Query->SQL.endsWith(" ORDER BY EMPLOYEE_ID,EMPLOYEE_NAME"));
    }

    void moveToAnotherDepartment()
    {
        Script s;
        // The picker answer reads target by reference, so changing it between the two clicks sends
        // the second move to 002001.
        QString target = QStringLiteral("001");
        s.other = [&target](QDialog *d) {
            if (auto *picker = qobject_cast<TSelectDeptForm *>(d)) {
                QVERIFY(OrbTest::SelectNode(picker->OrbTreeView, target));
                picker->Button_ok->click();
            }
        };
        ScopedDialogHandler h(s.handler());
        TEmployeeForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, "001"));
        // A snapshot of every employee row, taken to show that moving to the employee's current
        // department writes nothing at all.
        const QStringList before = Rows("SELECT * FROM ORB_EMPLOYEE_TABLE ORDER BY EMPLOYEE_ID");
        w.button_check->click();   // the same department: nothing changes
        QCOMPARE(Rows("SELECT * FROM ORB_EMPLOYEE_TABLE ORDER BY EMPLOYEE_ID"), before);
        target = QStringLiteral("002001");
        w.button_check->click();
        // After the move the employee's COMPANY_ID is the picked code and EDIT_NAME is the user
        // logged on in init.
        QCOMPARE(Rows("SELECT COMPANY_ID, EDIT_NAME FROM ORB_EMPLOYEE_TABLE WHERE "
                      "EMPLOYEE_ID = '00001'"),
                 QStringList{"002001 张三"});
        // Neither move showed a message.
        QVERIFY(m_sink->texts().isEmpty());
    }

    void deleteTakesTheDocumentsAlong()
    {
        // One file row and one picture row point at employee 240101000001, so deleting that
        // employee has to remove both.
        for (const char *sql : {"INSERT INTO ORB_EMPLOYEE_MASTER_FILE_TABLE(FILE_RECORD_ID,"
                                "EMPLOYEE_RECORD_ID,FILE_TITLE_NAME) VALUES('F1','240101000001',"
                                "'a.doc')",
                                "INSERT INTO ORB_EMPLOYEE_MASTER_PICTURE_TABLE(PICTURE_RECORD_ID,"
                                "EMPLOYEE_RECORD_ID,PICTURE_TITLE_NAME) VALUES('G1',"
                                "'240101000001','a.jpg')"})
            QVERIFY(ExecSql(QLatin1String(sql)));
        Script s;
        ScopedDialogHandler h(s.handler());
        TEmployeeForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, "001"));
        // F7 deletes the selected employee, the only one under 001. The sink records the
        // confirmation text and the delete goes ahead.
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(m_sink->texts(), QStringList{"请确认是否删除 ?"});
        QCOMPARE(Rows("SELECT EMPLOYEE_ID FROM ORB_EMPLOYEE_TABLE ORDER BY EMPLOYEE_ID"),
                 (QStringList{"00002", "00003"}));
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_EMPLOYEE_MASTER_FILE_TABLE"), QStringList{"0"});
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_EMPLOYEE_MASTER_PICTURE_TABLE"), QStringList{"0"});
    }

    // The document rows refuse to go: the employee stays with them.
    void deleteKeepsTheEmployeeWhenItsDocumentsStay()
    {
        // A file row for the same employee. The trigger created below makes any attempt to delete
        // it fail.
        QVERIFY(ExecSql("INSERT INTO ORB_EMPLOYEE_MASTER_FILE_TABLE(FILE_RECORD_ID,"
                        "EMPLOYEE_RECORD_ID,FILE_TITLE_NAME) VALUES('F1','240101000001',"
                        "'a.doc')"));
        QSqlQuery q(Database::Connection());
        // Each engine takes its own trigger syntax. PostgreSQL needs a plpgsql function that
        // raises, while the other branch uses SQLite's inline RAISE(ABORT).
        if (m_engine == SqlEngine::Postgres) {
            QVERIFY(q.exec("CREATE FUNCTION keep_files() RETURNS trigger AS $$ BEGIN "
                           "RAISE EXCEPTION 'kept'; END $$ LANGUAGE plpgsql"));
            QVERIFY(q.exec("CREATE TRIGGER keep BEFORE DELETE ON ORB_EMPLOYEE_MASTER_FILE_TABLE "
                           "FOR EACH ROW EXECUTE FUNCTION keep_files()"));
        } else {
            QVERIFY(q.exec("CREATE TRIGGER keep BEFORE DELETE ON ORB_EMPLOYEE_MASTER_FILE_TABLE "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        }
        Script s;
        ScopedDialogHandler h(s.handler());
        TEmployeeForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, "001"));
        QTest::keyClick(&w, Qt::Key_F7);
        // The second text is the document-deletion error. All three employees and the file row are
        // still present afterwards, so the employee row is not removed once its documents fail.
        QCOMPARE(m_sink->texts(),
                 (QStringList{"请确认是否删除 ?", "该员工的电子文档记录删除过程发生错误"}));
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_EMPLOYEE_TABLE"), QStringList{"3"});
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_EMPLOYEE_MASTER_FILE_TABLE"), QStringList{"1"});
        // The list under 001 still shows its one employee.
        QCOMPARE(w.Query->RecordCount(), 1);
    }

    void addInTheEditor()
    {
        QString title;
        QStringList numberCaptions;
        Script s;
        // This runs inside the modal editor. It waits for insert state, records captions, tries a
        // save with a blank id, saves a valid record, then closes the editor.
        s.other = [&](QDialog *d) {
            auto *e = qobject_cast<TEditEmployeeForm *>(d);
            if (!e)
                return;
            // QTRY_VERIFY polls until the data set reaches insert state, rather than checking once
            // when the dialog arrives.
            QTRY_VERIFY(e->EditDataSet->state() == DataSetState::Insert);
            title = e->Label24->text();
            // The editor's caption names the record, apart from the list's.
            QCOMPARE(e->windowTitle(), QStringLiteral("员工资料编辑窗口 — 新增"));
            // Centred on the list it came from, within the screen (the test
            // screen is narrower than the editor): not at the top-left corner.
            const QPoint list = e->parentWidget()->window()->frameGeometry().center();
            // The vertical centres may differ by at most 4 pixels.
            QVERIFY(qAbs(e->frameGeometry().center().y() - list.y()) <= 4);
            QVERIFY(e->y() > 200);
            // The first and third field captions are recorded; they are compared later with the
            // employee number and sex captions.
            numberCaptions << e->Labels[0]->text() << e->Labels[2]->text();
            QVERIFY(!e->Control("OrbDBEdit_EMPLOYEE_TEXT_FIELD1")->isVisible());
            QVERIFY(e->Control("OrbDBComboEdit_EMPLOYEE_TEXT_FIELD1")->isVisible());
            // An id of spaces counts as empty: the save is refused with the message checked after
            // the editor closes, and typing continues in the same editor.
            OrbTest::Type(e->BoundControl("EMPLOYEE_ID"), QStringLiteral("  "));
            e->button_save->click();
            OrbTest::Type(e->BoundControl("EMPLOYEE_ID"), QStringLiteral("00009"));
            OrbTest::Type(e->BoundControl("EMPLOYEE_NAME"), QStringLiteral("丁"));
            e->button_save->click();
            // The valid save leaves the data set browsing, and the caption switches from the
            // new-record form to the employee's name.
            QCOMPARE(e->EditDataSet->state(), DataSetState::Browse);
            QCOMPARE(e->windowTitle(), QStringLiteral("员工资料编辑窗口 — 丁"));
            e->button_close->click();
        };
        ScopedDialogHandler h(s.handler());
        TEmployeeForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QTest::keyClick(&w, Qt::Key_F5);   // the company itself takes nobody
        // With the company root selected, F5 is refused with this message and no editor opens.
        QCOMPARE(m_sink->texts(), QStringList{"必须选择一个部门名称节点"});
        m_sink->clear();
        QVERIFY(OrbTest::SelectNode(w.OrbTreeView, "002001"));
        QTest::keyClick(&w, Qt::Key_F5);
        // Label24 showed the full department name, parent then child, for node 002001.
        QCOMPARE(title, QStringLiteral("销售部一组"));
        QCOMPARE(numberCaptions, (QStringList{"员工编号", "性别"}));
        QCOMPARE(m_sink->texts(), QStringList{"必须输入员工编号"});
        // The saved row: department 002001, name 丁, creator the logged-on user, order id 00000010,
        // and a 12-character record id like the seeded ones.
        QCOMPARE(Rows("SELECT COMPANY_ID, EMPLOYEE_NAME, CREATE_NAME, EMPLOYEE_ORDER_ID, "
                      "LENGTH(EMPLOYEE_RECORD_ID) FROM ORB_EMPLOYEE_TABLE "
                      "WHERE EMPLOYEE_ID = '00009'"),
                 QStringList{"002001 丁 张三 00000010 12"});
        // The new row shows the full name the editor gave it.
        QCOMPARE(Listed(w), (QStringList{"丙/一组", "丁/销售部一组"}));
    }

    // 设 置: a field defined in the settings window becomes a column of the
    // list; 打印: the print-table window opens on the list.
    void settingsAndPrint()
    {
        Script s;
        QString printTitle;
        s.other = [&](QDialog *d) {
            // The settings dialog's SpeedButton13 leads to the field dialog handled in the next
            // branch. There a field is named and given the data type, and afterwards the settings
            // dialog is closed.
            if (d->objectName() == QStringLiteral("SetEmployeeFieldForm")) {
                d->findChild<QPushButton *>("SpeedButton13")->click();
                d->findChild<QPushButton *>("Button_Close")->click();
            } else if (d->objectName() == QStringLiteral("SelectEmployeeFieldForm")) {
                OrbTest::Type(d->findChild<QLineEdit *>("OrbEdit1"), QStringLiteral("工龄"));
                d->findChild<QComboBox *>("OrbComboBox1")->setCurrentText("3数据字段");
                d->findChild<QPushButton *>("Button_ok")->click();
            } else if (d->objectName() == QStringLiteral("SelectPrintTableForm")) {
                printTitle = d->windowTitle();
                d->reject();
            }
        };
        ScopedDialogHandler h(s.handler());
        TEmployeeForm w;
        QVERIFY(OrbTest::ShowActive(&w));
        QVERIFY(w.Button_Other->isVisible());
        // The EMPLOYEE_NUMBER_FIELD3 column is hidden before the settings round and shown after
        // it, with all three rows still listed and no message.
        QVERIFY(!w.DBGrid1->columnShown("EMPLOYEE_NUMBER_FIELD3"));
        w.Button_Other->click();
        QVERIFY(m_sink->texts().isEmpty());
        QVERIFY(w.DBGrid1->columnShown("EMPLOYEE_NUMBER_FIELD3"));
        QCOMPARE(w.Query->RecordCount(), 3);
        // F11 opens the print-table chooser. After it is rejected, Panel1 must be enabled again.
        QTest::keyClick(&w, Qt::Key_F11);
        QCOMPARE(printTitle, QStringLiteral("打印报表选择窗口"));
        QVERIFY(w.Panel1->isEnabled());
    }

    void pickerByDepartment()
    {
        QString id, name;
        // Set inside the handler: whether selecting 002 listed both employees of the subtree
        // before the check box was ticked.
        bool subordinates = true;
        ScopedDialogHandler h(OrbTest::UserSteps([&](QDialog *d) {
            auto *p = qobject_cast<TSelectEmployeeForm *>(d);
            QCOMPARE(p->windowTitle(), QStringLiteral("人员选择窗口"));
            QVERIFY(OrbTest::SelectNode(p->OrbTreeView, "002"));
            subordinates = p->Query->RecordCount() == 2;
            // Ticking CheckBox1 narrows the list to the node's own employee.
            p->CheckBox1->setChecked(true);
            QCOMPARE(p->Query->RecordCount(), 1);
            p->Button_OK->click();
        }));
        // With no parent and an empty initial value, the picker hands back the chosen employee's
        // id and name through the two pointers.
        QVERIFY(PickEmployee(nullptr, QString(), &id, &name));
        QVERIFY(subordinates);
        QCOMPARE(id + name, QStringLiteral("00002乙"));
    }

    // The journal editor's department and person buttons open these pickers,
    // which the personnel windows install as they register.
    void journalButtonsOpenThePersonnelPickers()
    {
        // Registration installs the pickers that PickEntryEmployee and PickEntryDepartment open.
        RegisterPersonnelWindows();
        // name starts non-empty, so the comparison below shows that the pick overwrote it.
        QString name = QStringLiteral("kept"), department;
        ScopedDialogHandler h(OrbTest::UserSteps([&](QDialog *d) {
            auto *p = qobject_cast<TSelectEmployeeForm *>(d);
            QVERIFY(p && OrbTest::SelectNode(p->OrbTreeView, "002001"));
            p->Button_OK->click();
        }));
        // Picking the employee of 002001 fills both outputs. The department is the node's own
        // name, not the joined parent and child name the editor showed.
        QVERIFY(PickEntryEmployee(name, department, nullptr));
        QCOMPARE(name + QLatin1Char('/') + department, QStringLiteral("丙/一组"));
        ScopedDialogHandler dept(OrbTest::UserSteps([&](QDialog *d) {
            auto *p = qobject_cast<TSelectDeptForm *>(d);
            QVERIFY(p && OrbTest::SelectNode(p->OrbTreeView, "002"));
            p->Button_ok->click();
        }));
        // For node 002 the department picker returns that node's name.
        QVERIFY(PickEntryDepartment(department, nullptr));
        QCOMPARE(department, QStringLiteral("销售部"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
};

// Builds and runs the test class once for each SQL engine, passing the engine to its constructor.
ORB_TEST_BOTH_ENGINES(TestEmployeeForm)
#include "tst_EmployeeForm.moc"
