/*
 * Turns a stored cash count into the 现金盘点表 report. CashCountTemplateBody lays out the built-in
 * report: "@M." cells take their values from the master record and "#D." cells from the detail
 * rows. EnsureCashCountTemplate stores that layout only while the print group has no template.
 * CashCountMaster and CashCountDetail build a one-row master dataset and a dataset with one row
 * per denomination; their field order must match kMasterCaptions and kDetailCaptions.
 * PrintCashCount hands both datasets to the print-table window, and WriteCashCountPdf runs the
 * group's first template straight into a PDF.
 */
#include "cashday/CashCountPrint.h"

#include "data/Database.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "report/PrintTable.h"
#include "report/ReportDataSet.h"
#include "report/ReportDocument.h"
#include "report/ReportRunTime.h"
#include "report/ReportStream.h"
#include "report/TemplateStore.h"

namespace Orb {

namespace {

const QString kTemplateId = QStringLiteral("200700000031");
const QString kTitle = QStringLiteral("现金盘点表");
constexpr int kWidth = 600;

// A row of caption/value pairs under the table, each pair half the width.
void AddPairs(TReportDocument &doc, const QList<std::pair<const char *, const char *>> &pairs)
{
    // The width is split evenly among the pairs. With the two pairs each caller passes, each pair
    // gets 300: a 150 caption cell and a 150 value cell, so the row fills kWidth.
    TReportLine *line = AppendLine(doc, 24);
    const int each = kWidth / int(pairs.size());
    for (const auto &[caption, field] : pairs) {
        AddBoxedCell(line, 150, QString::fromUtf8(caption), 1, true);
        AddBoxedCell(line, each - 150, QString::fromUtf8(field), 2);
    }
}

// Zero gives 账实相符. Otherwise the text starts with 长款 for a positive difference or 短款 for a
// negative one. The amount is turned into its magnitude because that word already carries the
// sign, and it is followed by the moneyId the difference was booked under.
QString DifferenceText(const StoredCashCount &c)
{
    if (c.difference == 0)
        return QStringLiteral("账实相符");
    return QStringLiteral("%1 %2，已记入资金借贷记录%3（已审核）")
        .arg(c.difference > 0 ? QStringLiteral("长款") : QStringLiteral("短款"),
             FormatMoney(c.difference > 0 ? c.difference : -c.difference), c.moneyId);
}

// Makes one print field per dataset field, in dataset order. The caption is taken from `captions`
// at the same index and falls back to the field name when the list is shorter. Master fields get
// the master flag and the last flag set the opposite way.
TPrintFieldsArray Fields(const TReportDataSet &data, const QString &name, bool master,
                         const QStringList &captions)
{
    TPrintFieldsArray out;
    for (int i = 0; i < data.FieldCount(); ++i)
        out << TPrintField{data.FieldName(i), captions.value(i, data.FieldName(i)), name, master,
                           !master};
    return out;
}

// These are matched by position: the i-th caption labels the i-th field that CashCountMaster
// declares. Adding or moving a field there needs the same change here.
const QStringList kMasterCaptions{
    QStringLiteral("资金账号"), QStringLiteral("盘点日期"), QStringLiteral("盘点时间"),
    QStringLiteral("实点金额"), QStringLiteral("账面余额"), QStringLiteral("含未审核余额"),
    QStringLiteral("差额"),     QStringLiteral("差额处理"), QStringLiteral("盘点人"),
    QStringLiteral("监盘人"),   QStringLiteral("备注")};
// Used both for the template's column headers and for the detail print fields, in the order of
// CashCountDetail's four fields.
const QStringList kDetailCaptions{QStringLiteral("面额"), QStringLiteral("面值"),
                                  QStringLiteral("数量"), QStringLiteral("金额")};

} // namespace

QByteArray CashCountTemplateBody()
{
    TReportDocument doc;
    TReportCell *title = AddPlainCell(AppendLine(doc, 40), kWidth, kTitle, 1);
    title->font.height = -24;
    title->font.weight = 700;
    TReportLine *company = AppendLine(doc, 24);
    AddPlainCell(company, kWidth / 2, QStringLiteral("<单位名称>"), 0);
    AddPlainCell(company, kWidth - kWidth / 2, QStringLiteral("单位：元"), 2);
    TReportLine *head = AppendLine(doc, 24);
    // 70 + 230 + 70 + 230 makes kWidth, so the head line spans the same width as the table.
    AddPlainCell(head, 70, QStringLiteral("资金账号："), 0);
    AddPlainCell(head, 230, QStringLiteral("@M.MONEY_ACCOUNT_NAME"), 0);
    AddPlainCell(head, 70, QStringLiteral("盘点日期："), 0);
    AddPlainCell(head, 230, QStringLiteral("@M.COUNT_DATE"), 0);

    TReportLine *captions = AppendLine(doc, 26);
    TReportLine *detail = AppendLine(doc, 24);
    TReportLine *total = AppendLine(doc, 24);
    // The four widths add up to 600, the same as kWidth, so the table lines up with the rows above
    // and below it.
    const int widths[] = {180, 120, 120, 180};
    const char *fields[] = {"#D.DENOMINATION_NAME", "#D.FACE_VALUE", "#D.QUANTITY",
                            "#D.ITEM_MONEY"};
    for (int i = 0; i < 4; ++i) {
        AddBoxedCell(captions, widths[i], kDetailCaptions[i], 1, true);
        TReportCell *cell = AddBoxedCell(detail, widths[i], QString::fromUtf8(fields[i]), i == 0 ? 0 : 2);
        TReportCell *sum = AddBoxedCell(total, widths[i], i == 0 ? QStringLiteral("合计") : QString(),
                                 i == 0 ? 1 : 2, i == 0);
        // Only the amount column gets the money format, on both its detail and total cells, and
        // only it gets the sum text in the total row. The total row's first cell holds the 合计
        // caption and its middle cells stay empty.
        if (i == 3) {
            cell->displayFormat = sum->displayFormat = QStringLiteral("#,##0.00");
            sum->text = QStringLiteral("<Sum(4)>");
        }
    }
    AddPairs(doc, {{"实点金额", "@M.COUNTED_MONEY"}, {"账面余额（已审核）", "@M.BOOK_MONEY"}});
    AddPairs(doc, {{"差额", "@M.DIFFERENCE_MONEY"}, {"含未审核余额", "@M.BOOK_ALL_MONEY"}});
    TReportLine *handling = AppendLine(doc, 24);
    AddBoxedCell(handling, 150, QStringLiteral("差额处理"), 1, true);
    AddBoxedCell(handling, kWidth - 150, QStringLiteral("@M.DIFFERENCE_TEXT"), 0);
    TReportLine *note = AppendLine(doc, 24);
    AddBoxedCell(note, 150, QStringLiteral("备注"), 1, true);
    AddBoxedCell(note, kWidth - 150, QStringLiteral("@M.NOTE"), 0);
    TReportLine *signs = AppendLine(doc, 36);
    AddPlainCell(signs, 60, QStringLiteral("盘点人："), 0);
    AddPlainCell(signs, 90, QStringLiteral("@M.COUNTER_NAME"), 0);
    AddPlainCell(signs, 60, QStringLiteral("监盘人："), 0);
    AddPlainCell(signs, 90, QStringLiteral("@M.SUPERVISOR_NAME"), 0);
    AddPlainCell(signs, 150, QStringLiteral("出纳："), 0);
    AddPlainCell(signs, 150, QStringLiteral("负责人："), 0);
    doc.layout();
    return SaveReportStream(doc);
}

void EnsureCashCountTemplate()
{
    // Any template in the group, built-in or user-made, stops the insert. A template the user
    // changed is therefore never overwritten, and a deleted built-in one is not restored while
    // another template remains.
    if (!GroupTemplates(kCashCountPrintGroup).isEmpty())
        return;
    SaveTemplate({kCashCountPrintGroup, kTemplateId, kTitle, QStringLiteral("MD")},
                 CashCountTemplateBody());
}

TMemoryDataSet *CashCountMaster(const StoredCashCount &c, QObject *parent)
{
    QList<TMemoryDataSet::Field> fields;
    for (const char *name :
         {"MONEY_ACCOUNT_NAME", "COUNT_DATE", "COUNT_TIME", "COUNTED_MONEY", "BOOK_MONEY",
          "BOOK_ALL_MONEY", "DIFFERENCE_MONEY", "DIFFERENCE_TEXT", "COUNTER_NAME",
          "SUPERVISOR_NAME", "NOTE"})
        fields << TMemoryDataSet::Field{QString::fromLatin1(name), FieldKind::Text};
    // Every master field is text. The money figures are formatted here with FormatMoney, and the
    // values must follow the same order as the field names above.
    auto *data = new TMemoryDataSet(
        fields,
        {{c.accountName, c.date.toString(kShortDateFormat), c.time, FormatMoney(c.counted),
          FormatMoney(c.book), FormatMoney(c.bookAll), FormatMoney(c.difference),
          DifferenceText(c), c.counter, c.supervisor, c.note}},
        parent);
    data->Open();
    return data;
}

TMemoryDataSet *CashCountDetail(const StoredCashCount &c, QObject *parent)
{
    // Produces one row per count line, so an empty list gives a dataset with no rows. The face
    // value is shown as text, while quantity and amount stay numbers so the template can total the
    // amount column.
    QList<QVariantList> rows;
    for (const CountLine &l : c.lines)
        rows << QVariantList{l.denomination.name, FormatMoney(l.denomination.face), l.quantity,
                             CentsToDouble(l.amount())};
    auto *data = new TMemoryDataSet({{QStringLiteral("DENOMINATION_NAME"), FieldKind::Text},
                                     {QStringLiteral("FACE_VALUE"), FieldKind::Text},
                                     {QStringLiteral("QUANTITY"), FieldKind::Number},
                                     {QStringLiteral("ITEM_MONEY"), FieldKind::Number}},
                                    rows, parent);
    data->Open();
    return data;
}

void PrintCashCount(const StoredCashCount &count, QWidget *parent)
{
    EnsureCashCountTemplate();
    // Both datasets are children of this local object and are destroyed when the function returns.
    // The print-table window must therefore be finished with them by then.
    QObject owner;
    TMemoryDataSet *master = CashCountMaster(count, &owner);
    TMemoryDataSet *detail = CashCountDetail(count, &owner);
    TPrintTableRequest request;
    request.Caption = QStringLiteral("设置现金盘点表(报表模板)");
    request.GroupKey = kCashCountPrintGroup;
    request.DefaultKind = 2;
    request.MasterFields = Fields(*master, QStringLiteral("M"), true, kMasterCaptions);
    request.DetailFields = Fields(*detail, QStringLiteral("D"), false, kDetailCaptions);
    request.DataSetPaths = {QStringLiteral("M,CashCountForm.Count"),
                            QStringLiteral("D,CashCountForm.Notes")};
    request.DataSets = {{QStringLiteral("M"), master}, {QStringLiteral("D"), detail}};
    request.DefaultDataSet = detail;
    ShowPrintTable(request, parent);
}

bool WriteCashCountPdf(const StoredCashCount &count, const QString &fileName)
{
    EnsureCashCountTemplate();
    // The group's first template is the one printed. EnsureCashCountTemplate, just above, has
    // inserted the built-in template if the group was empty.
    const QList<TemplateRow> rows = GroupTemplates(kCashCountPrintGroup);
    const TemplateBody body = ReadTemplateBody(rows.first().id);
    TReportRunTime runTime;
    // Here the runtime is the datasets' parent. The 单位名称 variable fills the <单位名称> cell of the
    // built-in template.
    TMemoryDataSet *master = CashCountMaster(count, &runTime);
    TMemoryDataSet *detail = CashCountDetail(count, &runTime);
    runTime.SetPrintFields(Fields(*master, QStringLiteral("M"), true, kMasterCaptions)
                           + Fields(*detail, QStringLiteral("D"), false, kDetailCaptions));
    runTime.RegisterDataSet(QStringLiteral("M"), master);
    runTime.RegisterDataSet(QStringLiteral("D"), detail);
    runTime.SetDefaultDataSet(detail);
    runTime.SetVariable(QStringLiteral("单位名称"), CompanyTitle);
    runTime.ReportTitle = kTitle;
    // Uses the stored body when it is found and the built-in body otherwise. Returns false when
    // the runtime rejects the stream or the PDF cannot be written.
    if (!runTime.SetReportStream(body.found ? body.bytes : CashCountTemplateBody()))
        return false;
    return runTime.PrintToPdf(fileName);
}

} // namespace Orb
