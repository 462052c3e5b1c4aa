// day report: the daily fund report of a day or a range as a table, CSV lines,
// a worksheet or a PDF.
#include "cli/CliCommands.h"

#include "cli/CliArguments.h"

#include "cashday/DayReport.h"
#include "cashday/DayReportPrint.h"
#include "cashday/DayReportTable.h"
#include "data/Database.h"
#include "data/RunTime.h"
#include "forms/OrbExcel.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

namespace Orb {

// Option names handed to CliPositionals when RunDayCommand picks out the operation word; the day
// report and the close, reopen and count operations read their options from this one list.
const char kDayOptions[] =
    "--date= --to= --all-entries --transfers-apart --pdf= --xlsx= --csv --account= --reason= "
    "--name= --notes= --counter= --supervisor= --parent= --note=";

namespace {

// Only a real calendar date written YYYY-MM-DD.
QDate StrictDate(const QString &text)
{
    // The pattern only admits four, two and two digits, so "2024-3-5" yields an invalid QDate; a
    // well-shaped but impossible day such as "2024-02-30" passes the pattern and is then rejected
    // by fromString.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return shape.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
}

// Argument errors exit with 2, while failures after the arguments were accepted (opening the
// database, writing a file) return 1.
int BadArgument(const QString &text)
{
    CliErr(text);
    return 2;
}

void PrintTable(const QList<DayReportRow> &rows, const DayReportOptions &options)
{
    // Without --to, to equals from, so range is false: a single day is titled with one date and
    // its rows are printed as they come; with --to after --date the rows are first combined by
    // SummariseRange and the range captions are used.
    const bool range = options.to > options.from;
    CliOut(QStringLiteral("资金日报表 %1%2 %3 单位：元")
               .arg(options.from.toString(Qt::ISODate),
                    range ? QStringLiteral(" 至 ") + options.to.toString(Qt::ISODate) : QString(),
                    DayReportEntriesText(options.verifiedOnly)));
    CliOut(DayReportCaptions(options.transfersApart, range).join(QLatin1Char('\t')));
    for (const DayReportLine &line : DayReportLines(range ? SummariseRange(rows) : rows))
        CliOut(DayReportCells(line, options.transfersApart).join(QLatin1Char('\t')));
}

int Export(const QList<DayReportRow> &rows, const QString &file, bool transfersApart)
{
    // Each export column appears under its own name on both sides of the field mapping.
    TExportRows data = DayReportExportRows(rows, transfersApart);
    TExcelFieldArray fields;
    for (int i = 0; i < data.FieldCount(); ++i)
        fields << TExcelFieldName{data.FieldName(i), data.FieldName(i)};
    TOrbExcel writer;
    writer.DataSet = &data;
    writer.ReportName = QStringLiteral("资金日报表");
    if (!writer.ExportToFile(file, fields, {}, {}))
        return 1;
    CliErr(QStringLiteral("数据成功导出到：") + file);
    return 0;
}

int RunDayReport(const QStringList &args)
{
    DayReportOptions options;
    options.from = StrictDate(CliOption(args, QStringLiteral("--date")));
    const QString to = CliOption(args, QStringLiteral("--to"));
    // A missing --to makes the report cover only the --date day.
    options.to = to.isEmpty() ? options.from : StrictDate(to);
    // Only verified entries count unless --all-entries is given.
    options.verifiedOnly = !CliHasFlag(args, QStringLiteral("--all-entries"));
    options.transfersApart = CliHasFlag(args, QStringLiteral("--transfers-apart"));
    if (!options.from.isValid() || !options.to.isValid())
        return BadArgument(QStringLiteral("日期必须是YYYY-MM-DD形式的真实日期"));
    if (options.to < options.from)
        return BadArgument(QStringLiteral("结束日期不能早于开始日期"));
    const QString pdf = CliOption(args, QStringLiteral("--pdf"));
    const QString xlsx = CliOption(args, QStringLiteral("--xlsx"));
    const bool csv = CliHasFlag(args, QStringLiteral("--csv"));
    // Each chosen output form adds one, so any two of them are refused; none at all means the
    // tab-separated table on CliOut.
    if (int(!pdf.isEmpty()) + int(!xlsx.isEmpty()) + int(csv) > 1)
        return BadArgument(QStringLiteral("--pdf、--xlsx 和 --csv 只能选一个"));
    // All argument checks come first, so a bad command line exits with 2 without opening the
    // database.
    if (!CliOpenDatabase())
        return 1;
    const QList<DayReportRow> rows = ComputeDayReport(Database::Connection(), options);
    if (csv) {
        for (const QString &line : DayReportCsv(rows))
            CliOut(line);
        return 0;
    }
    if (!xlsx.isEmpty())
        return Export(rows, xlsx, options.transfersApart);
    if (!pdf.isEmpty()) {
        if (!PrintDayReportPdf(rows, options, pdf))
            return 1;
        CliErr(QStringLiteral("资金日报表已输出到：") + pdf);
        return 0;
    }
    PrintTable(rows, options);
    return 0;
}

} // namespace

// The first positional word selects the operation; a missing word is reported with an empty name.
int RunDayCommand(const QStringList &args)
{
    const QStringList words = CliPositionals(args, kDayOptions);
    if (words.value(0) == QLatin1String("report"))
        return RunDayReport(args);
    if (words.value(0) == QLatin1String("close") || words.value(0) == QLatin1String("reopen"))
        return RunDayCloseCommand(args);
    if (words.value(0) == QLatin1String("count"))
        return RunCashCountCommand(args);
    return BadArgument(QStringLiteral("不认识的日报操作：") + words.value(0));
}

} // namespace Orb
