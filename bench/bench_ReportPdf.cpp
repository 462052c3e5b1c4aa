// Prints the journal of a book (built by `orbcashier-cli demo`) as a listing
// into a PDF, the rows read through a TOrbQuery as the print-table window
// hands them over. Prints "name<TAB>value<TAB>unit": the pages, the time of
// counting them, of writing the PDF, pages per second and the peak memory.
//   bench_ReportPdf DATADIR [out.pdf]   (ORB_BENCH_PG=… for a PostgreSQL book, BenchLink.h)

#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/OrbFun.h"
#include "report/QueryReportDataSet.h"
#include "report/ReportRunTime.h"
#include "report/ReportStream.h"
#include "BenchLink.h"
#include "ProcStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace Orb;

namespace {

QString SaveTemplate(const QString &file)
{
    TReportDocument doc;
    doc.NewTable(6, 4);
    const QStringList texts{
        QStringLiteral("<单位名称>"), QStringLiteral("资金借贷记录"), QString(), QString(),
        QString(), QStringLiteral("<PageNum/>"),
        QStringLiteral("<序号>"), QStringLiteral("#D.MONEY_DATE"), QStringLiteral("#D.MONEY_ID"),
        QStringLiteral("#D.MONEY_TEXT_NOTE"), QStringLiteral("#D.MONEY_INTO_NUMBER"),
        QStringLiteral("#D.MONEY_OUT_NUMBER"),
        QStringLiteral("本页合计"), QString(), QString(), QStringLiteral("<SumPage(5)>"),
        QStringLiteral("<SumPage(5)>"), QStringLiteral("<SumPage(6)>"),
        QStringLiteral("总计"), QString(), QString(), QString(), QStringLiteral("<Sum(5)>"),
        QStringLiteral("<Sum(6)>")};
    for (int i = 0; i < texts.size(); ++i)
        doc.cellAt(i / 6, i % 6)->text = texts[i];
    doc.cellAt(2, 3)->displayFormat = QStringLiteral("大写金额");
    for (int c : {4, 5})
        doc.cellAt(1, c)->displayFormat = QStringLiteral("#,##0.00");
    doc.layout();
    SaveReportFile(doc, file);
    return file;
}

void Print(const char *name, double value, const char *unit)
{
    std::printf("%s\t%.1f\t%s\n", name, value, unit);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!OpenBenchBook(argc, argv, "bench_ReportPdf DATADIR [out.pdf]"))
        return 2;
    QTemporaryDir dir;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath("bench.pdf");

    TOrbQuery query;
    query.setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    query.SQL += QStringLiteral(" ORDER BY MONEY_DATE,MONEY_ID");
    query.OpenQuery();
    TQueryReportDataSet data(&query);
    TReportRunTime runTime;
    runTime.SetReportFile(SaveTemplate(dir.filePath("BX_BENCH")));
    runTime.RegisterDataSet(QStringLiteral("D"), &data);
    runTime.SetVariable(QStringLiteral("单位名称"), QStringLiteral("天和商贸有限公司"));

    QElapsedTimer timer;
    timer.start();
    if (!runTime.BuildPages())
        return 1;
    const qint64 countMs = timer.elapsed();
    timer.restart();
    if (!runTime.PrintToPdf(pdf))   // counts again, then builds and prints each page
        return 1;
    const qint64 pdfMs = timer.elapsed();
    const int pages = runTime.PageCount();
    Print("rows", query.RecordCount(), "");
    Print("pages", pages, "");
    Print("count_pages", countMs, "ms");
    Print("count_and_pdf", pdfMs, "ms");
    Print("pages_per_s", pages * 1000.0 / qMax<qint64>(1, pdfMs), "(count + pdf)");
    Print("peak_rss", PeakRssKb() / 1024.0, "MB");
    Print("pdf_size", QFileInfo(pdf).size() / 1048576.0, "MB");
    return 0;
}
