// The help book against the program: every command of the main menu has its
// page, titled as the window it opens; the links hold; F1 opens the page of
// the window that has the focus in the program's own viewer.
#include "app/HelpKey.h"
#include "app/MainForm.h"
#include "app/SetAutoIDForm.h"
#include "app/WindowCatalog.h"
#include "common/TestDb.h"
#include "ui/DialogRunner.h"
#include "data/RunTime.h"
#include "data/TestSupport.h"
#include "forms/HelpBook.h"
#include "forms/HelpViewer.h"
#include "maintenance/DataRebuildForm.h"
#include "rights/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QtTest>

using namespace Orb;

namespace {

// ORB_SOURCE_DIR is pasted in at compile time, so the pages are read from the source tree.
const QString kHelpDir = QStringLiteral(ORB_SOURCE_DIR "/help");

// What each command of the main menu opens, and its page. A command missing
// here fails the test: a new window needs its page.
struct Command {
    // objectName of the QAction in a main menu.
    const char *item;
    const char *window;   // objectName; empty for a procedure without a window
    // File name inside kHelpDir.
    const char *page;
};
// Rows with an empty window are checked only for their page. F11 names MainForm, whose window is
// not built again.
const Command kCommands[] = {
    {"N13", "MoneyIntoOutForm", "journal.html"},
    {"N17", "IntoOutMoneyAccountForm", "account-ledger.html"},
    {"N102", "MoneyIntoOutQueryForm", "statistics.html"},
    {"N104", "DayReportForm", "day-report.html"},
    {"N103", "ChequeRegisterForm", "cheques.html"},
    {"N105", "DayCloseForm", "day-close.html"},
    {"N106", "CashCountForm", "cash-count.html"},
    {"N107", "BankReconcileForm", "bank-reconcile.html"},
    {"N27", "MoneyAccountForm", "money-accounts.html"},
    {"N14", "MoneyIntoOutTypeForm", "money-types.html"},
    {"N26", "DeptForm", "departments.html"},
    {"N11", "EmployeeForm", "employees.html"},
    {"USERMENU", "UserForm", "users.html"},
    {"CHANGEPASSWORDMENU", "PasswordChangeForm", "password.html"},
    {"N6", "DeleteDataForm", "delete-data.html"},
    {"N15", "DataRebuildForm", "repair.html"},
    {"N19", "SetAutoIDForm", "numbering.html"},
    {"N3", "", "backup.html"},
    {"N54", "", "restore.html"},
    {"CHECKLEDGERSMENU", "", "check-ledgers.html"},
    {"F11", "MainForm", "index.html"},
};
// Commands without a window of their own to describe, or not built.
const QStringList kNoPage{"N2", "EXITMENU", "N29", "N30"};

// Returns the first visible THelpViewer among all widgets, or null when none is shown; this is how
// the tests find the viewer that F1 opened.
THelpViewer *OpenViewer()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *v = qobject_cast<THelpViewer *>(w); v && v->isVisible())
            return v;
    return nullptr;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    // Reset in cleanup before m_db, so the window goes before its database.
    std::unique_ptr<TMainForm> m_main;
    // Parsed once from kHelpDir and shared by all test functions.
    HelpBook m_book{kHelpDir};

private slots:
    // Each test gets a fresh SQLite database, a rebuilt window registry and the system user A01
    // logged on before the main window is built.
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        ClearWindowRegistry();
        RegisterAllWindows();
        LogonUserID = LogonUserName = QStringLiteral("A01");
        LogonSysUser = true;
        m_main = std::make_unique<TMainForm>(QStringLiteral("help-test"));
        QVERIFY(m_main->Initialized());
    }
    void cleanup()
    {
        // A viewer left open would be found by OpenViewer in the next test.
        if (THelpViewer *v = OpenViewer())
            delete v;
        m_main.reset();
        m_db.reset();
    }

    void everyMenuCommandHasItsPage()
    {
        QCOMPARE(HelpDir(), kHelpDir);
        QStringList listed;
        for (const Command &c : kCommands)
            listed << QLatin1String(c.item);
        // Only visible menus and their visible, non-separator commands count. A command in neither
        // kCommands nor kNoPage fails with its text.
        for (QAction *menu : m_main->menuBar()->actions()) {
            if (!menu->menu() || !menu->isVisible())
                continue;
            for (QAction *a : menu->menu()->actions())
                if (!a->isSeparator() && a->isVisible() && !kNoPage.contains(a->objectName()))
                    QVERIFY2(listed.contains(a->objectName()),
                             qPrintable(a->text() + " has no help page"));
        }
        for (const Command &c : kCommands) {
            const HelpPage *page = m_book.Page(QLatin1String(c.page));
            QVERIFY2(page, c.page);
            // Procedures without a window are done once their page exists.
            if (!*c.window)
                continue;
            QCOMPARE(m_book.PageForWindow(QLatin1String(c.window)), QLatin1String(c.page));
            std::unique_ptr<QWidget> window;
            // Windows the registry does not hold are built directly. Any other unknown name leaves
            // window null and fails below with that name.
            if (const WindowEntry *e = FindWindowEntry(QLatin1String(c.window)))
                window.reset(e->create(m_main.get()));
            else if (QLatin1String(c.window) == QLatin1String("DataRebuildForm"))
                window = std::make_unique<TDataRebuildForm>();
            else if (QLatin1String(c.window) == QLatin1String("SetAutoIDForm"))
                window = std::make_unique<TSetAutoIDForm>();
            else if (QLatin1String(c.window) == QLatin1String("MainForm"))
                continue;
            QVERIFY2(window, c.window);
            QCOMPARE(window->objectName(), QLatin1String(c.window));
            // The page title must equal the window title; for example, repair.html's title must
            // match TDataRebuildForm's windowTitle.
            QCOMPARE(page->title, window->windowTitle());
        }
    }

    // Every link and anchor resolves; the contents reach every page; the index
    // and the search find them.
    void linksContentsIndexSearch()
    {
        QVERIFY(!m_book.IsEmpty());
        QCOMPARE(m_book.BrokenLinks(), QStringList());
        QStringList pages;
        for (const HelpPage &p : m_book.Pages()) {
            QVERIFY2(!p.title.isEmpty() && !p.keywords.isEmpty(), qPrintable(p.file));
            if (p.file != "index.html")
                pages << p.file;
        }
        // Contents are sorted before the compare, so only the set matters: every page except
        // index.html, and nothing else.
        QStringList contents = m_book.Contents();
        contents.sort();
        QCOMPARE(contents, pages);
        QVERIFY(m_book.Index().contains(qMakePair(QStringLiteral("输出PDF"),
                                                  QStringLiteral("print-table.html"))));
        // The QCOMPARE fixes both the pages found and their order.
        QCOMPARE(m_book.Search(QStringLiteral("未安装打印机 PDF")),
                 (QStringList{"cheques.html", "print-table.html"}));
        QVERIFY(m_book.Search(QStringLiteral("没有这样的词")).isEmpty());
    }

    // A page that links to a missing page or anchor is caught.
    void brokenLinksAreFound()
    {
        QTemporaryDir dir;
        const auto write = [&](const char *name, const char *html) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(html);
        };
        // "#y" resolves inside a.html. a.html#x lacks its anchor, index.html#z lacks its anchor
        // too, and gone.html does not exist, so exactly three links break, listed by source page.
        write("index.html", "<title>目录</title><a href=\"a.html#x\">a</a><a href=\"gone.html\">g</a>");
        write("a.html", "<title>A</title><h2 id=\"y\">y</h2><a href=\"#y\">y</a><a href=\"index.html#z\">z</a>");
        QCOMPARE(HelpBook(dir.path()).BrokenLinks(),
                 (QStringList{"a.html -> index.html#z", "index.html -> a.html#x",
                              "index.html -> gone.html"}));
    }

    // F1 in a business window, in a modal window, and the main window's command.
    void f1OpensThePageOfTheFocusedWindow()
    {
        // Installed on the application, so F1 pressed in any widget reaches the filter.
        HelpKeyFilter filter(kHelpDir);
        qApp->installEventFilter(&filter);
        m_main->show();
        for (const char *name : {"MoneyAccountForm", "MoneyIntoOutTypeForm", "PasswordChangeForm"}) {
            std::unique_ptr<QWidget> window(FindWindowEntry(QLatin1String(name))->create(m_main.get()));
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            // The focus must sit inside the window, because F1 opens the page of the focused
            // window.
            QWidget *focus = window->findChild<QLineEdit *>();
            QVERIFY(focus);
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_F1);
            THelpViewer *viewer = OpenViewer();
            QVERIFY2(viewer, name);
            QCOMPARE(viewer->CurrentPage(), m_book.PageForWindow(QLatin1String(name)));
            QCOMPARE(viewer->windowTitle(), "Orb出纳记账管理系统帮助 — " + window->windowTitle());
            QVERIFY(viewer->Browser->toPlainText().contains(window->windowTitle()));
        }

        QString shown;
        bool usable = false;
        {
            // RunModal calls this with the shown dialog. F1 is pressed there and the result is
            // copied out; returning Rejected ends the modal run.
            ScopedDialogHandler handler([&](QDialog *dialog) -> int {
                dialog->show();
                QTest::keyClick(dialog, Qt::Key_F1);
                THelpViewer *viewer = OpenViewer();
                shown = viewer ? viewer->CurrentPage() : QString();
                // Over a modal window the viewer is its child, so it takes input.
                usable = viewer && viewer->parentWidget() == dialog;
                return int(QDialog::Rejected);
            });
            TDataRebuildForm repair;
            RunModal(&repair);
        }
        QCOMPARE(shown, QStringLiteral("repair.html"));
        QVERIFY(usable);

        // The main window's F11 command opens the book at its index page.
        m_main->Item(QStringLiteral("F11"))->trigger();
        QCOMPARE(OpenViewer()->CurrentPage(), QStringLiteral("index.html"));
        qApp->removeEventFilter(&filter);
    }

    // The viewer's index and search lead to their pages.
    void viewerIndexAndSearch()
    {
        THelpViewer viewer(kHelpDir);
        // Typing a prefix selects the first index entry that starts with it; activating the entry
        // opens its page.
        viewer.IndexEdit->setText(QStringLiteral("输出P"));
        QVERIFY(viewer.IndexList->currentItem()->text().startsWith(QStringLiteral("输出PDF")));
        emit viewer.IndexList->itemActivated(viewer.IndexList->currentItem());
        QCOMPARE(viewer.CurrentPage(), QStringLiteral("print-table.html"));
        viewer.SearchEdit->setText(QStringLiteral("口令必须是1到10个字符"));
        // Return runs the search. There is one hit here, and a word that matches nothing gives a
        // single item that says so.
        QTest::keyClick(viewer.SearchEdit, Qt::Key_Return);
        QCOMPARE(viewer.SearchList->count(), 1);
        emit viewer.SearchList->itemActivated(viewer.SearchList->item(0));
        QCOMPARE(viewer.CurrentPage(), QStringLiteral("password.html"));
        viewer.SearchEdit->setText(QStringLiteral("没有这样的词"));
        QTest::keyClick(viewer.SearchEdit, Qt::Key_Return);
        QCOMPARE(viewer.SearchList->item(0)->text(), QStringLiteral("没有找到：没有这样的词"));
    }
};

QTEST_MAIN(TestHelp)
#include "tst_Help.moc"
