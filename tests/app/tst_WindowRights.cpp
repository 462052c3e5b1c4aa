// The rights of every business window of the menu (the main window's own
// list, so a window added to the menu joins), one lacking right at a
// time, for a user who is not a system user: whatever way leads to the
// action (menu item, tool button, its key, a double-click into the list, the
// pop-up's own buttons, the query's own step) is disabled or refused with
// the system's wording, and no stored row changes. The user window grants
// adding, editing and deleting with one box (the add right), so a lacking
// add right stands for all three.
#include "app/MainForm.h"
#include "app/OrbMain.h"
#include "app/WindowCatalog.h"
#include "cashier/LedgerFixture.h"
#include "common/TestDb.h"
#include "common/WindowScript.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/TestSupport.h"
#include "rights/ActionRights.h"
#include "rights/RightsModel.h"
#include "rights/WindowRegistry.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace Orb;
using namespace OrbTest::Steps;

namespace {

// The business windows of the menu whose rights a program row governs.
QList<MenuWindowCommand> GovernedWindows()
{
    QList<MenuWindowCommand> out;
    for (const MenuWindowCommand &c : MenuWindowCommands())
        if (*c.group)
            out << c;
    return out;
}

// Every stored row of the book but the window layouts a closing window keeps.
QStringList Book()
{
    QStringList out;
    for (const TableDef &t : SchemaTables()) {
        if (t.name.startsWith(QLatin1String("SYS_")) && t.name != QLatin1String("SYS_USER_TABLE"))
            continue;
        for (const QString &row : OrbTest::Rows(QStringLiteral("SELECT * FROM ") + t.name))
            out << t.name + QLatin1Char(':') + row;
    }
    out.sort();
    return out;
}

// U02, not a system user, with every right on the program but the one.
void LogOnLacking(const MenuWindowCommand &w, int lacking)
{
    LogonUserID = QStringLiteral("U02");
    LogonUserName = QStringLiteral("李四");
    LogonSysUser = false;
    const int group = ComposeIdOf(QString::fromUtf8(w.group));
    const int program = ProgramIdOf(QString::fromUtf8(w.program), group);
    QVERIFY(group > 0 && program > 0);
    for (int kind : {rkAdd, rkEdit, rkDelete, rkBrowse, rkPrint, rkVerify, rkCurrency})
        QVERIFY(SetRight(LogonUserID, group, kind == lacking ? "否" : "是", kind, program));
}

QString RightName(int kind)
{
    switch (kind) {
    case rkAdd: return QStringLiteral("add");
    case rkBrowse: return QStringLiteral("browse");
    case rkPrint: return QStringLiteral("print");
    default: return QStringLiteral("verify");
    }
}

// The refusal of a step that aborts after telling why.
void Refused(RecordingMessageSink &sink, const std::function<void()> &step, const QString &text)
{
    sink.clear();
    QVERIFY_THROWS_EXCEPTION(EAbort, step());
    QCOMPARE(sink.texts(), QStringList{text});
}

// The queries whose actions the window's rights govern.
QList<TOrbQuery *> GovernedQueries(QWidget *w)
{
    QList<TOrbQuery *> out;
    for (TOrbQuery *q : w->findChildren<TOrbQuery *>())
        if (GoverningRights(q) && q->Active())
            out << q;
    return out;
}

} // namespace

class TestWindowRights : public QObject {
    Q_OBJECT
public:
    explicit TestWindowRights(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        OrbTest::LogOnCashier({});
        OrbTest::AddType("001", "G001", "收入", 1);
        OrbTest::AddAccount("001", "现金");
        OrbTest::AddEntry("R1", "001", QDate(2026, 3, 1), 100, 0);
        QVERIFY(ExecSql("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) "
                        "VALUES('0001','G001','财务部',1)"));
        QVERIFY(ExecSql("INSERT INTO ORB_EMPLOYEE_TABLE(EMPLOYEE_RECORD_ID,EMPLOYEE_ID,"
                        "EMPLOYEE_NAME,COMPANY_ID) VALUES('E1','E1','王出纳','0001')"));
        ClearWindowRegistry();
        RegisterAllWindows();
    }
    void cleanup()
    {
        m_db.reset();
        SetFixedNow(QDateTime());
    }

    void everyWindowEveryRight_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("lacking");
        const QList<MenuWindowCommand> windows = GovernedWindows();
        for (int i = 0; i < windows.size(); ++i)
            for (int kind : {rkBrowse, rkAdd, rkPrint, rkVerify})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(
                    QLatin1String(windows[i].window), RightName(kind))))
                    << i << kind;
    }
    void everyWindowEveryRight()
    {
        QFETCH(int, window);
        QFETCH(int, lacking);
        const MenuWindowCommand mw = GovernedWindows().at(window);
        LogOnLacking(mw, lacking);
        const QStringList before = Book();
        RecordingMessageSink sink;
        // The find window lists everything; any other dialog that comes up is
        // looked at (nothing in it may be editing) and cancelled.
        QStringList opened;
        ScopedDialogHandler dialogs([&opened](QDialog *d) {
            if (d->objectName() == QLatin1String("OrbFindForm")) {
                Click(d, "button_all");
                return d->result();
            }
            opened << d->objectName();
            for (TOrbQuery *q : d->findChildren<TOrbQuery *>())
                if (q->isEditing())
                    opened << QStringLiteral("editing in ") + d->objectName();
            return int(QDialog::Rejected);
        });
        auto main = std::make_unique<TMainForm>(QStringLiteral("rights-%1-%2").arg(window).arg(lacking));
        QVERIFY(main->Initialized());
        main->show();
        main->UpdateCommands();
        QAction *item = main->Item(QString::fromLatin1(mw.item));
        QVERIFY(item);

        if (lacking == rkBrowse) {
            QVERIFY(!item->isEnabled());
            // A menu enabled before the right was taken away meets the same check.
            item->setEnabled(true);
            item->trigger();
            QCOMPARE(sink.texts(), QStringList{NoRightText(QString::fromUtf8(mw.program))});
            QCOMPARE(main->OrbMain->ChildCount(), 0);
            QCOMPARE(Book(), before);
            return;
        }
        QVERIFY(item->isEnabled());
        item->trigger();
        QWidget *w = main->OrbMain->ChildWindow(QString::fromLatin1(mw.window));
        QVERIFY(w && w->isVisible());
        sink.clear();
        const QList<TOrbQuery *> queries = GovernedQueries(w);

        // The employee list's fourth button moves an employee to another
        // department: an edit, not a verification.
        auto moves = [](QToolButton *b) { return b->text() == QStringLiteral("移动"); };
        auto disabled = [&](const char *name) {
            for (QToolButton *b : w->findChildren<QToolButton *>(QLatin1String(name)))
                if (b->isVisibleTo(w)
                    && (moves(b) == (lacking == rkAdd) || QLatin1String(name) != "button_check"))
                    QVERIFY2(!b->isEnabled(), name);
        };
        if (lacking == rkAdd) {
            for (const char *b : {"button_add", "button_edit", "button_delete", "Button_add",
                                  "button_check", "button_lost", "button_layout"})
                disabled(b);
            for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
                QTest::keyClick(w, key);
            // A double-click into a list opens at most a view of the row.
            for (TOrbNDBGrid *grid : w->findChildren<TOrbNDBGrid *>()) {
                QAbstractItemModel *model = grid->view()->model();
                if (model && model->rowCount() > 0)
                    emit grid->view()->doubleClicked(model->index(0, 0));
            }
            for (TOrbQuery *q : queries) {
                QVERIFY(!q->isEditing());
                Refused(sink, [&] { q->AppendRecord(); }, "没有增加记录的权限");
                if (q->IsEmpty())
                    continue;
                Refused(sink, [&] { q->EditRecord(); }, "没有修改记录的权限");
                Refused(sink, [&] { q->DeleteRecord(); }, "没有删除记录的权限");
            }
        } else if (lacking == rkPrint) {
            disabled("button_print");
            disabled("Button_Print");
            QTest::keyClick(w, Qt::Key_F11);
            sink.clear();
            QVERIFY(!MayDo(w, TAction::Print));
            QVERIFY(!MayDo(w, TAction::Export));
            QCOMPARE(sink.texts(), (QStringList{"没有打印的权限", "没有导出数据的权限"}));
        } else {
            disabled("button_check");
            for (TOrbQuery *q : queries)
                if (!q->IsEmpty())
                    Refused(sink, [&] { q->SetRecordStatus(QStringLiteral("已审核")); },
                            "没有审核记录的权限");
        }
        // Whatever opened was only looked at; no print or editor window was reached.
        for (const QString &name : opened)
            QVERIFY2(!name.startsWith(QLatin1String("editing")) && !name.contains(QLatin1String("Print"))
                         && !name.startsWith(QLatin1String("Prev")),
                     qPrintable(opened.join(QLatin1Char(' '))));
        QVERIFY(w->close());
        main.reset();
        QCOMPARE(Book(), before);
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestWindowRights)
#include "tst_WindowRights.moc"
