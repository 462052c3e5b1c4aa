// The print-table window through the real modal runner: the built-in
// templates print real rows, the group's list and its limit, a missing body,
// the fill-the-page setting, the refusals, delete, the designer hook and the
// export to an .xls file.
#include "ReportFixtures.h"
#include "common/PdfPages.h"
#include "common/TestDb.h"
#include "forms/LibreOfficeCsv.h"

#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/TestSupport.h"
#include "forms/QueryDataSet.h"
#include "forms/SelectReportForm.h"
#include "report/BuiltInTemplates.h"
#include "report/DesignRequest.h"
#include "report/PreviewForm.h"
#include "report/ReportControl.h"
#include "report/QueryReportDataSet.h"
#include "report/ReportRunTime.h"
#include "report/SelectPrintTableForm.h"

#include <QApplication>
#include <QPainter>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QToolButton>

using namespace Orb;

namespace {

const QString kEmployees = QStringLiteral("EmployeeFormMaster");

using Steps = std::function<void(TSelectPrintTableForm *)>;
using Nested = std::function<int(QDialog *)>;

// Shows the window as a business window does; the steps act on it, and the
// dialogs it opens go to `nested`.
void RunPrintTable(const TPrintTableRequest &request, const Steps &steps,
                   const Nested &nested = {})
{
    // Set only inside the handler, so the QVERIFY below fails the test when ShowPrintTable never
    // reached the print-table window and the steps silently did not run.
    bool ran = false;
    // Each modal dialog shown while the handler lives comes to this lambda, and its int return is
    // used as the dialog's result, as the Rejected returns here and the dialog->result() returns
    // in the tests rely on.
    ScopedDialogHandler handler([&](QDialog *dialog) -> int {
        if (auto *form = qobject_cast<TSelectPrintTableForm *>(dialog)) {
            ran = true;
            steps(form);
            // Rejecting after the steps closes the window as if cancelled, so whatever a test
            // checks afterwards comes from the buttons its steps clicked, not from accepting the
            // window.
            return int(QDialog::Rejected);
        }
        // Dialogs opened from inside the window (preview, file dialogs, the choice form) go to
        // `nested`; with none given they are rejected at once, which keeps tests that open nothing
        // further from waiting on them.
        return nested ? nested(dialog) : int(QDialog::Rejected);
    });
    ShowPrintTable(request, nullptr);
    QVERIFY(ran);
}

// Saves an empty-bodied template row of the group: enough for the list.
void AddTemplates(const QString &group, int count, const QString &type = QStringLiteral("M"))
{
    // The id is "BX26030500" plus i padded to four digits, so i = 1 gives BX260305000001 and i = 2
    // gives BX260305000002, the ids the tests later delete; titles run 报表1, 报表2 and so on.
    for (int i = 1; i <= count; ++i)
        SaveTemplate({group, QStringLiteral("BX26030500%1").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("报表%1").arg(i), type},
                     QByteArray("body"));
}

QString PdfText(const QString &pdf)
{
    // -layout keeps each printed row's columns on one text line, and "-" sends the text to
    // standard output, which comes back as the tool's output.
    return Test::ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
}

} // namespace

// init builds a fresh database, query and data sets before every test function and cleanup tears
// them down, so templates added or deleted by one test never reach the next.
class TestSelectPrintTableForm : public QObject {
    Q_OBJECT
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    // Records every message and question the window raises, and supplies the answers to questions
    // from `answers` in order or from `defaultAnswer`.
    std::unique_ptr<RecordingMessageSink> m_sink;
    // Owned here through a raw pointer; deleted in cleanup only after the two data sets built from
    // it are reset.
    TOrbQuery *m_query = nullptr;
    std::unique_ptr<TQueryReportDataSet> m_rows;
    std::unique_ptr<TQueryDataSet> m_exportRows;

    // The employee window's request.
    TPrintTableRequest employees(const QString &group = kEmployees) const
    {
        // MasterFields holds two entries, the count checked as PrintFields in addLimitAndDesigner;
        // kind "M" maps to m_rows, and the export reads its own TQueryDataSet over the same query.
        TPrintTableRequest r;
        r.Caption = QStringLiteral("设置员工资料报表(报表模板)");
        r.GroupKey = group;
        r.MasterFields = {{"EMPLOYEE_ID", "员工编号", "M", true, true},
                          {"EMPLOYEE_NAME", "员工姓名", "M", true, true}};
        r.DataSetPaths = {QStringLiteral("M,EmployeeForm.Query")};
        r.DataSets = {{QStringLiteral("M"), m_rows.get()}};
        r.DefaultDataSet = m_rows.get();
        r.ExcelEnabled = true;
        r.ExcelDataSet = m_exportRows.get();
        r.ExcelName = QStringLiteral("员工资料");
        r.ExcelFields = {{"EMPLOYEE_ID", "员工编号"}, {"EMPLOYEE_NAME", "员工姓名"}};
        return r;
    }

private slots:
    void initTestCase()
    {
        // A fixed clock keeps anything stamped with the current time identical from run to run.
        SetFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)));
    }

    void init()
    {
        // A SQLite database per test function, which is what lets the template ids and counts
        // below be exact.
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        // These globals reach the printed header and the design request: the company title is
        // expected in the PDF text and as CompanyName.
        CompanyTitle = QStringLiteral("天和商贸有限公司");
        LogonUserName = QStringLiteral("管理员");
        WorkDate = QStringLiteral("2026-03-05");
        // Gives each group in builtInTemplatesNameRealColumns one template; with kEmployees the
        // list therefore shows exactly one title, and the missing-body test removes one of these
        // bodies by id.
        InstallBuiltInTemplates();
        const QStringList names{"张三", "李四", "王五"};
        // Inserts records E1 to E3 with ids 001 to 003 ('00%1' with i + 1); QuotedStr quotes the
        // name, so the ORDER BY below yields 张三, 李四, 王五 in that order.
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO ORB_EMPLOYEE_TABLE(COMPANY_ID,"
                                           "EMPLOYEE_RECORD_ID,EMPLOYEE_ID,EMPLOYEE_NAME,"
                                           "EMPLOYEE_TEXT_NOTE) VALUES('G001','E%1','00%1',%2,"
                                           "'备注%1')")
                                .arg(i + 1)
                                .arg(QuotedStr(names[i]))));
        m_query = new TOrbQuery;
        m_query->setTableName(QStringLiteral("ORB_EMPLOYEE_TABLE"));
        m_query->SQL += QStringLiteral(" ORDER BY EMPLOYEE_ID");
        m_query->OpenQuery();
        // Places the current row on the first record; builtInTemplatesPrintRows checks RecNo is
        // still 1 after printing, so a report run must not leave the cursor elsewhere.
        m_query->MoveTo(1);
        m_rows = std::make_unique<TQueryReportDataSet>(m_query);
        m_exportRows = std::make_unique<TQueryDataSet>(m_query);
        m_sink = std::make_unique<RecordingMessageSink>();
    }

    void cleanup()
    {
        // Cleared so that a hook capturing a finished test's locals is never called by a later
        // test.
        ReportDesignerHook() = {};
        m_sink.reset();
        m_exportRows.reset();
        m_rows.reset();
        delete m_query;
        m_db.reset();
    }

    // The built-in templates of a new installation print the rows: the
    // employee list from the employee query, the journal list from journal
    // rows; the query's current row stays where the user left it.
    void builtInTemplatesPrintRows_data()
    {
        // `journal` swaps in an in-memory journal data set and group; `expected` lists lines that
        // must each appear in the PDF text.
        QTest::addColumn<bool>("journal");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("employee list")
            << false
            << QStringList{"员工资料", "天和商贸有限公司", "序号 员工编号 员工姓名 备注",
                           "1 001 张三 备注1", "2 002 李四 备注2", "3 003 王五 备注3"};
        QTest::newRow("journal list")
            << true
            << QStringList{"资金借贷记录报表", "借贷日期 记录编号 资金账号 摘要 借入金额 贷出金额",
                           "1 2026-03-01 M001 现金 备用金 1,234.56 0.00 已审核",
                           "2 2026-03-02 M002 银行 货款 0.00 99,000.10 未审核",
                           "合计 1,234.56 99,000.10"};
    }

    // Previews the one built-in template of the group, writes the previewed pages to a PDF and
    // reads them back through pdftotext.
    void builtInTemplatesPrintRows()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(bool, journal);
        QFETCH(QStringList, expected);
        TPrintTableRequest request = employees();
        std::unique_ptr<TMemoryDataSet> entries;
        if (journal) {
            using F = TMemoryDataSet::Field;
            // The two amount columns are FieldKind::Number, which the expected lines show
            // formatted as 1,234.56 and 99,000.10; the total line sums 1234.56 + 0.0 and 0.0 +
            // 99000.10.
            entries = std::make_unique<TMemoryDataSet>(
                QList<F>{{"MONEY_DATE"}, {"MONEY_ID"}, {"MONEY_ACCOUNT_NAME"},
                         {"MONEY_TEXT_FIELD1"}, {"MONEY_INTO_NUMBER", FieldKind::Number},
                         {"MONEY_OUT_NUMBER", FieldKind::Number}, {"STATUS"}},
                QList<QVariantList>{
                    {"2026-03-01", "M001", "现金", "备用金", 1234.56, 0.0, "已审核"},
                    {"2026-03-02", "M002", "银行", "货款", 0.0, 99000.10, "未审核"}});
            request.GroupKey = QStringLiteral("MoneyIntoOutForm");
            // The same rows serve kinds "M" and "D", so a template with both master and detail
            // bands reads them from one set.
            request.DataSets = {{"M", entries.get()}, {"D", entries.get()}};
            request.DefaultDataSet = entries.get();
        }
        const QString pdf = m_db->dir() + QStringLiteral("/preview.pdf");
        TSelectPrintTableForm *shown = nullptr;
        RunPrintTable(
            request,
            [&](TSelectPrintTableForm *form) {
                shown = form;
                // One listed title, checked at open, so preview runs without the user choosing.
                QCOMPARE(form->ListedTitles().size(), 1);
                QVERIFY(form->Titles.first()->isChecked());
                form->Button_Pre->click();
            },
            [&](QDialog *dialog) {
                // The PDF is written while the preview dialog is open, so it holds exactly the
                // pages the preview laid out.
                if (qobject_cast<TPreviewForm *>(dialog))
                    shown->ReportRunTime1->WritePdf(pdf);
                return int(QDialog::Rejected);
            });
        // No message at all means no refusal or error was raised on the way.
        QCOMPARE(m_sink->texts(), QStringList());
        const QString text = PdfText(pdf);
        QStringList lines;
        // simplified() collapses the padding -layout adds; the joined form lets an expected run
        // still match when it spans more than one text line.
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines << line.simplified();
        for (const QString &line : expected)
            QVERIFY2(lines.contains(line) || lines.join(' ').contains(line),
                     qPrintable(line + "\n" + text));
        QCOMPARE(m_query->RecNo(), 1);
    }

    // Without a printer a report still leaves as a PDF: 打印 says so and
    // offers it, 输出PDF asks for the file at once, and the preview's 输出PDF
    // writes the pages shown. The file is named after the template, written
    // whole, read back by pdftotext, and the offer to open it is answered no.
    void pdfWithoutPrinter_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("questions");
        // %1 is filled at the end with the full path of the written file.
        const QString saved = "PDF文件已保存到：%1\n是否现在打开？ ?";   // questions end " ?"
        QTest::newRow("打印") << "print" << QStringList{"未安装打印机，是否输出PDF文件？ ?", saved};
        QTest::newRow("输出PDF") << "pdf" << QStringList{saved};
        QTest::newRow("预览 输出PDF") << "preview" << QStringList{saved};
    }

    void pdfWithoutPrinter()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, questions);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // With a printer present the 打印 path prints instead of asking, so its expected questions
        // would not appear.
        if (path == "print" && !QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed here");
        // Typed without the extension, with a dot of its own: the file still
        // gets ".pdf".
        const QString typed = m_db->dir() + QStringLiteral("/out/员工资料 2026.03");
        // ".pdf" is still appended although "2026.03" ends in what looks like an extension.
        const QString pdf = typed + ".pdf";
        QVERIFY(QDir().mkpath(m_db->dir() + "/out"));
        // Answers are used in order: for 打印, yes to writing a PDF, then no to opening it; the
        // other paths ask only the open question, answered no.
        m_sink->answers = path == "print" ? QList<bool>{true, false} : QList<bool>{false};
        QString suggested;
        const auto saveDialog = [&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            // Only the save dialog with this object name is handled here; every other dialog falls
            // through to the lambda below.
            if (!files || files->objectName() != "SavePdfDialog")
                return false;
            // Records the proposed name before anything is typed: section('/', -1) keeps the last
            // path part, expected to be 员工资料.pdf on every path.
            suggested = files->selectedFiles().value(0).section('/', -1);
            files->setDirectory(m_db->dir() + "/out");
            files->selectFile(typed);
            // Clicking Save in the dialog's own button box works only when the file dialog is
            // built from Qt widgets.
            files->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Save)
                ->click();
            return true;
        };
        RunPrintTable(
            employees(),
            [&](TSelectPrintTableForm *form) {
                QPushButton *button = path == "print" ? form->Button_Print
                                      : path == "pdf" ? form->Button_Pdf
                                                      : form->Button_Pre;
                button->click();
            },
            [&](QDialog *dialog) -> int {
                // Passing the save dialog's own result on lets the Save click count as accepted.
                if (saveDialog(dialog))
                    return dialog->result();
                if (auto *preview = qobject_cast<TPreviewForm *>(dialog))
                    preview->findChild<QToolButton *>("PdfButton")->click();
                return int(QDialog::Rejected);
            });
        QCOMPARE(suggested, QStringLiteral("员工资料.pdf"));
        questions.last() = questions.last().arg(pdf);
        QCOMPARE(m_sink->texts(), questions);
        const QString text = PdfText(pdf);
        for (const char *name : {"张三", "李四", "王五"})
            QVERIFY2(text.contains(QString::fromUtf8(name)), qPrintable(text));
    }

    // Every field a built-in template prints is a column its window's list
    // reads (a misspelt one would print blank cells).
    void builtInTemplatesNameRealColumns()
    {
        // Maps each built-in template's index to the table its window's list reads; the size check
        // below means every built-in template has exactly one entry.
        const QHash<QString, QString> tables{
            {"MoneyIntoOutForm", "ORB_INTO_OUT_MONEY_TABLE"},
            {"IntoOutMoneyAccountForm1", "ORB_MONEY_DAY_TABLE"},
            {"IntoOutMoneyAccountForm2", "ORB_MONEY_MONTH_TABLE"},
            {"MoneyIntoOutQueryForm", "ORB_INTO_OUT_MONEY_SUM_TABLE"},
            {"EmployeeFormMaster", "ORB_EMPLOYEE_TABLE"}};
        // Looked up or joined by the windows' lists.
        const QStringList joined{"MONEY_ACCOUNT_NAME", "MONEY_TYPE_NAME"};
        const QList<BuiltInTemplate> templates = BuiltInTemplates();
        QCOMPARE(templates.size(), tables.size());
        for (const BuiltInTemplate &t : templates) {
            const TableDef *table = FindTable(tables.value(t.row.index));
            QVERIFY2(table, qPrintable(t.row.index));
            TReportDocument doc;
            QCOMPARE(LoadReportStream(doc, t.body), StreamResult::Ok);
            int fields = 0;
            for (const TReportLine *line : doc.lines)
                for (const TReportCell *cell : line->cells) {
                    // Only cells whose text starts "#D." name data fields; mid(3) turns
                    // "#D.EMPLOYEE_NAME" into EMPLOYEE_NAME.
                    if (!cell->text.startsWith("#D."))
                        continue;
                    const QString name = cell->text.mid(3);
                    QVERIFY2(table->column(name) || joined.contains(name),
                             qPrintable(t.row.index + ": " + name));
                    ++fields;
                }
            // Requires at least three fields, so a template whose cells lack the "#D." form cannot
            // pass the loop without being checked.
            QVERIFY(fields >= 3);
        }
    }

    // The list shows the first 8 titles of the group; the add is refused
    // while the group holds 8, with the message naming the same limit; below
    // it the designer opens for a new template, and the list is read again.
    void addLimitAndDesigner()
    {
        // Nine templates, one more than the list shows, so the ninth is in the group but not
        // listed.
        AddTemplates(QStringLiteral("G"), 9);
        QList<TDesignRequest> designed;
        // Stands in for the designer: it records each request and saves a new template, so the
        // re-read list has a title it did not hold before.
        ReportDesignerHook() = [&](const TDesignRequest &design, QWidget *) {
            designed << design;
            SaveTemplate({design.GroupKey, NewTemplateId(), "新报表", design.Kind}, "x");
        };
        RunPrintTable(employees("G"), [&](TSelectPrintTableForm *form) {
            QCOMPARE(form->ListedTitles(), (QStringList{"报表1", "报表2", "报表3", "报表4",
                                                        "报表5", "报表6", "报表7", "报表8"}));
            form->button_Add->click();
            QCOMPARE(m_sink->texts(), QStringList{"不能超过8个报表"});
            QVERIFY(designed.isEmpty());

            // Nine minus one still leaves 8 in the group, so the second add is refused with the
            // same text.
            DeleteTemplate(QStringLiteral("BX260305000001"));
            form->button_Add->click();
            QCOMPARE(m_sink->texts().size(), 2);
            QCOMPARE(m_sink->last(), QString("不能超过8个报表"));

            // Now 7 remain (报表3 to 报表9), so the designer opens; its new template makes 8 again,
            // with 新报表 listed last.
            DeleteTemplate(QStringLiteral("BX260305000002"));
            form->button_Add->click();
            QCOMPARE(designed.size(), 1);
            QCOMPARE(form->ListedTitles().size(), 8);
            QCOMPARE(form->ListedTitles().last(), QString("新报表"));
        });
        const TDesignRequest &d = designed.first();
        QCOMPARE(d.GroupKey, QString("G"));
        QCOMPARE(d.Kind, QString("M"));
        // An add carries no PrintId; its PrintFields are the request's two MasterFields.
        QVERIFY(d.PrintId.isEmpty());
        QCOMPARE(d.PrintFields.size(), 2);
        QCOMPARE(d.DataSetPaths, QStringList{"M,EmployeeForm.Query"});
        QCOMPARE(d.CompanyName, QString("天和商贸有限公司"));
        QCOMPARE(d.DefaultDataSet, m_rows.get());
    }

    // Change opens the designer on the chosen template, with its kind, even
    // where two templates of the group carry the same title.
    void changeOpensTheChosenTemplate()
    {
        // Two "MD" templates renamed to one title below, so only their position tells them apart.
        AddTemplates(QStringLiteral("G"), 2, QStringLiteral("MD"));
        QVERIFY(ExecSql("UPDATE SYS_PRINT_NAME_TABLE SET PRINT_NAME = '同名'"));
        TDesignRequest seen;
        ReportDesignerHook() = [&](const TDesignRequest &d, QWidget *) { seen = d; };
        RunPrintTable(employees("G"), [&](TSelectPrintTableForm *form) {
            // Choosing the second radio must yield id ...000002, showing the template is picked by
            // row and not by title.
            form->Titles[1]->setChecked(true);
            form->button_Edit->click();
        });
        QCOMPARE(seen.PrintId, QString("BX260305000002"));
        QCOMPARE(seen.Kind, QString("MD"));
        // A change passes no DefaultDataSet, unlike the add checked in addLimitAndDesigner.
        QCOMPARE(seen.DefaultDataSet, nullptr);
    }

    void missingBodyNamesWhereItLooked()
    {
        // Removes one built-in template's body while its list row stays; the expected message
        // joins the data directory, the id and the not-found text.
        QVERIFY(ExecSql("DELETE FROM SYS_PRINT_BODY_TABLE WHERE PRINT_ID = '200700000010'"));
        RunPrintTable(employees(), [&](TSelectPrintTableForm *form) {
            form->Button_Pre->click();
        });
        QCOMPARE(m_sink->texts(),
                 QStringList{"报表模板文件:" + m_db->link().dataDir
                             + "/200700000010\n没有找到报表模板文件"});
    }

    // The tick is stored as it is clicked, starts the next window, and
    // becomes the run-time's AddSpace.
    void fillThePageRemembered()
    {
        // The first click turns the setting on at once, before the window closes.
        RunPrintTable(employees(), [&](TSelectPrintTableForm *form) {
            QVERIFY(!form->CheckBox1->isChecked());
            form->CheckBox1->click();
        });
        QCOMPARE(ReadSetting("整页打印"), QString("是"));
        bool addSpace = false;
        TSelectPrintTableForm *shown = nullptr;
        RunPrintTable(
            employees(),
            [&](TSelectPrintTableForm *form) {
                shown = form;
                QVERIFY(form->CheckBox1->isChecked());
                form->Button_Pre->click();
                // Unticking after the preview stores "否", while the preview already ran with the
                // tick on.
                form->CheckBox1->click();
            },
            [&](QDialog *) {
                // Read while the preview is open, from the run-time belonging to the window that
                // ran it.
                addSpace = shown->ReportRunTime1->AddSpace;
                return int(QDialog::Rejected);
            });
        QVERIFY(addSpace);
        QCOMPARE(ReadSetting("整页打印"), QString("否"));
    }

    // A window with a chart offers "打印图表": ticked, the chart is a page
    // after the listing under its title, the company and the date, in the
    // preview and on paper; the tick is kept for the next time.
    void chartPrintedWhenTicked()
    {
        if (!OrbTest::HasPdfTools())
            QSKIP("pdftotext, pdfinfo or pdftoppm is not installed");
        RunPrintTable(employees(), [&](TSelectPrintTableForm *form) {
            // Without a Chart function the chart box stays hidden.
            QVERIFY(form->CheckBox_Chart->isHidden());
        });
        TPrintTableRequest request = employees();
        request.ChartTitle = QStringLiteral("员工人数图");
        // A red block over the middle half of the area.
        request.Chart = [](QPainter &painter, const QRectF &area) {
            painter.fillRect(area.adjusted(area.width() / 4, area.height() / 4,
                                           -area.width() / 4, -area.height() / 4),
                             Qt::red);
        };
        // Tests only the centre pixel; the block covers the middle half of the area, so the centre
        // is red only on a chart page.
        const auto red = [](const QImage &image) {
            const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
            return c.red() > 200 && c.green() < 60 && c.blue() < 60;
        };
        for (const bool tick : {false, true}) {
            // arg(bool) gives chart0.pdf and chart1.pdf, one file per pass.
            const QString pdf = m_db->dir() + QStringLiteral("/chart%1.pdf").arg(tick);
            QString status;
            QImage shownPicture;
            TSelectPrintTableForm *shown = nullptr;
            RunPrintTable(
                request,
                [&](TSelectPrintTableForm *form) {
                    shown = form;
                    QVERIFY(!form->CheckBox_Chart->isHidden());
                    QVERIFY(!form->CheckBox_Chart->isChecked());
                    if (tick)
                        form->CheckBox_Chart->click();
                    form->Button_Pre->click();
                },
                [&](QDialog *dialog) {
                    if (auto *preview = qobject_cast<TPreviewForm *>(dialog)) {
                        // Moves to the last page, so the status reads 第2／2页 when the chart page
                        // follows the listing and 第1／1页 otherwise.
                        QTest::keyClick(preview, Qt::Key_End);   // the last page
                        status = preview->statusText();
                        const TReportDocument &page = preview->control()->document();
                        shownPicture = page.lines.last()->cells.first()->image();
                        shown->ReportRunTime1->WritePdf(pdf);
                    }
                    return int(QDialog::Rejected);
                });
            QCOMPARE(m_sink->texts(), QStringList());
            QCOMPARE(status, tick ? QStringLiteral("第2／2页") : QStringLiteral("第1／1页"));
            QCOMPARE(OrbTest::PdfPageCount(pdf), tick ? 2 : 1);
            // Page 1 is the listing and never shows red at its centre.
            QCOMPARE(red(OrbTest::PdfPageImage(pdf, 1)), false);
            if (!tick)
                continue;
            QVERIFY(red(shownPicture));
            QVERIFY(red(OrbTest::PdfPageImage(pdf, 2)));
            // The chart page's text is exactly the chart title, the company and the date, nothing
            // more.
            const QStringList words = OrbTest::PdfText(pdf, 2).simplified().split(' ');
            QCOMPARE(words, (QStringList{"员工人数图", "天和商贸有限公司", "2026-03-05"}));
            QCOMPARE(ReadSetting("打印图表"), QString("是"));
        }
        // Remembered: the next window starts ticked.
        RunPrintTable(request, [&](TSelectPrintTableForm *form) {
            QVERIFY(form->CheckBox_Chart->isChecked());
        });
    }

    // What each command refuses, and with which text.
    void refusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        const QString noPrinter = QStringLiteral("未安装打印机，是否输出PDF文件？ ?");
        QTest::newRow("print, no rows") << "empty" << "Button_Print"
                                        << "没有报表模板记录,不能打印报表";
        QTest::newRow("preview, no rows") << "empty" << "Button_Pre"
                                          << "没有报表模板记录,不能预览报表";
        QTest::newRow("change, no rows") << "empty" << "button_Edit"
                                         << "没有报表模板记录,不能修改报表模板";
        QTest::newRow("delete, no rows") << "empty" << "Button_Delete"
                                         << "没有报表模板记录,不能删除报表模板";
        QTest::newRow("print, deleted") << "deleted" << "Button_Print"
                                        << "没有找到报表模板,不能打印报表";
        QTest::newRow("preview, deleted") << "deleted" << "Button_Pre"
                                          << "没有找到报表模板,不能预览报表";
        QTest::newRow("change, deleted") << "deleted" << "button_Edit"
                                         << "没有找到报表模板,不能修改报表模板";
        QTest::newRow("delete, deleted") << "deleted" << "Button_Delete"
                                         << "没有找到报表模板,不能删除报表模板";
        QTest::newRow("unknown kind") << "kind" << "Button_Pre" << "没有打印字段列表";
        QTest::newRow("no designer") << "builtin" << "button_Edit" << kNoDesignerMessage;
        QTest::newRow("no group") << "nogroup" << "button_Add" << "没有GPRINT_INDEX";
        QTest::newRow("no printer, no PDF") << "builtin" << "Button_Print" << noPrinter;
        QTest::newRow("PDF, no rows") << "empty" << "Button_Pdf" << "没有报表模板记录,不能输出PDF";
        QTest::newRow("PDF, deleted") << "deleted" << "Button_Pdf" << "没有找到报表模板,不能输出PDF";
    }

    // Each row raises exactly one message, compared whole against the expected text.
    void refusals()
    {
        QFETCH(QString, situation);
        QFETCH(QString, button);
        QFETCH(QString, message);
        // With a printer present the print command does not ask about a PDF, so that row cannot
        // occur here.
        if (message.startsWith(QStringLiteral("未安装打印机")) && !QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed here");
        // Declines the PDF offer, so the no-printer question is the only text recorded.
        m_sink->defaultAnswer = false;   // no PDF instead
        // "builtin" uses the employees group with its built-in template; the other situations use
        // the empty group "G".
        TPrintTableRequest request = employees(situation == "builtin" ? kEmployees : "G");
        if (situation == "nogroup")
            request.GroupKey.clear();
        if (situation == "deleted" || situation == "kind")
            AddTemplates(QStringLiteral("G"), 1, situation == "kind" ? "X" : "M");
        RunPrintTable(request, [&](TSelectPrintTableForm *form) {
            // Deleted after the list was read, so the window still shows the row and the refusal
            // is the not-found text rather than the no-rows one.
            if (situation == "deleted")   // by another workstation, after the listing
                DeleteTemplate(QStringLiteral("BX260305000001"));
            // Clears anything raised while opening, so only the clicked button's message is
            // compared.
            m_sink->clear();
            form->findChild<QPushButton *>(button)->click();
        });
        QCOMPARE(m_sink->texts(), QStringList{message});
    }

    // Delete asks, then removes the row and its body and lists the rest.
    void deleteAsksAndRemoves()
    {
        AddTemplates(QStringLiteral("G"), 2);
        // The first confirmation is answered no and the list stays as it was; the second is
        // answered yes.
        m_sink->answers = {false, true};
        RunPrintTable(employees("G"), [&](TSelectPrintTableForm *form) {
            form->Button_Delete->click();
            QCOMPARE(form->ListedTitles(), (QStringList{"报表1", "报表2"}));
            form->Button_Delete->click();
            QCOMPARE(form->ListedTitles(), QStringList{"报表2"});
            // After the removal the remaining first title is checked.
            QVERIFY(form->Titles.first()->isChecked());
        });
        QCOMPARE(m_sink->texts(), (QStringList{"请确认是否删除 ?", "请确认是否删除 ?"}));
        // The body row goes along with the list row.
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_PRINT_BODY_TABLE "
                              "WHERE PRINT_ID = 'BX260305000001'"),
                 0.0);
    }

    // "导出成Excel文件" writes the rows with a running number to the chosen
    // .xls file, whose name gets the extension when typed without it; without
    // the export the button is not there.
    void exportToXlsFile()
    {
        if (SpreadsheetTest::Office().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed on this machine");
        const QString typed = m_db->dir() + QStringLiteral("/员工资料 2026.03");
        // The appended extension is upper-case ".XLS", even though the typed name already holds a
        // dot.
        const QString file = typed + ".XLS";
        QStringList choices;
        RunPrintTable(
            employees(),
            [&](TSelectPrintTableForm *form) {
                QVERIFY(form->Button_Excel->isVisibleTo(form));
                form->Button_Excel->click();
            },
            [&](QDialog *dialog) -> int {
                // The choice form comes first; RadioButton1 chooses writing a file, and the result
                // passes through.
                if (auto *choice = qobject_cast<TSelectReportForm *>(dialog)) {
                    choices << choice->windowTitle() << choice->RadioButton1->text()
                            << choice->RadioButton2->text();
                    choice->RadioButton1->setChecked(true);
                    choice->Button_ok->click();
                    return choice->result();
                }
                // Any other dialog here is taken to be the save dialog.
                auto *files = qobject_cast<QFileDialog *>(dialog);
                files->selectFile(typed);
                files->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                    ->button(QDialogButtonBox::Save)
                    ->click();
                return files->result();
            });
        QCOMPARE(choices, (QStringList{"操作选择", "导出成Excel文件", "导出到Excel中"}));
        QString error;
        // Reads the .xls back through LibreOffice as CSV lines, with any conversion failure
        // returned in `error`.
        const QStringList lines = SpreadsheetTest::CsvLines(file, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The running number leads each row unquoted, while the ids stay quoted text, so 001 keeps
        // its zeros.
        QVERIFY2(lines.contains("1,\"001\",\"张三\"") && lines.contains("3,\"003\",\"王五\""),
                 qPrintable(lines.join('\n')));

        TPrintTableRequest without = employees();
        without.ExcelEnabled = false;
        // With ExcelEnabled off the button is not visible inside the window.
        RunPrintTable(without, [&](TSelectPrintTableForm *form) {
            QVERIFY(!form->Button_Excel->isVisibleTo(form));
        });
    }

    // A look at the window as a user sees it (ORB_SCREENSHOT_DIR).
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("ORB_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORB_SCREENSHOT_DIR is not set");
        AddTemplates(kEmployees, 2);
        RunPrintTable(employees(), [&](TSelectPrintTableForm *form) {
            // The short wait lets the window lay out and paint before it is grabbed.
            QTest::qWait(50);
            form->grab().save(dir + QStringLiteral("/print-table.png"));
        });
    }
};

// Provides main with a QApplication; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestSelectPrintTableForm)
#include "tst_SelectPrintTableForm.moc"
