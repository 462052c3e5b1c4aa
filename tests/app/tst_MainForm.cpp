// The main window and its controller: commands and their refusals, open
// windows and their menu, the exit guard, the exclusive flag, the status bar
// date, the look commands and the single-instance check.
#include "ui/ErrorMsgForm.h"
#include "ui/DialogRunner.h"
#include <QPlainTextEdit>
#include "app/MainForm.h"
#include "app/LogonForm.h"
#include "app/OrbMain.h"
#include "app/SelectImesForm.h"
#include "forms/SelectReportForm.h"
#include "app/SetAutoIDForm.h"
#include "app/SingleInstance.h"
#include "app/WindowCatalog.h"
#include "cashier/MoneyAccountForm.h"
#include "cashier/MoneyIntoOutTypeForm.h"
#include "rights/RightsModel.h"
#include "common/TestDb.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "data/TestSupport.h"
#include "rights/OrbChild.h"
#include "rights/PasswordHash.h"
#include "rights/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Orb;

namespace {

// Counter appended to every main-window and single-instance key in the run, so each TMainForm gets
// a key of its own; a repeated key makes the second window refuse to initialise, as singleInstance
// shows.
int g_key = 0;

// A business window as the later libraries build them: a window with its guard.
WindowEntry TestWindow(const QString &name, const QString &group, const QString &program)
{
    // The factory captures the name by value and builds a fresh window on each call. The window's
    // object name is the entry name, the same name the tests pass to ChildWindow.
    return {name, group, program, [name](QWidget *main) {
                // With a parent and Qt::Window the widget is a separate top-level window but still
                // a direct QObject child of the main window, which is what cleanup searches for.
                auto *w = new QWidget(main, Qt::Window);
                w->setObjectName(name);
                w->resize(300, 200);
                (new TOrbChild(w))->Attach();
                return w;
            }};
}

// Inserts one rights row with the add right always '是' and the browse right as given. A failing
// QVERIFY here returns only from this helper: the test is marked failed, but the caller goes on.
void Grant(const QString &user, int group, int program, const QString &browse)
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,"
                                   "ADD_RIGHT,BROWSE_RIGHT) VALUES(%1,%2,%3,'是',%4)")
                        .arg(QuotedStr(user))
                        .arg(group)
                        .arg(program)
                        .arg(QuotedStr(browse))));
}

// Switches the global logon identity without any password check. The name simply copies the id,
// and sys is the flag the restore and numbering commands refuse on.
void Logon(const QString &id, bool sys)
{
    LogonUserID = id;
    LogonUserName = id;
    LogonSysUser = sys;
}

} // namespace

// Each test slot gets a fresh test database, window registry, rights rows and main window from
// init. The constructor only keeps the engine that the database is built on.
class TestMainForm : public QObject {
    Q_OBJECT
public:
    explicit TestMainForm(SqlEngine engine) : m_engine(engine) {}

private slots:
    // The order matters here. The database must exist before Grant inserts rows, and windows,
    // rights and the logon must be in place before TMainForm is built. The message sink is created
    // first, so anything the constructor shows is recorded.
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        ClearWindowRegistry();
        RegisterRightsWindows();
        RegisterWindow(TestWindow("MoneyIntoOutForm", "出纳记账管理", "资金借贷记录录入编辑"));
        RegisterWindow(TestWindow("MoneyAccountForm", "基本数据录入编辑", "资金账号录入编辑"));
        RegisterWindow(TestWindow("DeleteDataForm", "系统管理", "过时数据删除"));
        RegisterWindow(TestWindow("UserForm", "", ""));
        Grant("A01", 1, 1, "是");
        Grant("A01", 2, 1, "是");
        Grant("A01", 3, 2, "是");
        Grant("B02", 1, 1, "否");
        Logon("A01", true);
        CompanyTitle = "宏达公司";
        m_sink = std::make_unique<RecordingMessageSink>();
        // Each test uses a new key, so the window built here never collides with an earlier test's
        // window.
        m_main = std::make_unique<TMainForm>(QStringLiteral("test-%1").arg(++g_key));
        QVERIFY(m_main->Initialized());
        m_main->show();
    }
    // Windows that are still open are deleted while their main form still exists. Then the main
    // form, sink and database are released in the reverse of their creation, and the clock fixed
    // by statusBarDateAfterMidnight is reset with a null QDateTime.
    void cleanup()
    {
        if (m_main)
            for (QWidget *w :
                 m_main->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (w->isWindow())
                    delete w;
        m_main.reset();
        m_sink.reset();
        m_db.reset();
        SetFixedNow(QDateTime());
    }

    // A01 is a system user with grants, so this shows what is disabled only because nothing is
    // registered for it. N13 is enabled because MoneyIntoOutForm was registered in init, and N3 is
    // disabled because no "Backup" procedure exists yet.
    void unregisteredCommandsAreDisabled()
    {
        TMainForm &m = *m_main;
        QVERIFY(m.Item("N13")->isEnabled());
        QVERIFY(!m.Item("N17")->isEnabled());   // its window is not built yet
        QVERIFY(!m.findChild<QToolButton *>("ToolButton1")->isEnabled());
        QVERIFY(!m.Item("N3")->isEnabled());    // no backup procedure registered
        QVERIFY(!m.Item("N29")->isEnabled());
        // These two are hidden rather than disabled; inputMethodCommand still triggers N35
        // directly.
        QVERIFY(!m.Item("N24")->isVisible() && !m.Item("N35")->isVisible());
        // A double-click on the shortcut of a disabled command opens nothing;
        // A01 has no right on it either, and is told so.
        QTest::mouseDClick(m.findChild<QLabel *>("Image20"), Qt::LeftButton);
        QCOMPARE(m_sink->texts(), QStringList{"您没有在程序\"资金账号台账录入编辑\"中的权限"});
        QCOMPARE(m.OrbMain->ChildCount(), 0);
        QCOMPARE(m.findChild<QLabel *>("Image20")->toolTip(), QString("用鼠标左键双击图标"));
        QCOMPARE(m.findChild<QLabel *>("Label4")->toolTip(), QString("用鼠标左键双击文字"));
    }

    // Menu N7 is hidden while no child window is open. It gets its title and one entry per window
    // once one opens, and it is hidden and untitled again after the last one closes.
    void openWindowsAndTheirMenu()
    {
        TMainForm &m = *m_main;
        QMenu *open = m.OrbMain->OpenWindowsMenu();
        QCOMPARE(open->objectName(), QString("N7"));
        QVERIFY(!open->menuAction()->isVisible());

        // The Image17 shortcut opens the same window as N13. Its menu entry carries the program
        // name from the registry entry, not the window's object name.
        QTest::mouseDClick(m.findChild<QLabel *>("Image17"), Qt::LeftButton);
        QWidget *journal = m.OrbMain->ChildWindow("MoneyIntoOutForm");
        QVERIFY(journal && journal->isVisible());
        QVERIFY(open->menuAction()->isVisible());
        QCOMPARE(open->title(), QString("打开的窗口"));
        QCOMPARE(open->actions().size(), 1);
        QCOMPARE(open->actions().at(0)->text(), QString("资金借贷记录录入编辑"));

        // The same command again brings the open window forward.
        m.Item("N13")->trigger();
        // Both the repeated command and the menu entry reuse the existing window rather than
        // building a second one.
        open->actions().at(0)->trigger();
        QCOMPARE(m.OrbMain->ChildCount(), 1);
        QCOMPARE(m.OrbMain->ChildWindow("MoneyIntoOutForm"), journal);

        m.Item("N27")->trigger();
        // MoneyAccountForm is listed first even though it opened second.
        QCOMPARE(m.OrbMain->ChildNames(), QStringList({"MoneyAccountForm", "MoneyIntoOutForm"}));

        // The exit guard refuses while a window is open.
        QVERIFY(!m.close());
        QCOMPARE(m_sink->last(), QString("请先关闭打开的全部子程序后,才能退出系统"));
        QVERIFY(m.isVisible());

        QVERIFY(journal->close());
        // The count drops only after the event loop has run, so QTRY_ waits for it. The menu then
        // keeps exactly the entry of the window still open.
        QTRY_COMPARE(m.OrbMain->ChildCount(), 1);
        QCOMPARE(open->actions().size(), 1);
        QVERIFY(m.OrbMain->ChildWindow("MoneyAccountForm")->close());
        QTRY_COMPARE(m.OrbMain->ChildCount(), 0);
        QVERIFY(!open->menuAction()->isVisible());
        QVERIFY(open->title().isEmpty());
        QVERIFY(m.close());
    }

    // A window deleted without closing leaves a dead entry behind. The next trigger must build a
    // new window, and the menu must not hold two entries. QPointer keeps the test from holding a
    // dangling pointer.
    void staleEntryIsReplaced()
    {
        TMainForm &m = *m_main;
        m.Item("N13")->trigger();
        QPointer<QWidget> first = m.OrbMain->ChildWindow("MoneyIntoOutForm");
        delete first.data();   // gone without its close message
        m.Item("N13")->trigger();
        QCOMPARE(m.OrbMain->ChildCount(), 1);
        QVERIFY(m.OrbMain->ChildWindow("MoneyIntoOutForm"));
        QCOMPARE(m.OrbMain->OpenWindowsMenu()->actions().size(), 1);
    }

    // UpdateCommands runs while A01 is logged on, so every command stays enabled. Logging on as
    // B02 or C03 afterwards makes each trigger reach the rights check made at trigger time.
    void rightsRefusals()
    {
        TMainForm &m = *m_main;
        RegisterProcedure("Restore", [](QWidget *) { ShowWarning("restore ran"); });
        RegisterProcedure("DataRebuild", [](QWidget *) { ShowWarning("rebuild ran"); });
        m.UpdateCommands();
        Logon("B02", false);   // a row whose browse right is "否"
        m.Item("N13")->trigger();
        Logon("C03", false);   // no row at all
        m.Item("N27")->trigger();
        m.Item("USERMENU")->trigger();
        m.Item("N54")->trigger();
        m.Item("N19")->trigger();
        m.Item("N15")->trigger();
        // There is one message per trigger, in trigger order. N54 (restore) and N19 (numbering)
        // refuse on the sys flag with their own wording, and N15 refuses by program right.
        QCOMPARE(m_sink->texts(),
                 QStringList({"您没有在程序\"资金借贷记录录入编辑\"中的权限",
                              "您没有在程序\"资金账号录入编辑\"中的权限",
                              "您没有在程序\"用户管理\"中的权限",
                              "只有系统管理员才能有恢复数据库的权限",
                              "只有系统管理员才能有设置修改编号方式的权限",
                              "您没有在程序\"数据修复\"中的权限"}));
        QCOMPARE(m.OrbMain->ChildCount(), 0);

        // What the user may not use is disabled, the backup's tool button too.
        RegisterProcedure("Backup", [](QWidget *) { ShowWarning("backup ran"); });
        m.UpdateCommands();
        QVERIFY(!m.findChild<QToolButton *>("ToolButton9")->isEnabled());
        for (const char *item : {"N3", "N13", "N27", "USERMENU", "N54", "N19", "N15"})
            QVERIFY2(!m.Item(item)->isEnabled(), item);
        QVERIFY(m.Item("CHANGEPASSWORDMENU")->isEnabled());
        // This one grant enables both N3 and ToolButton9, and N3 then runs the registered Backup
        // procedure.
        Grant("C03", 3, 1, "是");
        m.UpdateCommands();
        QVERIFY(m.findChild<QToolButton *>("ToolButton9")->isEnabled());
        m.Item("N3")->trigger();
        QCOMPARE(m_sink->last(), QString("backup ran"));
    }

    // The handler records every modal dialog and rejects it. While MoneyIntoOutForm is open, N19,
    // N15 and N6 each give the same refusal and show no dialog. Once the window is closed, N19
    // shows SetAutoIDForm and N15 runs DataRebuild.
    void maintenanceNeedsTheOthersClosed()
    {
        TMainForm &m = *m_main;
        QStringList modal;
        ScopedDialogHandler handler([&](QDialog *d) {
            modal << d->objectName();
            return int(QDialog::Rejected);
        });
        RegisterProcedure("DataRebuild", [](QWidget *) { ShowWarning("rebuild ran"); });
        m.UpdateCommands();
        m.Item("N13")->trigger();
        m.Item("N19")->trigger();
        m.Item("N15")->trigger();
        m.Item("N6")->trigger();
        QCOMPARE(m_sink->texts(), QStringList(3, "请先关闭其它的窗口"));
        QVERIFY(modal.isEmpty());
        QVERIFY(m.OrbMain->ChildWindow("MoneyIntoOutForm")->close());
        QTRY_COMPARE(m.OrbMain->ChildCount(), 0);
        m.Item("N19")->trigger();
        m.Item("N15")->trigger();
        QCOMPARE(modal, QStringList{"SetAutoIDForm"});
        QCOMPARE(m_sink->last(), QString("rebuild ran"));
    }

    // DeleteDataForm sets Exclusive. While Exclusive is set, other commands are refused with a
    // message. N6 itself only raises the window, which is why a single message is recorded.
    // Exclusive clears only after the close has been processed, hence QTRY_VERIFY.
    void exclusiveDeletionWindow()
    {
        TMainForm &m = *m_main;
        m.Item("N6")->trigger();
        QWidget *deletion = m.OrbMain->ChildWindow("DeleteDataForm");
        QVERIFY(deletion);
        QVERIFY(m.OrbMain->Exclusive);
        m.Item("N13")->trigger();
        QCOMPARE(m_sink->texts(), QStringList{"当数据备份与恢复窗口打开时,不能打开其它的窗口"});
        m.Item("N6")->trigger();   // brings it forward
        QCOMPARE(m.OrbMain->ChildCount(), 1);
        QCOMPARE(m_sink->entries.size(), 1);
        QVERIFY(deletion->close());
        QTRY_VERIFY(!m.OrbMain->Exclusive);
        m.Item("N13")->trigger();
        QCOMPARE(m.OrbMain->ChildCount(), 1);
    }

    // B02 has no row for the ledger check and is refused. For A01 the empty tables agree, and a
    // success message is shown.
    void ledgerCheckCommand()
    {
        TMainForm &m = *m_main;
        Logon("B02", false);
        m.Item("CHECKLEDGERSMENU")->trigger();
        Logon("A01", true);
        m.Item("CHECKLEDGERSMENU")->trigger();
        QCOMPARE(m_sink->texts(),
                 QStringList({"您没有在程序\"台账数据核对\"中的权限",
                              "台账数据核对完毕，日台账和月台账与已审核的借贷记录完全一致"}));
        // A day row that no verified entry explains is listed.
        QVERIFY(ExecSql("INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,"
                        "MONEY_ACCOUNT_NAME,ORDER_ID) VALUES('001','G001','现金',1)"));
        // The date '01/05/2009' is read month first: it appears in the report as 2009-01-05,
        // together with the account name 现金. The report comes in a TErrorMsgForm whose Memo1 text
        // the handler captures.
        QVERIFY(ExecSql("INSERT INTO ORB_MONEY_DAY_TABLE(MONEY_ACCOUNT_ID,MONEY_DAY_DATE,"
                        "PRIOR_DAY_MONEY,INTO_DAY_MONEY,OUT_DAY_MONEY,TODAY_DAY_MONEY) "
                        "VALUES('001','01/05/2009',0,5,0,5)"));
        QString shown;
        {
            ScopedDialogHandler handler([&](QDialog *d) {
                if (auto *f = qobject_cast<TErrorMsgForm *>(d))
                    shown = f->Memo1->toPlainText();
                return int(QDialog::Rejected);
            });
            m.Item("CHECKLEDGERSMENU")->trigger();
        }
        QVERIFY2(shown.startsWith("台账数据核对发现"), qPrintable(shown));
        QVERIFY2(shown.contains("现金") && shown.contains("2009-01-05"), qPrintable(shown));
    }

    // Replaces the test windows with the real registry, then grants A01 browse on two programs.
    // Their ids are looked up by name rather than hard-coded. Both cashier forms open as real
    // types and no message is shown.
    void cashierWindowsFromTheMenu()
    {
        ClearWindowRegistry();
        RegisterAllWindows();
        m_main->UpdateCommands();
        const int group = ComposeIdOf("基本数据录入编辑");
        for (const char *program : {"资金借贷科目录入编辑", "资金账号录入编辑"})
            SetRight("A01", group, "是", rkBrowse, ProgramIdOf(program, group));
        // The menu enables what was granted when it is next opened.
        m_main->UpdateCommands();
        m_main->Item("N14")->trigger();
        m_main->Item("N27")->trigger();
        auto *types = qobject_cast<TMoneyIntoOutTypeForm *>(
            m_main->OrbMain->ChildWindow("MoneyIntoOutTypeForm"));
        auto *accounts =
            qobject_cast<TMoneyAccountForm *>(m_main->OrbMain->ChildWindow("MoneyAccountForm"));
        QVERIFY(types && types->isVisible() && accounts && accounts->isVisible());
        QCOMPARE(types->windowTitle(), QString("资金借贷科目录入编辑窗口"));
        QCOMPARE(m_main->OrbMain->ChildCount(), 2);
        QVERIFY(m_sink->texts().isEmpty());
        QVERIFY(types->close() && accounts->close());
        QTRY_COMPARE(m_main->OrbMain->ChildCount(), 0);
    }

    // C03 has no rights rows, yet the password window opens for it.
    void passwordWindowFromTheMenu()
    {
        Logon("C03", false);
        m_main->Item("CHANGEPASSWORDMENU")->trigger();
        QWidget *w = m_main->OrbMain->ChildWindow("PasswordChangeForm");
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QString("用户口令修改窗口"));
    }

    // The earlier window is released first so the new one is built under the fixed clock. The
    // timer runs every 100000 ms (100 s). TimerTimer is called directly instead of waiting, and
    // the new date is written with a zero-padded month and day.
    void statusBarDateAfterMidnight()
    {
        m_main.reset();
        SetFixedNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 50)));
        m_main = std::make_unique<TMainForm>(QStringLiteral("test-%1").arg(++g_key));
        m_main->show();
        QCOMPARE(m_main->windowTitle(), QString("宏达公司Orb出纳记账管理系统"));
        QCOMPARE(m_main->StatusPanel1->text(), QString("2026年12月31日"));
        QVERIFY(m_main->Timer->isActive());
        QCOMPARE(m_main->Timer->interval(), 100000);
        SetFixedNow(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30)));
        m_main->TimerTimer();
        QCOMPARE(m_main->StatusPanel1->text(), QString("2027年01月01日"));
    }

    void colourPictureHelpAbout()
    {
        TMainForm &m = *m_main;
        // The default panel colour is used when no valid value is stored.
        const QColor blue = m.Panel1->palette().color(QPalette::Window);
        QCOMPARE(blue, QColor(0x00, 0x80, 0xC0));   // $C08000

        // A stored value that is not a number is ignored, so a second window built afterwards
        // keeps the default.
        WriteRegistryText("OrbCashierColor", "blue");   // not a number: the colour stays
        TMainForm second(QStringLiteral("test-%1").arg(++g_key));
        QCOMPARE(second.Panel1->palette().color(QPalette::Window), blue);

        QStringList dialogs;
        // The colour dialog picks 0x112233. The choice window is checked for its title and default
        // option, then the second option is chosen. Any other dialog, the about box here, is
        // rejected.
        ScopedDialogHandler handler([&](QDialog *d) {
            dialogs << d->metaObject()->className();
            if (auto *c = qobject_cast<QColorDialog *>(d)) {
                c->setCurrentColor(QColor(0x11, 0x22, 0x33));
                c->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                return int(QDialog::Accepted);
            }
            if (auto *s = qobject_cast<TSelectReportForm *>(d)) {
                if (d->windowTitle() != "操作选择窗口" || !s->RadioButton1->isChecked()
                    || s->RadioButton2->text() != "清除窗口背景图像")
                    dialogs << "wrong choice window";
                s->RadioButton2->setChecked(true);
                s->Button_ok->click();
                return s->result();
            }
            return int(QDialog::Rejected);   // the about box is closed again
        });
        m.Item("N44")->trigger();
        QCOMPARE(m_sink->last(), QString("如果有主窗口图像，只有在\"改变主窗口图像\"菜单里"
                                         "清除窗口背景图像，才能看到主窗口颜色"));
        QCOMPARE(m.Panel1->palette().color(QPalette::Window), QColor(0x11, 0x22, 0x33));
        // The stored integer holds red in its low byte: the colour 0x11,0x22,0x33 is saved as
        // 0x332211, compared here as the decimal string QString::number gives.
        QCOMPARE(ReadRegistryInteger("OrbCashierColor"), QString::number(0x332211));

        // N5 shows the choice window, whose second option clears the picture. Image1 is then
        // hidden and OrbBank is emptied, although the stored path names no file.
        WriteRegistryText("OrbBank", "/nowhere.bmp");
        m.Item("N5")->trigger();
        QVERIFY(m.Image1->isHidden());
        QVERIFY(ReadRegistryText("OrbBank").isEmpty());

        m.Item("N2")->trigger();
        QCOMPARE(dialogs,
                 QStringList({"QColorDialog", "Orb::TSelectReportForm", "Orb::TAboutForm"}));

    }

    void inputMethodCommand()
    {
        ScopedDialogHandler handler([](QDialog *d) {
            auto *f = qobject_cast<TSelectImesForm *>(d);
            if (!f || d->windowTitle() != "输入法选择窗口")
                return int(QDialog::Rejected);
            // The last combo entry is empty; choosing it clears both ImeName and the stored
            // OrbCashierImes value.
            f->OrbComboBox1->setCurrentIndex(f->OrbComboBox1->count() - 1);   // an empty entry
            f->Button_ok->click();
            return int(QDialog::Accepted);
        });
        ImeName = "old";
        WriteRegistryText("OrbCashierImes", "old");
        m_main->Item("N35")->trigger();
        QVERIFY(ImeName.isEmpty());
        QVERIFY(ReadRegistryText("OrbCashierImes").isEmpty());
    }

    // Built directly, the choice window has a different title and a hidden third option, and
    // nothing is checked. OK then refuses with a message and leaves the result at 0.
    void choiceWindowNeedsAChoice()
    {
        TSelectReportForm f;
        QCOMPARE(f.windowTitle(), QString("打印选择窗口"));
        QVERIFY(f.RadioButton3->isHidden());
        f.Button_ok->click();
        QCOMPARE(m_sink->last(), QString("必须选择一个选项"));
        QCOMPARE(f.result(), 0);
    }

    // A second acquire on the same key fails and makes the first emit raiseRequested, possibly
    // later, so QTRY_COMPARE waits for it. m_main's own key is different, so the TMainForm pair
    // below fails only on its shared key.
    void singleInstance()
    {
        const QString key = QStringLiteral("single-%1").arg(++g_key);
        SingleInstance first(key);
        QVERIFY(first.acquire());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        SingleInstance second(key);
        QVERIFY(!second.acquire());
        QTRY_COMPARE(raised.size(), 1);

        // The controller of a second main window says so and does not run.
        m_sink->clear();
        const QString mainKey = QStringLiteral("test-%1").arg(++g_key);
        TMainForm running(mainKey);
        QVERIFY(running.Initialized());
        TMainForm duplicate(mainKey);
        QVERIFY(!duplicate.Initialized());
        QCOMPARE(m_sink->last(), QString("程序已经运行"));
    }

    void screenshots()
    {
        m_main->resize(1024, 700);
        m_main->Item("N13")->trigger();
        QVERIFY(m_main->grab().save(QDir::tempPath() + "/orb-shell-main.png"));
        // A user row is inserted before the logon window is built and grabbed; the images go to
        // the temp directory.
        AddSomeUser();
        TLogonForm logon;
        logon.show();
        QVERIFY(logon.grab().save(QDir::tempPath() + "/orb-shell-logon.png"));
    }

private:
    void AddSomeUser()
    {
        // The password is stored only as HashPassword output, quoted like the other values.
        QVERIFY(ExecSql("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME,USE_PASSWORD,SYS_USER,"
                        "STOP_RIGHT) "
                        "VALUES('A01','管理员'," + QuotedStr(HashPassword("x")) + ",'是','有效')"));
    }

    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
    std::unique_ptr<TMainForm> m_main;
};

ORB_TEST_BOTH_ENGINES(TestMainForm)
#include "tst_MainForm.moc"
