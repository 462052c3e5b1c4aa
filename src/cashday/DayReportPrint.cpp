/*
 * Builds and runs the printed daily fund report. DayReportTemplateBody lays out a landscape
 * template whose detail line names the fields of data set D, and EnsureDayReportTemplates stores
 * the two built-in variants when the group is empty. DayReportPrintRows flattens each day's lines
 * into one memory data set and records where each day starts, so that every day begins a page.
 * PrepareDayReportRun sets the heading variables and rewrites each page's date, walking the days
 * in the same order. PrintDayReport hands all this to the print-table window, while
 * PrintDayReportPdf picks a stored template itself and prints straight to a PDF file.
 */
#include "cashday/DayReportPrint.h"

#include "cashday/DayReportTable.h"
#include "data/RunTime.h"
#include "report/PrintTable.h"
#include "report/ReportDataSet.h"
#include "report/ReportDocument.h"
#include "report/ReportRunTime.h"
#include "report/ReportStream.h"
#include "report/TemplateStore.h"

#include <memory>

namespace Orb {

namespace {

// These serve as template names as well as titles, since PrintDayReportPdf finds its template by
// comparing a stored name with one of them.
const QString kTitle = QStringLiteral("资金日报表");
const QString kTransfersTitle = QStringLiteral("资金日报表（内部转账单列）");
const QString kPlainId = QStringLiteral("200700000032");
const QString kTransfersId = QStringLiteral("200700000033");
// The heading cell is written as "<报表日期>", and PrepareDayReportRun sets this variable to the range
// text.
const QString kDateVariable = QStringLiteral("报表日期");

// The fields of a printed line, in the order of the captions with 日期 first.
const QStringList kFields{
    QStringLiteral("REPORT_DATE"), QStringLiteral("ACCOUNT_NAME"),
    QStringLiteral("DESCRIPTION"), QStringLiteral("PRIOR_MONEY"),
    QStringLiteral("INTO_MONEY"),  QStringLiteral("OUT_MONEY"),
    QStringLiteral("TRANSFER_MONEY"), QStringLiteral("TODAY_MONEY"),
    QStringLiteral("ENTRY_COUNT"), QStringLiteral("MONTH_INTO_MONEY"),
    QStringLiteral("MONTH_OUT_MONEY"), QStringLiteral("WARNING_MARK")};

QString DayText(const QDate &day)
{
    return QStringLiteral("日期：") + day.toString(QStringLiteral("yyyy年MM月dd日"));
}

// If the end lies after the start, the heading runs from the start day 至 the end day. An invalid
// or earlier end gives the start day alone, the same text DayText makes.
QString RangeText(const DayReportOptions &o)
{
    const QDate to = o.to.isValid() ? o.to : o.from;
    return to > o.from ? DayText(o.from) + QStringLiteral("至")
                             + to.toString(QStringLiteral("yyyy年MM月dd日"))
                       : DayText(o.from);
}


TReportCell *Boxed(TReportLine *line, int width, const QString &text, int align, bool bold)
{
    // A size smaller than the listings' so a landscape line holds twelve
    // columns of figures into the hundreds of millions.
    return AddBoxedCell(line, width, text, align, bold, kBodyFontHeight + 1);
}

// Field positions a template prints, and their widths on a landscape page.
QList<std::pair<int, int>> Columns(bool transfersApart)
{
    // With transfers apart, field 6 (TRANSFER_MONEY) gets its own column. The widths add up to
    // 960, the title's width: 80+104+34+5×96+36+2×96+34.
    if (transfersApart)
        return {{0, 80}, {1, 104}, {2, 34}, {3, 96}, {4, 96}, {5, 96}, {6, 96},
                {7, 96}, {8, 36}, {9, 96}, {10, 96}, {11, 34}};
    // Without transfers, field 6 is left out and its width goes to the amounts:
    // 80+110+64+4×106+34+2×106+36 = 960.
    return {{0, 80}, {1, 110}, {2, 64}, {3, 106}, {4, 106}, {5, 106},
            {7, 106}, {8, 34}, {9, 106}, {10, 106}, {11, 36}};
}

} // namespace

QByteArray DayReportTemplateBody(bool transfersApart)
{
    TReportDocument doc;
    doc.header.paperSize = 9;   // A4
    doc.header.orientation = 2;
    // Height and width trade places so the page lies on its long side.
    doc.header.pageWidth = kDefaultPageHeight;
    doc.header.pageHeight = kDefaultPageWidth;
    // Narrow side margins leave the amounts room for eleven-figure sums.
    doc.header.leftMarginMm = doc.header.rightMarginMm = 10;
    doc.header.leftMargin = doc.header.rightMargin = 38;
    constexpr int width = 960;
    // The title spans the full 960 and uses the transfers wording only in the variant with the
    // transfer column.
    TReportCell *title = AddPlainCell(AppendLine(doc, 40), width,
                                      transfersApart ? kTransfersTitle : kTitle, 1);
    title->font.height = -24;
    title->font.weight = 700;
    TReportLine *info = AppendLine(doc, 24);
    AddPlainCell(info, 360, QStringLiteral("<单位名称>"), 0);
    // This cell holds the variable marker that PrepareDayReportRun fills with the range; OnPage
    // later swaps that text for each page's own day.
    AddPlainCell(info, 300, QStringLiteral("<") + kDateVariable + QLatin1Char('>'), 1);
    AddPlainCell(info, 200, QStringLiteral("<记录范围>"), 2);
    AddPlainCell(info, 100, QStringLiteral("单位：元"), 2);

    // The captions are indexed like kFields: 日期 comes first, and 内部转账 sits at index 6. So
    // captions[field] and kFields[field] describe the same column.
    const QStringList captions =
        QStringList{QStringLiteral("日期")} + DayReportCaptions(true, false);
    TReportLine *head = AppendLine(doc, 26);
    TReportLine *detail = AppendLine(doc, 24);
    for (const auto &[field, w] : Columns(transfersApart)) {
        Boxed(head, w, captions[field], 1, true);
        // Fields 3 to 10 (balances, takings, payments, transfers, count and month totals) get
        // alignment 2, like the right-hand heading cells. The date, account, note and warning get
        // 0.
        const bool figure = field >= 3 && field <= 10;
        // A "#D.FIELD" cell takes its value from data set D, the name under which both print paths
        // register the rows.
        Boxed(detail, w, QStringLiteral("#D.") + kFields[field], figure ? 2 : 0, false);
    }
    TReportLine *signs = AppendLine(doc, 40);
    // Three signature cells of 320 each fill the 960-wide line.
    for (const char *who : {"出纳：", "审核：", "负责人："})
        AddPlainCell(signs, width / 3, QString::fromUtf8(who), 0);
    TReportLine *page = AppendLine(doc, 20);
    AddPlainCell(page, width, QStringLiteral("<PageNum/>"), 2);
    doc.layout();
    return SaveReportStream(doc);
}

void EnsureDayReportTemplates()
{
    // Any template in the group, built-in or the user's own, stops the built-ins from being
    // written again. Edited or deleted built-ins are therefore not restored.
    if (!GroupTemplates(kDayReportPrintGroup).isEmpty())
        return;
    SaveTemplate({kDayReportPrintGroup, kPlainId, kTitle, QStringLiteral("MD")},
                 DayReportTemplateBody(false));
    SaveTemplate({kDayReportPrintGroup, kTransfersId, kTransfersTitle, QStringLiteral("MD")},
                 DayReportTemplateBody(true));
}

TMemoryDataSet *DayReportPrintRows(const QList<DayReportRow> &rows,
                                   const DayReportOptions &options, QObject *parent)
{
    QList<TMemoryDataSet::Field> fields;
    for (const QString &name : kFields)
        fields << TMemoryDataSet::Field{name, FieldKind::Text};
    // Every field is text, so the amounts print as already formatted by DayReportCells.
    auto *data = new TMemoryDataSet(fields, {}, parent);
    QSet<int> starts;
    const QDate to = options.to.isValid() ? options.to : options.from;
    // A day without rows adds no records. Its start index equals the next day's, and the set keeps
    // that index once.
    for (QDate day = options.from; day <= to; day = day.addDays(1)) {
        // The record count before a day's lines is the index of its first record; a first day of
        // five lines makes the second day start at 5.
        starts.insert(data->RecordCount());
        for (const DayReportLine &line : DayReportLines(RowsOfDay(rows, day))) {
            QStringList cells = DayReportCells(line, true);
            // The cells are always built with the transfer column, so cells[5] is 内部转账. Emptying
            // it, rather than removing it, keeps twelve values aligned with kFields in both
            // variants.
            if (!options.transfersApart)
                cells[5].clear();   // 内部转账 counted in 收入/支出
            QVariantList row{day.toString(kShortDateFormat)};
            for (const QString &c : cells)
                row << c;
            data->AppendRow(row);
        }
    }
    // Record 0 opens the first page anyway, so only later day starts act as page breaks.
    starts.remove(0);
    data->SetPageStarts(starts);
    data->Open();
    return data;
}

void PrepareDayReportRun(TReportRunTime &run, const QList<DayReportRow> &rows,
                         const DayReportOptions &options)
{
    // The range is computed once and captured, because OnPage finds the heading cell by comparing
    // its text with this exact string.
    const QString range = RangeText(options);
    run.SetVariable(kDateVariable, range);
    run.SetVariable(QStringLiteral("记录范围"), DayReportEntriesText(options.verifiedOnly));
    // Every page is one day: the range in the heading becomes that day.
    QList<QDate> dayOfRecord;
    const QDate to = options.to.isValid() ? options.to : options.from;
    // The days are walked in the same order, with the same DayReportLines counts, as in
    // DayReportPrintRows, so dayOfRecord[i] is the day of record i. Changing one loop without the
    // other shifts every page's date.
    for (QDate day = options.from; day <= to; day = day.addDays(1))
        for (qsizetype i = 0; i < DayReportLines(RowsOfDay(rows, day)).size(); ++i)
            dayOfRecord << day;
    TReportRunTime *runTime = &run;
    run.OnPage = [runTime, range, dayOfRecord](TReportDocument &page, int number, int) {
        // The page's first record picks its day. A page with no start record, or one past the
        // records, keeps the range.
        const int record = runTime->PageStartRecord(number);
        if (record < 0 || record >= dayOfRecord.size())
            return;
        // Only cells whose whole text equals the substituted range are touched. For a single day
        // the range and DayText are the same, so nothing changes.
        for (TReportLine *line : page.lines)
            for (TReportCell *cell : line->cells)
                if (cell->text == range)
                    cell->text = DayText(dayOfRecord[record]);
    };
}

void PrintDayReport(const QList<DayReportRow> &rows, const DayReportOptions &options,
                    QWidget *parent)
{
    EnsureDayReportTemplates();
    // The data set is a child of this stack object, so it is deleted when PrintDayReport returns.
    QObject owner;
    TMemoryDataSet *data = DayReportPrintRows(rows, options, &owner);
    TPrintTableRequest request;
    request.Caption = QStringLiteral("设置资金日报表(报表模板)");
    request.GroupKey = kDayReportPrintGroup;
    request.DefaultKind = 2;
    const QStringList captions =
        QStringList{QStringLiteral("日期")} + DayReportCaptions(true, false);
    for (int i = 0; i < kFields.size(); ++i)
        request.DetailFields << TPrintField{kFields[i], captions.value(i), QStringLiteral("D"),
                                            false, true};
    // Master and detail fields are the same list, all taken from set D.
    request.MasterFields = request.DetailFields;
    request.DataSetPaths = {QStringLiteral("D,DayReportForm.Lines")};
    request.DataSets = {{QStringLiteral("D"), data}};
    request.DefaultDataSet = data;
    // rows and options are captured by reference, so the callback stays valid only until
    // PrintDayReport returns.
    request.PrepareRun = [&rows, &options](TReportRunTime &run) {
        PrepareDayReportRun(run, rows, options);
    };
    ShowPrintTable(request, parent);
}

bool PrintDayReportPdf(const QList<DayReportRow> &rows, const DayReportOptions &options,
                       const QString &fileName)
{
    EnsureDayReportTemplates();
    const QList<TemplateRow> templates = GroupTemplates(kDayReportPrintGroup);
    const QString wanted = options.transfersApart ? kTransfersTitle : kTitle;
    // If no template carries the wanted title, the group's first template is used; if several do,
    // the last one wins.
    TemplateRow chosen = templates.first();
    for (const TemplateRow &t : templates)
        if (t.name == wanted)
            chosen = t;
    const TemplateBody body = ReadTemplateBody(chosen.id);
    TReportRunTime run;
    // The data set is parented to the local run, so it is deleted together with the run.
    TMemoryDataSet *data = DayReportPrintRows(rows, options, &run);
    const QStringList captions =
        QStringList{QStringLiteral("日期")} + DayReportCaptions(true, false);
    TPrintFieldsArray fields;
    for (int i = 0; i < kFields.size(); ++i)
        fields << TPrintField{kFields[i], captions.value(i), QStringLiteral("D"), false, true};
    run.SetPrintFields(fields);
    run.RegisterDataSet(QStringLiteral("D"), data);
    run.SetDefaultDataSet(data);
    // CompanyTitle fills the <单位名称> cell of the heading.
    run.SetVariable(QStringLiteral("单位名称"), CompanyTitle);
    run.ReportTitle = chosen.name;
    // A template with no stored body prints the built-in layout for the options instead. A stream
    // that cannot be loaded ends the function with false.
    if (!run.SetReportStream(body.found ? body.bytes
                                        : DayReportTemplateBody(options.transfersApart)))
        return false;
    PrepareDayReportRun(run, rows, options);
    return run.PrintToPdf(fileName);
}

} // namespace Orb
