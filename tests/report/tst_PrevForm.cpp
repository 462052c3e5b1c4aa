// The fixed-report preview TPrevForm, run through the real modal runner as
// the user list and department windows open it.
#include "ReportFixtures.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"
#include "forms/LibreOfficeCsv.h"

#include "components/OrbQueryUnit.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/TestSupport.h"
#include "report/FixedReport.h"
#include "report/PrevForm.h"
#include "report/ReportControl.h"
#include "report/ReportPageView.h"
#include "report/ReportRunTime.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QPrinterInfo>
#include <QToolButton>

using namespace Orb;

namespace {

// Seventy-five users are enough to fill more than one preview page (pagingZoomAndKeys checks pages
// >= 2), and the Excel test expects exactly kUsers + 1 CSV lines: a header plus one per user.
constexpr int kUsers = 75;

// Looks up a tool button by object name anywhere under the dialog and clicks it; a missing button
// records a test failure and returns from Press only, so the caller's later checks still run.
void Press(QDialog *dialog, const char *name)
{
    auto *b = dialog->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

// The texts of the page on show, a line each, cells joined by "|".
QStringList Shown(QDialog *dialog)
{
    QStringList lines;
    // The view's control document holds only the page on show, so calling this again after paging
    // reads the new page; title, subtitle, header and footer each come back as their own line.
    const auto *view = dialog->findChild<TReportPageView *>(QStringLiteral("OwnQRPre"));
    for (const TReportLine *line : view->control()->document().lines) {
        QStringList cells;
        for (const TReportCell *cell : line->cells)
            cells << cell->text;
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

} // namespace

// Each test fills a TFixedReport and installs a ScopedDialogHandler whose lambda plays the user's
// steps once the modal preview opens; ShowFixedReport blocks until those steps close the window,
// and the checks after it use values the lambda captured by reference.
class TestPrevForm : public QObject {
    Q_OBJECT
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    // One query over all users ordered by USE_ID, opened in initTestCase and shared by the tests
    // that print the full list.
    TOrbQuery *m_users = nullptr;

    // The user list as the user window prints it.
    void userList(TFixedReport &report, TOrbQuery *rows)
    {
        report.Title = QStringLiteral("用户列表");
        report.SubTitle = QStringLiteral("天和商贸有限公司");
        // Column order fixes the header line Shown returns, "用户编号|用户姓名|用户状态|注册日期|备注", and the cell
        // order of every data row.
        report.Columns = {{QStringLiteral("USE_ID"), QStringLiteral("用户编号"), 80},
                          {QStringLiteral("USE_NAME"), QStringLiteral("用户姓名"), 120},
                          {QStringLiteral("STOP_RIGHT"), QStringLiteral("用户状态"), 80},
                          {QStringLiteral("CREATE_DATE"), QStringLiteral("注册日期"), 100},
                          {QStringLiteral("NOTE"), QStringLiteral("备注"), 0}};
        // In the footer, %1 is the page count, %2 the page number and %3 the print date; with the
        // fixed clock, page 1 of N reads "共:N页|第:1页|打印日期:2026-03-05".
        report.Footer = {QStringLiteral("共:%1页"), QStringLiteral("第:%2页"),
                         QStringLiteral("打印日期:%3")};
        report.SetRows(rows);
    }

    // Rebuilds a data row by the same rule initTestCase inserts with: n = 7 gives
    // "007|用户7|停用|2026-03-05|备注'7", and n = 8 gives "008|用户8|有效|...", so every seventh user is the
    // stopped one.
    static QString expectedRow(int n)
    {
        return QStringLiteral("%1|用户%2|%3|2026-03-05|备注'%2")
            .arg(n, 3, 10, QLatin1Char('0'))
            .arg(n)
            .arg(n % 7 ? QStringLiteral("有效") : QStringLiteral("停用"));
    }

private slots:
    void initTestCase()
    {
        // Pinning the clock makes the footer's print date 2026-03-05, the same day as every
        // CREATE_DATE, so expected texts need no runtime date.
        SetFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)));
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        for (int n = 1; n <= kUsers; ++n) {
            const QString id = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            const QString state = n % 7 ? QStringLiteral("有效") : QStringLiteral("停用");
            // Each NOTE holds a single quote, so the insert relies on QuotedStr escaping it; the
            // preview, PDF and CSV checks all expect the quote back intact.
            QVERIFY(ExecSql(QStringLiteral(
                "INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT, NOTE, "
                "CREATE_DATE) VALUES (%1, %2, '否', %3, %4, '2026-03-05')")
                                .arg(QuotedStr(id), QuotedStr(QStringLiteral("用户%1").arg(n)),
                                     QuotedStr(state),
                                     QuotedStr(QStringLiteral("备注'%1").arg(n)))));
        }
        m_users = new TOrbQuery(this);
        m_users->setTableName(QStringLiteral("SYS_USER_TABLE"));
        // Ids are zero-padded to three digits, so text order equals numeric order and the n-th row
        // is user n.
        m_users->SQL += QStringLiteral(" ORDER BY USE_ID");
        m_users->OpenQuery();
    }

    void cleanupTestCase()
    {
        // The query is deleted while the test database still exists; resetting m_db first would
        // take the database away under it.
        delete m_users;
        m_db.reset();
    }

    // Paging and zoom from the tool bar and the keys; the status bar names
    // the pages; Esc closes like "F4 关闭"; no export set up, no button.
    void pagingZoomAndKeys()
    {
        TFixedReport report;
        userList(report, m_users);
        int pages = 0;
        ScopedDialogHandler handler(OrbTest::UserSteps([&](QDialog *dialog) {
            auto *form = qobject_cast<TPrevForm *>(dialog);
            QVERIFY(form);
            // Key clicks go to the active window, so the Ctrl+arrow, Esc, F4 and F11 presses below
            // need the preview active first.
            QVERIFY(QTest::qWaitForWindowActive(dialog));   // where the keys go
            QCOMPARE(form->windowTitle(), QStringLiteral("打印预览窗口"));
            QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
            QVERIFY(!form->findChild<QToolButton *>(QStringLiteral("Button_Excel"))->isVisible());
            pages = form->view()->pageCount();
            QCOMPARE(form->statusText(), QStringLiteral("总共%1页,第1页").arg(pages));
            QStringList first = Shown(dialog);
            QCOMPARE(first.mid(0, 4),
                     (QStringList{QStringLiteral("用户列表"), QStringLiteral("天和商贸有限公司"),
                                  QStringLiteral("用户编号|用户姓名|用户状态|注册日期|备注"),
                                  expectedRow(1)}));
            QCOMPARE(first.last(), QStringLiteral("共:%1页|第:1页|打印日期:2026-03-05").arg(pages));
            // Data rows per page: the first page's lines minus title, subtitle, header and footer.
            // For example, 34 lines give 30 rows, so page 2's first data row (index 3) is user 31.
            const int perPage = int(first.size()) - 4;
            Test::Shot(form, QStringLiteral("prevform.png"));

            Press(dialog, "sbtnNext");
            QCOMPARE(form->statusText(), QStringLiteral("总共%1页, 第2页").arg(pages));
            QCOMPARE(Shown(dialog)[3], expectedRow(perPage + 1));
            Press(dialog, "sbtnEnd");
            QCOMPARE(form->statusText(), QStringLiteral("总共%1页, 第%1页").arg(pages));
            const QStringList last = Shown(dialog);
            // On the last page the line just before the footer is the final user, 075.
            QCOMPARE(last[last.size() - 2], expectedRow(kUsers));
            Press(dialog, "sbtnAll");
            Test::Shot(form, QStringLiteral("prevform-last-whole.png"));
            Press(dialog, "sbtnPre");
            // The whole-page zoom pressed before this does not move the page, so stepping back
            // from the last page lands on pages - 1.
            QCOMPARE(form->currentPage(), pages - 1);
            Press(dialog, "sbtnFirst");
            QCOMPARE(form->statusText(), QStringLiteral("总共%1页, 第1页").arg(pages));

            Press(dialog, "sbtnAll");
            const int whole = form->zoom();
            QCOMPARE(whole, form->view()->wholePageZoom());
            // Ctrl+Up raises the zoom by one step from whole-page zoom; the two Ctrl+Down presses
            // that follow end one below it.
            QTest::keyClick(dialog, Qt::Key_Up, Qt::ControlModifier);
            QCOMPARE(form->zoom(), whole + 1);
            QTest::keyClick(dialog, Qt::Key_Down, Qt::ControlModifier);
            QTest::keyClick(dialog, Qt::Key_Down, Qt::ControlModifier);
            QCOMPARE(form->zoom(), whole - 1);
            Press(dialog, "sbtn100");
            QCOMPARE(form->zoom(), 100);
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }));
        QVERIFY(ShowFixedReport(report));
        QVERIFY(pages >= 2);
        // After the window closes, the report's runtime holds no pages.
        QCOMPARE(report.RunTime()->PageCount(), 0);   // the pages go with the window
    }

    // A list without rows: refused where the opener says so, else one page
    // of captions. F4 closes; F11 without a printer says so.
    void emptyList()
    {
        TOrbQuery none;
        none.setTableName(QStringLiteral("SYS_USER_TABLE"));
        // No user has the id 'none', so the query opens with zero rows.
        none.SQL += QStringLiteral(" WHERE USE_ID = 'none'");
        none.OpenQuery();
        TFixedReport report;
        userList(report, &none);
        RecordingMessageSink sink;
        int shown = 0;
        ScopedDialogHandler handler(OrbTest::UserSteps([&](QDialog *dialog) {
            ++shown;
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // Skipping title and subtitle, an empty list still previews as one page: the caption
            // line and a footer for page 1 of 1.
            QCOMPARE(Shown(dialog).mid(2),
                     (QStringList{QStringLiteral("用户编号|用户姓名|用户状态|注册日期|备注"),
                                  QStringLiteral("共:1页|第:1页|打印日期:2026-03-05")}));
            // F11 only reaches the "no printer, output PDF?" question when no printer is
            // installed; answering false declines the PDF.
            if (QPrinterInfo::availablePrinters().isEmpty()) {
                sink.answers = {false};   // no PDF instead
                QTest::keyClick(dialog, Qt::Key_F11);
                QCOMPARE(sink.texts(), QStringList{QStringLiteral("未安装打印机，是否输出PDF文件？ ?")});
            }
            QTest::keyClick(dialog, Qt::Key_F4);
            QVERIFY(!dialog->isVisible());
        }));
        // With the third argument true, an empty report is refused with a message and no window
        // opens, so shown stays 0; the later call without it opens the preview.
        QVERIFY(!ShowFixedReport(report, nullptr, true));
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("没有数据，不能打印")});
        QCOMPARE(shown, 0);
        sink.clear();
        QVERIFY(ShowFixedReport(report));
        QCOMPARE(shown, 1);
    }

    // "输出PDF" writes every page; pdftotext reads the rows back.
    void pdfExport()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        TFixedReport report;
        userList(report, m_users);
        // Line numbers add a leading number cell, so the last user's row starts "75 075".
        report.LineNumbers = true;
        const QString pdf = m_db->dir() + QStringLiteral("/users.pdf");
        int pages = 0;
        RecordingMessageSink sink;
        sink.defaultAnswer = false;   // not opened in a viewer
        // Without UserSteps this handler serves two dialogs: the file dialog that PdfSB opens
        // inside the preview, where it saves to pdf, and the preview itself, which it closes by
        // returning Rejected once PdfSB has finished.
        ScopedDialogHandler handler([&](QDialog *dialog) -> int {
            if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                files->selectFile(pdf);
                files->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                    ->button(QDialogButtonBox::Save)
                    ->click();
                return files->result();
            }
            pages = qobject_cast<TPrevForm *>(dialog)->view()->pageCount();
            Press(dialog, "PdfSB");
            return int(QDialog::Rejected);
        });
        QVERIFY(ShowFixedReport(report));
        QCOMPARE(sink.texts(), QStringList{"PDF文件已保存到：" + pdf + "\n是否现在打开？ ?"});
        // pdfinfo's page count must equal the preview's, which shows that every page was written.
        QVERIFY(Test::ToolOutput(QStringLiteral("pdfinfo"), {pdf}).contains(
            QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));
        const QString last = QString::number(pages);
        const QString text =
            Test::ToolOutput(QStringLiteral("pdftotext"),
                             {"-layout", "-f", last, "-l", last, pdf, "-"});
        QVERIFY2(text.simplified().endsWith(
                     QStringLiteral("75 075 用户75 有效 2026-03-05 备注'75 共:%1页 第:%1页 "
                                    "打印日期:2026-03-05")
                         .arg(pages)),
                 qPrintable(text));
    }

    // "导到Excel" exports the opener's columns of the same rows; LibreOffice
    // reads the workbook back.
    void excelExport()
    {
        if (SpreadsheetTest::Office().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed on this machine");
        TFixedReport report;
        userList(report, m_users);
        report.ExcelName = QStringLiteral("用户列表");
        // Export fields differ from the preview columns in order and in one caption (建档日期); the
        // CSV header checks that export follows ExcelFields.
        report.ExcelFields = {{QStringLiteral("USE_ID"), QStringLiteral("用户编号")},
                              {QStringLiteral("USE_NAME"), QStringLiteral("用户姓名")},
                              {QStringLiteral("STOP_RIGHT"), QStringLiteral("用户状态")},
                              {QStringLiteral("NOTE"), QStringLiteral("备注")},
                              {QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")}};
        QString written;
        ScopedDialogHandler handler(OrbTest::UserSteps([&](QDialog *dialog) {
            auto *form = qobject_cast<TPrevForm *>(dialog);
            QVERIFY(form->findChild<QToolButton *>(QStringLiteral("Button_Excel"))->isVisible());
            // Output goes under the test directory, and the Opener only records the file path
            // instead of opening it, so the workbook can be read back after the window closes.
            form->Excel.OutputDir = m_db->dir() + QStringLiteral("/excel");
            form->Excel.Opener = [&](const QString &file) {
                written = file;
                return true;
            };
            Press(dialog, "Button_Excel");
            Press(dialog, "CloseSB");
        }));
        QVERIFY(ShowFixedReport(report));
        QVERIFY(!written.isEmpty());
        QString error;
        const QStringList lines = SpreadsheetTest::CsvLines(written, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        QCOMPARE(lines.size(), kUsers + 1);
        QCOMPARE(lines[0], QStringLiteral("\"用户编号\",\"用户姓名\",\"用户状态\",\"备注\",\"建档日期\""));
        QCOMPARE(lines[7], QStringLiteral("\"007\",\"用户7\",\"停用\",\"备注'7\",\"2026-03-05\""));
    }
};

int main(int argc, char **argv)
{
    // A QApplication rather than a core application, since the tests show widgets and dialogs.
    QApplication app(argc, argv);
    TestPrevForm test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_PrevForm.moc"
