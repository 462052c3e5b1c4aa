/*
 * Exercises TReportRunTime end to end. Each test saves a Test::Template, registers memory data
 * sets under "d" and "M", builds pages, and compares every page as "|"-joined cell texts through
 * PageLines. The cases cover number formats, paging, page and grand sums with their error
 * messages, placeholder resolution, merged header cells, SetData commands, preview, pictures, the
 * SQL query adapter and PDF output. Messages are caught by RecordingMessageSink, and the PDF
 * checks run only where pdfinfo or pdftotext are installed.
 */
#include "ReportFixtures.h"

#include "data/FloatFormat.h"
#include "report/PreviewForm.h"
#include "report/ReportDataSet.h"
#include "report/ReportRunTime.h"
#include "report/ReportStream.h"

#include "data/CapitalAmount.h"
#include "ui/DialogRunner.h"
#include "data/RunTime.h"
#include "data/TestSupport.h"

#include <QBuffer>
#include <QPrinterInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Orb;
using Orb::Test::kLine;
using Orb::Test::PageLines;
using Orb::Test::Template;

namespace {

// One row per amount: SUMMARY "摘要n" counting from 1, AMOUNT, and DOUBLE as twice the amount.
TMemoryDataSet *Amounts(const QList<double> &amounts, QObject *parent)
{
    QList<QVariantList> rows;
    for (int i = 0; i < amounts.size(); ++i)
        rows.append({QStringLiteral("摘要%1").arg(i + 1), amounts[i], amounts[i] * 2});
    return new TMemoryDataSet({{QStringLiteral("SUMMARY"), FieldKind::Text},
                               {QStringLiteral("AMOUNT"), FieldKind::Number},
                               {QStringLiteral("DOUBLE"), FieldKind::Number}},
                              rows, parent);
}

// The first three fields come from detail data set "D" and TITLE from master "M". Placeholders
// such as [金额] resolve through these captions.
TPrintFieldsArray Fields()
{
    return {{QStringLiteral("SUMMARY"), QStringLiteral("摘要"), QStringLiteral("D"), false, true},
            {QStringLiteral("AMOUNT"), QStringLiteral("金额"), QStringLiteral("D"), false, true},
            {QStringLiteral("DOUBLE"), QStringLiteral("双倍"), QStringLiteral("D"), false, true},
            {QStringLiteral("TITLE"), QStringLiteral("标题"), QStringLiteral("M"), true, false}};
}

} // namespace

class TestReportRunTime : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QObject m_owner;
    // One master is shared by every test, with the single title row "现金日记账".
    TMemoryDataSet *m_master = nullptr;

    // A run-time over the template and the amounts, master title "现金日记账".
    std::unique_ptr<TReportRunTime> runTime(const Template &t, const QList<double> &amounts,
                                            bool addSpace = false)
    {
        auto rt = std::make_unique<TReportRunTime>(&m_owner);
        rt->SetPrintFields(Fields());
        // The template file is named after the run-time's address, so run-times alive at the same
        // time write distinct files.
        const QString file = m_dir.filePath(QString::number(quintptr(rt.get())));
        [&] { QVERIFY(rt->SetReportFile(t.save(file))); }();
        // Registered as "d" while Fields names "D". The expected outputs show the data set names
        // match regardless of case.
        rt->RegisterDataSet(QStringLiteral("d"), Amounts(amounts, &m_owner));
        rt->RegisterDataSet(QStringLiteral("M"), m_master);
        rt->SetVariable(QStringLiteral("单位名称"), QStringLiteral("天和公司"));
        rt->AddSpace = addSpace;
        return rt;
    }

private slots:
    void initTestCase()
    {
        m_master = new TMemoryDataSet({{QStringLiteral("TITLE"), FieldKind::Text}},
                                      {{QStringLiteral("现金日记账")}}, &m_owner);
        // The fixed clock feeds the <Date>, <Time> and <DateTime> placeholders in
        // pageNumbersOnPageTwoOfFive.
        SetFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)));
    }

    void floatFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Grouping uses commas every three digits. The "half up" row rounds 2.25 to 2.3, and the
        // negative sign stays in front of grouped digits.
        QTest::newRow("grouped") << "#,##0.00" << 1234567.891 << "1,234,567.89";
        QTest::newRow("half up") << "0.0" << 2.25 << "2.3";
        QTest::newRow("negative") << "#,##0.00" << -1234.5 << "-1,234.50";
        // A format with a second section uses it for negative values, dropping the sign. A third
        // section is used for zero, even when the second is empty.
        QTest::newRow("negative section") << "0.00;(0.00)" << -5.0 << "(5.00)";
        QTest::newRow("zero section") << "0.00;;零" << 0.0 << QStringLiteral("零");
        QTest::newRow("literals") << QStringLiteral("￥#,##0.00元") << 1234.5
                                  << QStringLiteral("￥1,234.50元");
        QTest::newRow("quoted") << "0.0\" 元\"" << 3.0 << QStringLiteral("3.0 元");
        // "#" digits are optional, so 0.5 loses its leading zero. "0" digits pad, so 7 becomes
        // 007.
        QTest::newRow("optional") << "#.##" << 0.5 << ".5";
        QTest::newRow("padded") << "000" << 7.0 << "007";
        // An empty format gives the shortest general text, with no ".0" on whole numbers.
        QTest::newRow("general") << "" << 30.5 << "30.5";
        QTest::newRow("general int") << "" << 1000.0 << "1000";
        // 1.005 cannot be held exactly as a double, yet it rounds to 1.01. As the row name says,
        // rounding starts from the value's shortest decimal digits.
        QTest::newRow("shortest digits decide") << "0.00" << 1.005 << "1.01";
        QTest::newRow("largest amount") << "#,##0.00" << 999999999999.99
                                        << "999,999,999,999.99";
    }
    void floatFormats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatFloat(format, value), text);
    }

    void noRecords()
    {
        RecordingMessageSink sink;
        auto rt = runTime(Template(), {});
        // With no detail rows, BuildPages fails, shows the "no data records" message and leaves no
        // pages.
        QVERIFY(!rt->BuildPages());
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("没有数据记录")});
        QVERIFY(rt->PageCount() == 0);
        QCOMPARE(rt->PageCount(), 0);
    }

    void exactlyOnePage()
    {
        RecordingMessageSink sink;
        // The default template fits these three rows beside both the page sum and the grand total:
        // 10 + 20.5 + 4 = 34.5.
        auto rt = runTime(Template(), {10, 20.5, 4});
        QVERIFY(rt->BuildPages());
        QCOMPARE(rt->PageCount(), 1);
        QCOMPARE(PageLines(rt->Page(1)),
                 (QStringList{QStringLiteral("天和公司|现金日记账|第 1/1 页"),
                              QStringLiteral("1|摘要1|10"), QStringLiteral("2|摘要2|20.5"),
                              QStringLiteral("3|摘要3|4"), QStringLiteral("本页合计||34.5"),
                              QStringLiteral("总计||34.5")}));
        QVERIFY(sink.entries.isEmpty());
    }

    void oneRowMoreGoesToTheNextPage()
    {
        // Page 1 keeps three rows with only the page sum. Row 4 goes to page 2 with its page sum 1
        // and the grand total 35.5 = 34.5 + 1.
        auto rt = runTime(Template(), {10, 20.5, 4, 1});
        QVERIFY(rt->BuildPages());
        QCOMPARE(rt->PageCount(), 2);
        QCOMPARE(PageLines(rt->Page(1)),
                 (QStringList{QStringLiteral("天和公司|现金日记账|第 1/2 页"),
                              QStringLiteral("1|摘要1|10"), QStringLiteral("2|摘要2|20.5"),
                              QStringLiteral("3|摘要3|4"), QStringLiteral("本页合计||34.5")}));
        QCOMPARE(PageLines(rt->Page(2)),
                 (QStringList{QStringLiteral("天和公司|现金日记账|第 2/2 页"),
                              QStringLiteral("4|摘要4|1"), QStringLiteral("本页合计||1"),
                              QStringLiteral("总计||35.5")}));
    }

    void pageNumbersOnPageTwoOfFive()
    {
        Template t;
        // Three page-number forms: "<PageNum/>" gives "第 n/total 页", "<PageNum->" gives "第 total-n
        // 页", and lowercase "<pagenum>" gives "第 n 页". Placeholder names therefore match
        // regardless of case.
        t.header = {QStringLiteral("<PageNum/>"), QStringLiteral("<PageNum->"),
                    QStringLiteral("<pagenum>")};
        // Two rows per page over nine amounts gives pages of 2, 2, 2, 2 and 1 rows.
        t.rows = 2;
        t.footer = {{QStringLiteral("<Date>"), QStringLiteral("<Time>"),
                     QStringLiteral("<DateTime>")}};
        auto rt = runTime(t, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        QVERIFY(rt->BuildPages());
        QCOMPARE(rt->PageCount(), 5);
        const QStringList page2 = PageLines(rt->Page(2));
        QCOMPARE(page2.first(), QStringLiteral("第 2/5 页|第 5-2 页|第 2 页"));
        QCOMPARE(page2.mid(1, 2), (QStringList{QStringLiteral("3|摘要3|3"),
                                               QStringLiteral("4|摘要4|4")}));
        QCOMPARE(page2.last(), QStringLiteral("2026-03-05|09:07:30|2026-03-05 09:07:30"));
        // The last page has row 9 and the date-time footer only: this footer has no sum lines.
        QCOMPARE(PageLines(rt->Page(5)).mid(1),
                 (QStringList{QStringLiteral("9|摘要9|9"),
                              QStringLiteral("2026-03-05|09:07:30|2026-03-05 09:07:30")}));
    }

    void pageSumFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("sum");
        QTest::newRow("general") << QString() << QStringLiteral("30.5");
        QTest::newRow("pattern") << QStringLiteral("#,##0.00") << QStringLiteral("30.50");
        // The capital format prints the sum in words through CapitalAmount.
        QTest::newRow("capital") << QStringLiteral("大写金额") << CapitalAmount("30.5");
    }
    void pageSumFormats()
    {
        QFETCH(QString, format);
        QFETCH(QString, sum);
        Template t;
        t.formats = {QString(), QString(), format};
        // SumPage(3) sums column 3 of the page: 10 + 20.5 = 30.5.
        t.footer = {{QStringLiteral("本页合计"), QString(), QStringLiteral("<SumPage(3)>")}};
        auto rt = runTime(t, {10, 20.5});
        QVERIFY(rt->BuildPages());
        QCOMPARE(PageLines(rt->Page(1)).last(), QStringLiteral("本页合计||") + sum);
        QCOMPARE(CapitalAmount("30.5"), QStringLiteral("叁拾元伍角整"));
    }

    void detailFormats()
    {
        Template t;
        t.formats = {QString(), QString(), QStringLiteral("#,##0.00")};
        // Both functions sum column 3, to 1234.5 − 0.25 = 1234.25. Each result takes the format of
        // the column it is printed in, so Sum(3) in unformatted column 1 stays general.
        t.footer = {{QStringLiteral("<Sum(3)>"), QString(), QStringLiteral("<SumPage(3)>")}};
        auto rt = runTime(t, {1234.5, -0.25});
        QVERIFY(rt->BuildPages());
        QCOMPARE(PageLines(rt->Page(1)).mid(1),
                 (QStringList{QStringLiteral("1|摘要1|1,234.50"), QStringLiteral("2|摘要2|-0.25"),
                              QStringLiteral("1234.25||1,234.25")}));
    }

    // Totals are kept on decimal digits: a thousand of the largest amounts
    // and of cents come out to the cent, where double sums drift.
    void sumsAreExactToTheCent_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("capital");
        // 1000 × 999999999999.99 = 999999999999990 exactly. The capital check is skipped for this
        // row.
        QTest::newRow("largest") << 999999999999.99 << QStringLiteral("999,999,999,999,990.00")
                                 << QString();
        QTest::newRow("cents") << 123456789.01 << QStringLiteral("123,456,789,010.00")
                               << CapitalAmount(QStringLiteral("123456789010"));
    }
    void sumsAreExactToTheCent()
    {
        QFETCH(double, amount);
        QFETCH(QString, total);
        QFETCH(QString, capital);
        Template t;
        t.formats = {QString(), QString(), QStringLiteral("#,##0.00")};
        t.footer = {{QString(), QString(), QStringLiteral("<Sum(3)>")}};
        // With 2000 rows per page, all 1000 rows share page 1, so the grand total is its last
        // line.
        t.rows = 2000;
        auto rt = runTime(t, QList<double>(1000, amount));
        QVERIFY(rt->BuildPages());
        QCOMPARE(PageLines(rt->Page(1)).last(), QStringLiteral("||") + total);
        if (capital.isEmpty())
            return;
        // A second run-time over the same rows prints the total in words instead of the pattern.
        t.formats = {QString(), QString(), QStringLiteral("大写金额")};
        auto inWords = runTime(t, QList<double>(1000, amount));
        QVERIFY(inWords->BuildPages());
        QCOMPARE(PageLines(inWords->Page(1)).last(), QStringLiteral("||") + capital);
    }

    // Sum(2-3) subtracts the running totals of the two columns, page after page.
    void runningSumOfDifference()
    {
        Template t;
        // <序号> prints the running row number, and a caption in brackets prints that field of the
        // current row.
        t.detail = {QStringLiteral("<序号>"), QStringLiteral("[双倍]"), QStringLiteral("[金额]")};
        // Page 1 gives (20 + 41) + (10 + 20.5) = 91.5, and page 2 gives 10 + 5 = 15. The running
        // Sum(2-3) is (20 + 41 + 10) − (10 + 20.5 + 5) = 35.5.
        t.footer = {{QStringLiteral("<SumPage(2+3)>"), QString(), QString()},
                    {QString(), QString(), QStringLiteral("<Sum(2-3)>")}};
        t.rows = 2;
        auto rt = runTime(t, {10, 20.5, 5});
        QVERIFY(rt->BuildPages());
        QCOMPARE(rt->PageCount(), 2);
        // The running-sum line is printed on the last page only.
        QCOMPARE(PageLines(rt->Page(1)).mid(1),
                 (QStringList{QStringLiteral("1|20|10"), QStringLiteral("2|41|20.5"),
                              QStringLiteral("91.5||")}));
        QCOMPARE(PageLines(rt->Page(2)).mid(1),
                 (QStringList{QStringLiteral("3|10|5"), QStringLiteral("15||"),
                              QStringLiteral("||35.5")}));
    }

    void sumMessages_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("message");
        // A zero parameter gets its own message. A non-numeric, unclosed, empty or out-of-range
        // parameter gets the general "error while summing" message, each naming Sumpage() or
        // SumAll().
        QTest::newRow("sumpage 0") << "<SumPage(0)>"
                                   << QStringLiteral("模板中`Sumpage()括号内参数不应为零");
        QTest::newRow("sumpage x") << "<SumPage(3+x)>"
                                   << QStringLiteral("统计时发生错误，请检查`Sumpage()设置是否正确");
        QTest::newRow("sumpage open") << "<SumPage(3>"
                                      << QStringLiteral("统计时发生错误，请检查`Sumpage()设置是否正确");
        QTest::newRow("sum 0") << "<Sum(3-0)>"
                               << QStringLiteral("模板中`SumAll()括号内参数不应为零");
        QTest::newRow("sum empty") << "<Sum()>"
                                   << QStringLiteral("统计时发生错误，请检查`SumAll()设置是否正确");
        QTest::newRow("sum 99") << "<Sum(99)>"
                                << QStringLiteral("统计时发生错误，请检查`SumAll()设置是否正确");
    }
    void sumMessages()
    {
        QFETCH(QString, function);
        QFETCH(QString, message);
        Template t;
        // One row per page over three amounts gives several pages, so the single message proves it
        // is shown once per run.
        t.rows = 1;
        t.footer = {{QString(), QString(), function}};
        RecordingMessageSink sink;
        auto rt = runTime(t, {1, 2, 3});
        QVERIFY(rt->BuildPages());
        QVERIFY(rt->PageCount() >= 2);
        QCOMPARE(sink.texts(), QStringList{message});   // once per run, not per page
        // A failed function prints an empty cell.
        QCOMPARE(PageLines(rt->Page(rt->PageCount())).last(), QStringLiteral("||"));
    }

    void addSpaceFillsTheLastPage()
    {
        Template t;
        // Four rows per page over five amounts leaves page 2 with one data row. AddSpace pads it
        // with three blank rows before the footer.
        t.rows = 4;
        auto rt = runTime(t, {1, 2, 3, 4, 5}, true);
        QVERIFY(rt->BuildPages());
        QCOMPARE(rt->PageCount(), 2);
        QCOMPARE(PageLines(rt->Page(2)),
                 (QStringList{QStringLiteral("天和公司|现金日记账|第 2/2 页"),
                              QStringLiteral("5|摘要5|5"), QStringLiteral("||"),
                              QStringLiteral("||"), QStringLiteral("||"),
                              QStringLiteral("本页合计||5"), QStringLiteral("总计||15")}));
        TReportDocument page;
        QCOMPARE(LoadReportStream(page, rt->Page(2)), StreamResult::Ok);
        // The padding fills the page: the last line ends exactly at the page height less the
        // bottom margin.
        QCOMPARE(page.lines.last()->top + kLine + page.header.bottomMargin,
                 page.header.pageHeight);
    }

    void unknownCaptionStaysLiteral()
    {
        Template t;
        // Unknown {…} text stays as written. "{标题}x" prints only the title, dropping the trailing
        // x, and an unknown <…> variable prints empty.
        t.header = {QStringLiteral("{未知字段}"), QStringLiteral("{标题}x"),
                    QStringLiteral("<无此变量>")};
        // "# d . summary" names the data set and field with free spacing and any case, "@M.TITLE"
        // reads the master, and a trailing word after "[金额]" is dropped.
        t.detail = {QStringLiteral("# d . summary"), QStringLiteral("@M.TITLE"),
                    QStringLiteral("[金额]尾")};
        t.footer = {};
        auto rt = runTime(t, {7});
        QVERIFY(rt->BuildPages());
        QCOMPARE(PageLines(rt->Page(1)),
                 (QStringList{QStringLiteral("{未知字段}|现金日记账|"),
                              QStringLiteral("摘要1|现金日记账|7")}));
    }

    // A block merged over two header lines stays merged on every page.
    void mergesInTheHeaderAreKept()
    {
        Template t;
        t.rows = 2;
        const QString file = t.save(m_dir.filePath(QStringLiteral("merged")));
        TReportDocument doc;
        QCOMPARE(LoadReportFile(doc, file), StreamResult::Ok);
        doc.insertLine(1)->userHeight = kLine;
        for (int c = 0; c < 3; ++c)
            doc.lines[1]->addCell()->setWidth(200);
        doc.layout();
        // Selecting cell (0,0) and extending to (1,0) selects the block that CombineCells merges
        // over both header lines.
        doc.select(doc.cellAt(0, 0));
        doc.select(doc.cellAt(1, 0), true);
        doc.CombineCells();
        // The page grows by the inserted line's height.
        doc.header.pageHeight += kLine;
        QVERIFY(SaveReportFile(doc, file));
        // The run-time is built with a default template, then switched to the merged file.
        auto rt = runTime(Template(), {1, 2, 3});
        QVERIFY(rt->SetReportFile(file));
        QVERIFY(rt->BuildPages());
        QCOMPARE(rt->PageCount(), 2);
        for (int n = 1; n <= rt->PageCount(); ++n) {
            TReportDocument page;
            QCOMPARE(LoadReportStream(page, rt->Page(n)), StreamResult::Ok);
            QCOMPARE(page.cellAt(0, 0)->slaves, QList<TReportCell *>{page.cellAt(1, 0)});
            QCOMPARE(page.cellAt(0, 0)->text, QStringLiteral("天和公司"));
            QCOMPARE(page.cellAt(0, 0)->cellRect.bottom, page.lines[2]->top);
        }
    }

    void templateWithoutDetailIsOnePage()
    {
        Template t;
        // The detail line uses no data-set field, so it prints once on a single page even with no
        // rows. <PageNum> resolves there too.
        t.detail = {QStringLiteral("{标题}"), QString(), QStringLiteral("<PageNum>")};
        t.footer = {};
        auto rt = runTime(t, {});
        QVERIFY(rt->BuildPages());
        QCOMPARE(PageLines(rt->Page(1)),
                 (QStringList{QStringLiteral("天和公司|现金日记账|第 1/1 页"),
                              QStringLiteral("现金日记账||第 1 页")}));
    }

    void badTemplateFiles()
    {
        RecordingMessageSink sink;
        TReportRunTime rt;
        QFile file(m_dir.filePath(QStringLiteral("bad")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("58AA0000"));
        file.close();
        // Each unreadable file is refused, and each refusal shows its own message, in the order
        // expected at the end.
        QVERIFY(!rt.SetReportFile(file.fileName()));
        QFile damaged(m_dir.filePath(QStringLiteral("damaged")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray::fromHex("57AA64000000"));
        damaged.close();
        QVERIFY(!rt.SetReportFile(damaged.fileName()));
        QCOMPARE(sink.texts(), (QStringList{QStringLiteral("打开报表错误"),
                                            QStringLiteral("格式不正确...")}));
        // A failed load leaves the run-time with an empty template.
        QVERIFY(rt.Template().lines.isEmpty());
    }

    // SetData names a component of the owner or a form and its component;
    // broken commands are ignored.
    void setDataCommands()
    {
        QObject owner;
        auto *detail = Amounts({3, 4}, &owner);
        detail->setObjectName(QStringLiteral("QueryDetail"));
        // Closed here so the check after RunSetData shows the command opened it.
        detail->Close();
        QWidget form;
        form.setObjectName(QStringLiteral("JournalForm"));
        auto *master = new TMemoryDataSet({{QStringLiteral("TITLE"), FieldKind::Text}},
                                          {{QStringLiteral("银行日记账")}}, &form);
        master->setObjectName(QStringLiteral("QueryMaster"));
        TReportRunTime rt(&owner);
        rt.SetPrintFields(Fields());
        QVERIFY(rt.SetReportFile(Template().save(m_dir.filePath(QStringLiteral("setdata")))));
        // The commands match regardless of case and spacing. "Form.Component" looks up a top-level
        // widget by object name and then its child. An unknown component, a malformed line or
        // another command name is ignored.
        rt.SetData = {QStringLiteral("SetDataSet(D,QueryDetail);"),
                      QStringLiteral("setdataset( M , JournalForm.QueryMaster);"),
                      QStringLiteral("SetDataSet(X,NoSuchQuery);"), QStringLiteral("garbage("),
                      QStringLiteral("Other(D,QueryDetail);")};
        rt.RunSetData();
        QVERIFY(detail->IsActive());   // opened for the run
        QVERIFY(rt.BuildPages());
        // This run-time has no 单位名称 variable, so the first header cell is empty. The title comes
        // from the form's master "银行日记账".
        QCOMPARE(PageLines(rt.Page(1)).mid(0, 2),
                 (QStringList{QStringLiteral("|银行日记账|第 1/1 页"), QStringLiteral("1|摘要1|3")}));
    }

    void printWithoutPrinter()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed here");
        RecordingMessageSink sink;
        // The sink answers no to the offer of a PDF, so RunPrint fails and prints nothing.
        sink.defaultAnswer = false;   // no PDF instead
        auto rt = runTime(Template(), {1});
        QVERIFY(!rt->RunPrint(false));
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("未安装打印机，是否输出PDF文件？ ?")});
    }

    // The preview shows the pages with the data sets' controls detached; on
    // closing, the pages are freed and the controls come back.
    void previewRun()
    {
        auto rt = runTime(Template(), {1, 2, 3, 4, 5, 6, 7});
        // runTime creates the Amounts data set after the run-time, so it is the newest child of
        // m_owner.
        auto *data = qobject_cast<TMemoryDataSet *>(m_owner.children().last());
        QVERIFY(data);
        int shownPages = 0;
        bool detached = false;
        QString status;
        {
            // Every dialog is closed as Rejected, after the preview's state has been captured
            // while it is open.
            ScopedDialogHandler handler([&](QDialog *dialog) {
                auto *preview = qobject_cast<TPreviewForm *>(dialog);
                if (!preview)
                    return int(QDialog::Rejected);
                shownPages = rt->PageCount();
                detached = data->ControlsDisabled();
                status = preview->statusText();
                return int(QDialog::Rejected);
            });
            rt->RunPreview();
        }
        QCOMPARE(shownPages, 2);   // 4 rows over the page sum, then 3 and both sums
        QVERIFY(detached);
        QCOMPARE(status, QStringLiteral("第1／2页"));
        // Closing the preview freed its pages and gave the data set its controls back.
        QVERIFY(rt->PageCount() == 0);
        QVERIFY(!data->ControlsDisabled());
    }

    void pictureField()
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        Template t;
        // [图片] is the caption of the PHOTO field added below.
        t.detail = {QStringLiteral("<序号>"), QStringLiteral("[图片]"), QString()};
        t.footer = {};
        auto rt = runTime(t, {});
        // Registered after runTime, so the print fields are replaced to include PHOTO from data
        // set "P".
        rt->RegisterDataSet(QStringLiteral("P"),
                            new TMemoryDataSet({{QStringLiteral("PHOTO"), FieldKind::Picture}},
                                               {{png}}, &m_owner));
        TPrintFieldsArray fields = Fields();
        fields.append({QStringLiteral("PHOTO"), QStringLiteral("图片"), QStringLiteral("P"), false,
                       true});
        rt->SetPrintFields(fields);
        QVERIFY(rt->BuildPages());
        TReportDocument page;
        QCOMPARE(LoadReportStream(page, rt->Page(1)), StreamResult::Ok);
        // The picture cell carries the decoded image at its own size, and no text.
        const QImage shown = page.cellAt(1, 1)->image();
        QCOMPARE(shown.size(), QSize(20, 10));
        QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(page.cellAt(1, 1)->text, QString());
    }

    // A query is read into a memory data set; column kinds come from the values.
    void queryAdapter()
    {
        {
            // The named connection lives in an inner scope, so the database and query objects are
            // destroyed before removeDatabase. Qt warns if the connection is still in use at that
            // point.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("adapter"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE T (NAME TEXT, AMOUNT NUMERIC, PHOTO BLOB, NOTE TEXT)"));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO T VALUES ('张三', NULL, NULL, NULL)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO T VALUES ('李四', 20.5, x'424D', 'x')")));
            QVERIFY(q.exec("SELECT NAME, AMOUNT, PHOTO, NOTE FROM T"));
            // Column kinds come from the values: AMOUNT is a number even though its first row is
            // NULL, and the BLOB is a picture.
            std::unique_ptr<TMemoryDataSet> data(TMemoryDataSet::FromQuery(q));
            QCOMPARE(data->RecordCount(), 2);
            // Field lookup ignores case.
            QCOMPARE(data->FieldIndex(QStringLiteral("amount")), 1);
            QCOMPARE(data->Kind(0), FieldKind::Text);
            QCOMPARE(data->Kind(1), FieldKind::Number);
            QCOMPARE(data->Kind(2), FieldKind::Picture);
            data->First();
            QCOMPARE(data->DisplayText(0), QStringLiteral("张三"));
            // NULL displays as empty text.
            QCOMPARE(data->DisplayText(1), QString());
            data->Next();
            QCOMPARE(data->DisplayText(1), QStringLiteral("20.5"));
            data->Next();
            QVERIFY(data->Eof());
            // Past the last record, DisplayText gives empty text, and Prior returns to the last
            // row.
            QCOMPARE(data->DisplayText(0), QString());
            data->Prior();
            QCOMPARE(data->DisplayText(0), QStringLiteral("李四"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("adapter"));
    }

    // The paper of the template: a code with an orientation, or a user size
    // (256) in tenths of millimetres.
    void pdfPaper_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("size");
        // The rows show paper code 9 as A4 and 11 as A5, orientation 1 as portrait and 2 as
        // landscape, and 256 as a user size.
        QTest::newRow("A4 landscape") << 9 << 2 << "842 x 595 pts (A4)";
        QTest::newRow("A5 portrait") << 11 << 1 << "420 x 595 pts (A5)";
        // 2410 × 1400 tenths of millimetres is 241 × 140 mm. In points that is 241 / 25.4 × 72 ≈
        // 683 by 140 / 25.4 × 72 ≈ 397.
        QTest::newRow("user 241 x 140 mm") << 256 << 2 << "683 x 397 pts";
    }
    void pdfPaper()
    {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QString, size);
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfinfo is not installed");
        const QString file = Template().save(m_dir.filePath(QStringLiteral("paper")));
        TReportDocument doc;
        QCOMPARE(LoadReportFile(doc, file), StreamResult::Ok);
        doc.header.paperSize = paper;
        doc.header.orientation = orientation;
        // Both lengths are set on every row, and only the user size shows them in the result.
        doc.header.paperLength = 1400;
        doc.header.paperWidth = 2410;
        QVERIFY(SaveReportFile(doc, file));
        auto rt = runTime(Template(), {1});
        QVERIFY(rt->SetReportFile(file));
        const QString pdf = m_dir.filePath(QStringLiteral("paper.pdf"));
        QVERIFY(rt->PrintToPdf(pdf));
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(p.waitForFinished());
        const QString info = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        QVERIFY2(info.contains(QStringLiteral("Page size: ") + size + QStringLiteral(" Page")),
                 qPrintable(info));
        // With no ReportTitle set, the PDF title is the default "untitled report".
        QVERIFY(info.contains(QStringLiteral("Title: 未命名报表")));
    }

    void pdfText()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        auto rt = runTime(Template(), {10, 20.5, 4, 1});
        // ReportTitle is set here. The page text is then checked to be the same as the in-memory
        // pages of oneRowMoreGoesToTheNextPage.
        rt->ReportTitle = QStringLiteral("现金日记账");
        const QString pdf = m_dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(rt->PrintToPdf(pdf));
        QStringList texts;
        for (int page = 1; page <= 2; ++page) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY(p.waitForFinished());
            texts << QString::fromUtf8(p.readAllStandardOutput()).simplified();
        }
        // Cells are joined by single spaces once simplified has collapsed the layout spacing.
        QCOMPARE(texts[0], QStringLiteral("天和公司 现金日记账 第 1/2 页 1 摘要1 10 2 摘要2 20.5 "
                                          "3 摘要3 4 本页合计 34.5"));
        QCOMPARE(texts[1], QStringLiteral("天和公司 现金日记账 第 2/2 页 4 摘要4 1 本页合计 1 "
                                          "总计 35.5"));
    }
};

QTEST_MAIN(TestReportRunTime)
#include "tst_ReportRunTime.moc"
