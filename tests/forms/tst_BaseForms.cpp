// The base windows through a small money-type window derived from the
// standard data window: buttons by rights and state, function keys, saving
// what is being typed, the close guards, the moves, the record editor, the
// pick list and the page control.
#include "common/TestDb.h"
#include "common/UserSteps.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "ui/DateForm.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"
#include "forms/OrbAppPopForm.h"
#include "forms/OrbBasePopEditShowForm.h"
#include "forms/OrbDForm.h"
#include "forms/OrbPageControl.h"
#include "rights/OrbColors.h"
#include "rights/RightsModel.h"
#include "rights/WidgetTag.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Orb;

namespace {

// Grant stores rights under these two names, and TTypeForm sets the same names as ComposeName and
// ProgramName, so the rights tests depend on the two staying equal.
const QString kGroup = QStringLiteral("基本数据录入编辑");
const QString kProgram = QStringLiteral("资金借贷科目录入编辑");

// Inserts one money type under prior 'G001'. The order number fixes its place in the form's ORDER
// BY ORDER_ID query, so init's two rows read 001 then 002. QVERIFY in a void helper only returns
// from the helper on failure; the calling test carries on.
void AddType(const QString &id, const QString &name, int order)
{
    QVERIFY(ExecSql("INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,ORDER_ID,"
                    "MONEY_TYPE_NAME,CREATE_NAME) VALUES(" + QuotedStr(id) + ",'G001',"
                    + QString::number(order) + "," + QuotedStr(name) + ",'甲')"));
}

// First writes every kind from rkAdd to rkCurrency as "no", then writes the listed kinds as "yes".
// Each call therefore rewrites that whole range rather than adding to an earlier grant, which the
// second grant in functionKeysPressOnlyEnabledButtons relies on.
void Grant(const QString &user, const QList<int> &kinds)
{
    const int group = ComposeIdOf(kGroup);
    const int program = ProgramIdOf(kProgram, group);
    for (int k = rkAdd; k <= rkCurrency; ++k)
        SetRight(user, group, QStringLiteral("否"), k, program);
    for (int k : kinds)
        SetRight(user, group, QStringLiteral("是"), k, program);
}

// The test window: the money types as a plain list with three bound edits.
class TTypeForm : public TOrbDForm {
public:
    // With named false, ComposeName and ProgramName stay unset. The "no names" row then expects
    // add, edit and delete enabled with nothing granted, while print and verify stay off.
    explicit TTypeForm(bool named = true)
    {
        setObjectName(QStringLiteral("TypeForm"));
        if (named) {
            ComposeName = kGroup;
            ProgramName = kProgram;
        }
        // The three edits are laid out in Panel1 and bound to DS by field name. Code gets tag 4,
        // which the tests expect to keep it read-only and in its browse colour while the others
        // are edited.
        auto *layout = new QVBoxLayout(Panel1);
        auto edit = [&](const char *name, const char *field) {
            auto *e = new TOrbDBEdit(Panel1);
            e->setObjectName(QLatin1String(name));
            e->setDataSource(DS, QLatin1String(field));
            layout->addWidget(e);
            return e;
        };
        Name = edit("OrbDBEdit1", "MONEY_TYPE_NAME");
        Code = edit("OrbDBEdit2", "MONEY_TYPE_ID");
        SetWidgetTag(Code, 4);
        Order = edit("OrbDBEdit3", "ORDER_ID");
        Query->setTableName(QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE"));
        Query->SQL =
            QStringLiteral("SELECT * FROM ORB_MONEY_INTO_OUT_TYPE_TABLE ORDER BY ORDER_ID");
        // The query opens in the constructor, so a window shows row 001 as soon as it is built,
        // before any test activates it.
        Query->OpenQuery();
    }
    // Calls the base add first so the query is in insert state, then fills key, parent and order
    // (009, G001, 9). This gives a new row that can be posted.
    void AddClick() override
    {
        TOrbDForm::AddClick();
        Query->setText(QStringLiteral("MONEY_TYPE_ID"), QStringLiteral("009"));
        Query->setText(QStringLiteral("PRIOR_ID"), QStringLiteral("G001"));
        Query->setText(QStringLiteral("ORDER_ID"), QStringLiteral("9"));
    }
    // Public so tests can focus, type into and inspect the bound edits directly.
    TOrbDBEdit *Name, *Code, *Order;
};

// Key clicks sent to a window that is not active may not reach its shortcuts, so every test
// activates its windows before pressing keys.
void Activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    // Without a window manager (xvfb screenshots) a window is shown but never active.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QVERIFY(QTest::qWaitForWindowActive(w));
    else
        QVERIFY(QTest::qWaitForWindowExposed(w));
}

} // namespace

class TestBaseForms : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh SQLite database with the same logged-on user and the two money types,
    // so rows and rights never carry from one test into the next.
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        LogonUserID = QStringLiteral("U01");
        LogonUserName = QStringLiteral("张三");
        AddType("001", QStringLiteral("收入"), 1);
        AddType("002", QStringLiteral("支出"), 2);
    }
    // Local windows of a test are already destroyed when this runs, so none still holds a query on
    // the dropped database.
    void cleanup() { m_db.reset(); }

    // "add" stands for add, edit and delete together: the test expects all three buttons to match
    // it. The second row grants edit and delete without add and still expects all three off.
    void buttonsFollowTheRights_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QList<int>>("granted");
        QTest::addColumn<bool>("add");     // add, edit and delete together
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("verify");
        QTest::newRow("all rights") << true << QList<int>{rkAdd, rkPrint, rkVerify, rkBrowse}
                                    << true << true << true;
        QTest::newRow("edit and delete but no add")
            << true << QList<int>{rkEdit, rkDelete, rkBrowse} << false << false << false;
        QTest::newRow("print only") << true << QList<int>{rkPrint, rkBrowse} << false << true
                                    << false;
        QTest::newRow("no names") << false << QList<int>{} << true << false << false;
    }
    void buttonsFollowTheRights()
    {
        QFETCH(bool, named);
        QFETCH(QList<int>, granted);
        Grant(LogonUserID, granted);
        TTypeForm w(named);
        Activate(&w);
        QTEST(w.button_add->isEnabled(), "add");
        QTEST(w.button_edit->isEnabled(), "add");
        QTEST(w.button_delete->isEnabled(), "add");
        QTEST(w.button_print->isEnabled(), "print");
        QTEST(w.button_check->isEnabled(), "verify");
        // In browse state nothing is pending, so save and cancel are expected disabled whatever
        // the rights. Next is expected hidden while add is shown.
        QVERIFY(!w.button_save->isEnabled() && !w.button_cancel->isEnabled());
        QVERIFY(w.button_add->isVisible() && !w.button_next->isVisible());
    }

    // F5 and F6 on a window without the add right leave the query in browse, so the keys are
    // expected to go through the buttons' enabled state.
    void functionKeysPressOnlyEnabledButtons()
    {
        Grant(LogonUserID, {rkBrowse});
        TTypeForm w;
        Activate(&w);
        QVERIFY(!w.button_add->isEnabled());
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(w.Query->state(), DataSetState::Browse);
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(w.Query->state(), DataSetState::Browse);

        // The second window is built after the new grant, so it starts with the add right.
        Grant(LogonUserID, {rkAdd, rkBrowse});
        TTypeForm v;
        Activate(&v);
        QTest::keyClick(&v, Qt::Key_F5);
        // After F5 the window is in insert state with IsAdd set, save enabled and add disabled.
        // The AddClick override has filled the key fields, and F9 is expected to bring the query
        // back to browse.
        QCOMPARE(v.Query->state(), DataSetState::Insert);
        QVERIFY(v.IsAdd && !v.IsEdit);
        QVERIFY(v.button_save->isEnabled() && !v.button_add->isEnabled());
        QTest::keyClick(&v, Qt::Key_F9);
        QCOMPARE(v.Query->state(), DataSetState::Browse);
    }

    // F8 is pressed while the edit still holds focus and unposted text. The test expects that text
    // to reach the database, so saving must carry the edit's text into the field before posting.
    // IsCheck stays false after an ordinary save.
    void f8WhileTypingSavesTheTypedText()
    {
        Grant(LogonUserID, {rkAdd, rkBrowse});
        TTypeForm w;
        Activate(&w);
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(w.Query->state(), DataSetState::Edit);
        w.Name->setFocus();
        // selectAll makes the typed text replace the stored name rather than append to it, so the
        // row reads exactly "Sales".
        w.Name->selectAll();
        QTest::keyClicks(w.Name, "Sales");
        QTest::keyClick(w.Name, Qt::Key_F8);
        QCOMPARE(w.Query->state(), DataSetState::Browse);
        QCOMPARE(GetSqlText("SELECT MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE "
                            "WHERE MONEY_TYPE_ID = '001'"),
                 QStringLiteral("Sales"));
        QVERIFY(!w.IsCheck);
    }

    // In edit state the ordinary edits unlock, but the tag-4 edit stays read-only and also loses
    // tab focus. Cancel locks the others again.
    void tagFourEditStaysReadOnlyWhileEditing()
    {
        Grant(LogonUserID, {rkAdd, rkBrowse});
        TTypeForm w;
        Activate(&w);
        w.button_edit->click();
        QVERIFY(!w.Name->isReadOnly());
        QVERIFY(w.Code->isReadOnly());
        QVERIFY(!(w.Code->focusPolicy() & Qt::TabFocus));
        w.button_cancel->click();
        QVERIFY(w.Name->isReadOnly());
    }

    void entriesShowTheColourOfTheState()
    {
        Grant(LogonUserID, {rkAdd, rkBrowse});
        TTypeForm w;
        Activate(&w);
        // The colour as painted, inside the box's frame and right of its text.
        auto painted = [](QWidget *e) {
            // Sampling 6 pixels in from the right edge at mid height lands on the box's
            // background, clear of its frame and its left-aligned text.
            return e->grab().toImage().pixelColor(e->width() - 6, e->height() / 2);
        };
        // Expected colours by state: kChildColor in browse, kEditColor for an edit in edit state,
        // and kColorOnFocus for the focused one. The tag-4 edit keeps kChildColor throughout.
        QCOMPARE(painted(w.Name), FromTColor(kChildColor));
        w.button_edit->click();
        QCOMPARE(painted(w.Name), FromTColor(kEditColor));
        w.Name->setFocus();
        QCOMPARE(painted(w.Name), FromTColor(kColorOnFocus));
        QCOMPARE(painted(w.Code), FromTColor(kChildColor));    // tag 4: left alone
        w.button_cancel->click();
        QCOMPARE(painted(w.Name), FromTColor(kChildColor));
    }

    void closeIsRefusedWhileEditing()
    {
        Grant(LogonUserID, {rkAdd, rkBrowse});
        RecordingMessageSink sink;
        TTypeForm w;
        Activate(&w);
        // With an unposted insert, close() returns false and exactly one refusal message is
        // recorded.
        w.button_add->click();
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(sink.texts(),
                 QStringList{QStringLiteral("必须先保存或取消新增的数据或修改后的数据")});
        // Escape never closes a window behind the guard's back.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        w.button_cancel->click();
        // Only after cancel does F12 close the window, and the query is expected to be closed
        // along with it.
        QTest::keyClick(&w, Qt::Key_F12);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.Query->Active());
    }

    void movesTellTheEnds()
    {
        Grant(LogonUserID, {rkAdd, rkBrowse});
        RecordingMessageSink sink;
        TTypeForm w;
        Activate(&w);
        // Prior on 001 records the first-record message instead of moving. Last goes to 002, Next
        // there records the last-record message, and First returns to 001. Emptying the table
        // makes the last Next record the no-record message, giving the three messages in that
        // order.
        w.PriorClick();
        w.LastClick();
        QCOMPARE(w.Query->text("MONEY_TYPE_ID"), QStringLiteral("002"));
        w.NextClick();
        w.FirstClick();
        QCOMPARE(w.Query->text("MONEY_TYPE_ID"), QStringLiteral("001"));
        ExecSql("DELETE FROM ORB_MONEY_INTO_OUT_TYPE_TABLE");
        // The delete runs outside the query, so the query is closed and reopened to see the empty
        // table.
        w.Query->CloseQuery();
        w.Query->OpenQuery();
        w.NextClick();
        QCOMPARE(sink.texts(), (QStringList{QStringLiteral("已到第一个记录"),
                                            QStringLiteral("已到最后一个记录"),
                                            QStringLiteral("没有数据记录")}));
    }

    void verifyButtonMarksTheCheck()
    {
        Grant(LogonUserID, {rkAdd, rkBrowse, rkVerify});
        TTypeForm w;
        Activate(&w);
        // IsAdd is forced on to show that the verify button clears IsAdd and IsEdit while setting
        // IsCheck.
        w.IsAdd = true;
        w.button_check->click();
        QVERIFY(w.IsCheck && !w.IsAdd && !w.IsEdit);
    }

    void recordEditorGuardsItsClose()
    {
        Grant(LogonUserID, {rkAdd, rkBrowse});
        RecordingMessageSink sink;
        TTypeForm list;
        Activate(&list);
        TOrbBasePopEditShowForm editor(&list);
        // The editor shares the list's query through EditDataSet and copies its rights. Its add
        // button is therefore on, and print is off because no print right was granted.
        editor.CopyRights(&list);
        editor.EditDataSet = list.Query;
        // Bound through the editor's own DS. The test expects it read-only until F6 puts the
        // shared query into edit state.
        auto *name = new TOrbDBEdit(editor.Panel1);
        name->setObjectName(QStringLiteral("OrbDBEdit1"));
        name->setDataSource(editor.DS, QStringLiteral("MONEY_TYPE_NAME"));
        Activate(&editor);
        QVERIFY(editor.Button_add->isEnabled() && !editor.Button_Print->isEnabled());
        QVERIFY(name->isReadOnly());

        QTest::keyClick(&editor, Qt::Key_F6);
        QCOMPARE(list.Query->state(), DataSetState::Edit);
        QVERIFY(!name->isReadOnly() && editor.button_save->isEnabled());
        // While editing, F3 is refused the same way close() is. Each records the same message,
        // hence two refusals.
        QTest::keyClick(&editor, Qt::Key_F3);
        QVERIFY(!editor.close());
        QVERIFY(editor.isVisible());
        const QString refusal = QStringLiteral("必须先按“保存”或“取消”按钮后才能关闭窗口");
        QCOMPARE(sink.texts(), (QStringList{refusal, refusal}));

        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "Income");
        QTest::keyClick(name, Qt::Key_F8);
        QCOMPARE(GetSqlText("SELECT MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE "
                            "WHERE MONEY_TYPE_ID = '001'"),
                 QStringLiteral("Income"));
        // After the F8 save the query is still on 001, the first row, so prior reports the
        // first-record end.
        editor.button1_prior->click();
        QCOMPARE(sink.last(), QStringLiteral("已到第一个记录"));
        // With nothing pending, F3 accepts and hides the editor. The list's query is left on the
        // row the editor showed.
        QTest::keyClick(&editor, Qt::Key_F3);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY(!editor.isVisible());
        QCOMPARE(list.Query->text("MONEY_TYPE_ID"), QStringLiteral("001"));
    }

    void recordEditorOkNeedsARecord()
    {
        RecordingMessageSink sink;
        // WHERE 1 = 0 gives an open query with no rows, so the editor has no current record.
        TOrbQuery empty;
        empty.setTableName(QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE"));
        empty.SQL = QStringLiteral("SELECT * FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE 1 = 0");
        empty.OpenQuery();
        TOrbBasePopEditShowForm editor;
        editor.EditDataSet = &empty;
        Activate(&editor);
        QVERIFY(!editor.Button_add->isEnabled());   // a new editor has no rights
        // OK without a record is refused with one message and the editor stays open.
        editor.button_Ok->click();
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("必须选择一个记录")});
        QVERIFY(editor.isVisible());
    }

    void pickListStartsWithTheAddRightOnly()
    {
        RecordingMessageSink sink;
        // No rights are set on the pick list, yet the test expects add and edit on, and print and
        // save off, from the start.
        TOrbAppPopForm pick;
        pick.Query->setTableName(QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE"));
        pick.Query->SQL =
            QStringLiteral("SELECT * FROM ORB_MONEY_INTO_OUT_TYPE_TABLE ORDER BY ORDER_ID");
        pick.Query->OpenQuery();
        // Read inside the handler while the dialog is still up, because after RunModal returns the
        // dialog is closed either way.
        bool stayedOpen = false;
        // The list runs in its own exec(), driven by its keys as a user would.
        ScopedDialogHandler user(OrbTest::UserSteps([&](QDialog *d) {
            QVERIFY2(QTest::qWaitForWindowActive(d), "the pick list is not active");
            QVERIFY(pick.button_add->isEnabled() && pick.button_edit->isEnabled());
            QVERIFY(!pick.Button_Print->isEnabled() && !pick.button_save->isEnabled());
            // Focus is expected to start inside the grid, so keys typed at once act on its rows.
            QVERIFY(pick.DBGrid->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(d, Qt::Key_F6);
            QCOMPARE(pick.Query->state(), DataSetState::Edit);
            // While editing, the close button is disabled as well as the close box being refused.
            QVERIFY(!pick.button_close->isEnabled());
            d->close();   // the window's close box: the guard refuses while editing
            stayedOpen = d->isVisible();
            // F9 leaves edit state, Last moves to 002 (last by ORDER_ID), and F3 accepts. The
            // query stays on that row after the dialog ends.
            QTest::keyClick(d, Qt::Key_F9);
            pick.Query->Last();
            QTest::keyClick(d, Qt::Key_F3);
        }));
        QCOMPARE(RunModal(&pick), int(QDialog::Accepted));
        QVERIFY(stayedOpen);
        QCOMPARE(sink.texts(),
                 QStringList{QStringLiteral("必须先保存或取消新增的数据或修改后的数据")});
        // The opener reads the chosen row after the list closed.
        QCOMPARE(pick.Query->text("MONEY_TYPE_NAME"), QStringLiteral("支出"));

        // Closed with F12 once nothing is edited: a cancel.
        ScopedDialogHandler close(OrbTest::UserSteps([](QDialog *d) {
            QTest::keyClick(d, Qt::Key_F12);
        }));
        // The message count stays at one: closing with F12 when nothing is edited records no
        // message.
        QCOMPARE(RunModal(&pick), int(QDialog::Rejected));
        QCOMPARE(sink.texts().size(), 1);
    }

    void pageControlRefusesWhileEditingOrWithoutMaster()
    {
        Grant(LogonUserID, {rkAdd, rkBrowse});
        RecordingMessageSink sink;
        TTypeForm w;
        auto *pages = new TOrbPageControl(w.Panel1);
        pages->addTab(new QWidget, QStringLiteral("主档"));
        pages->addTab(new QWidget, QStringLiteral("明细"));
        pages->DataSource3 = w.DS;
        pages->QyMaster = w.Query;
        int asked = 0;
        // The handler refuses the first change (asked becomes 1) and allows every later one. The
        // refusal is the window's own, so it records no message.
        pages->OnChanging = [&asked](TOrbPageControl *) { return ++asked > 1; };
        // Runs only after master, data source and handler are all set, so all three are in place
        // before the first tab change.
        pages->Prepare();
        Activate(&w);
        // Clicks the centre of tab i on the tab bar, the way a user changes page, rather than
        // setting the index directly.
        auto clickTab = [pages](int i) {
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                              pages->tabBar()->tabRect(i).center());
        };
        clickTab(1);
        QCOMPARE(pages->currentIndex(), 0);   // the window's own handler said no
        clickTab(1);
        QCOMPARE(pages->currentIndex(), 1);
        // Back on page 0 before editing, so the refused change to page 1 can be seen in
        // currentIndex.
        clickTab(0);
        w.button_edit->click();
        clickTab(1);
        QCOMPARE(pages->currentIndex(), 0);
        w.button_cancel->click();
        ExecSql("DELETE FROM ORB_MONEY_INTO_OUT_TYPE_TABLE");
        w.Query->CloseQuery();
        w.Query->OpenQuery();
        clickTab(1);
        QCOMPARE(pages->currentIndex(), 0);
        // Only two messages are expected: the edit-state refusal and the empty-master refusal. The
        // handler's own refusal adds nothing.
        QCOMPARE(sink.texts(), (QStringList{QStringLiteral("必须先保存或取消新增的数据或修改后的数据"),
                                            QStringLiteral("没有主档数据记录，不能改变页面")}));
    }

    // Saves PNGs to the temp directory for viewing by hand: the window in browse and edit state,
    // and the date form with a fixed date so its image does not vary by day.
    void screenshots()
    {
        Grant(LogonUserID, {rkAdd, rkBrowse, rkPrint});
        TTypeForm w;
        Activate(&w);
        QVERIFY(w.grab().save(QDir::tempPath() + "/orb-dform-browse.png"));
        w.button_edit->click();
        QVERIFY(w.grab().save(QDir::tempPath() + "/orb-dform-edit.png"));
        w.button_cancel->click();
        TDateForm date;
        date.setDate(QDate(2008, 9, 28));
        date.show();
        QVERIFY(date.grab().save(QDir::tempPath() + "/orb-date.png"));
    }

private:
    // Created in init and reset in cleanup, so each test has its own database.
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

int main(int argc, char **argv)
{
    // QApplication rather than QCoreApplication, since the tests build and paint widgets.
    QApplication app(argc, argv);
    TestBaseForms t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_BaseForms.moc"
