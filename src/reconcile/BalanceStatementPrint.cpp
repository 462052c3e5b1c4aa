/*
 * Builds the printed balance reconciliation statement: a built-in report template, a one-row
 * master data set of header figures and a detail data set pairing the book side and the bank side
 * line by line. PrintBalanceStatement and WriteBalanceStatementPdf both first make sure the
 * template group is not empty, then create both data sets under an owner object. The print window
 * lets the user pick any template of the group, while the PDF path takes the group's first
 * template and falls back to the built-in body when its stored body is not found. The field names
 * of the data sets, the print-field lists and the template's @M. and #D. references have to agree.
 */
#include "reconcile/BalanceStatementPrint.h"

#include "data/MoneyText.h"
#include "data/RunTime.h"
#include "report/PrintTable.h"
#include "report/ReportDataSet.h"
#include "report/ReportDocument.h"
#include "report/ReportRunTime.h"
#include "report/ReportStream.h"
#include "report/TemplateStore.h"

#include <tuple>

namespace Orb {

namespace {

// The ID under which the built-in template is saved into the group.
const QString kTemplateId = QStringLiteral("200700000034");
const QString kTitle = QStringLiteral("银行存款余额调节表");
// Every line of the built-in template is laid out to this total: 70+234+194+110, 70+234+70+234,
// 70+234+304, 200+104+200+104 and 202+202+204 each make 608.
constexpr int kWidth = 608;

// The header figures, each with the caption the template designer lists.
const QStringList kMasterFields{
    QStringLiteral("ACCOUNT_NAME"),     QStringLiteral("BANK_NAME"),
    QStringLiteral("BANK_ACCOUNT_NUMBER"), QStringLiteral("STATEMENT_DATE"),
    QStringLiteral("BOOK_BALANCE"),     QStringLiteral("BANK_IN_BOOK_NOT"),
    QStringLiteral("BANK_OUT_BOOK_NOT"), QStringLiteral("BOOK_ADJUSTED"),
    QStringLiteral("BANK_BALANCE"),     QStringLiteral("BOOK_IN_BANK_NOT"),
    QStringLiteral("BOOK_OUT_BANK_NOT"), QStringLiteral("BANK_ADJUSTED"),
    QStringLiteral("AGREEMENT")};
// Parallel to kMasterFields: Fields pairs names and captions by index, and BalanceStatementMaster
// fills its row in the same order, thirteen entries each.
const QStringList kMasterCaptions{
    QStringLiteral("资金账号"),           QStringLiteral("开户银行"),
    QStringLiteral("账号"),               QStringLiteral("对账日期"),
    QStringLiteral("企业银行存款日记账余额"), QStringLiteral("银行已收、企业未收"),
    QStringLiteral("银行已付、企业未付"),   QStringLiteral("企业调节后的存款余额"),
    QStringLiteral("银行对账单余额"),       QStringLiteral("企业已收、银行未收"),
    QStringLiteral("企业已付、银行未付"),   QStringLiteral("银行调节后的存款余额"),
    QStringLiteral("调节结果")};
// The printed line of each side, and for an item line its date and text
// apart, for templates that give them columns of their own.
const QStringList kDetailFields{
    QStringLiteral("LEFT_TEXT"),    QStringLiteral("LEFT_AMOUNT"), QStringLiteral("RIGHT_TEXT"),
    QStringLiteral("RIGHT_AMOUNT"), QStringLiteral("LEFT_DATE"),   QStringLiteral("LEFT_ITEM"),
    QStringLiteral("RIGHT_DATE"),   QStringLiteral("RIGHT_ITEM")};
// Parallel to kDetailFields by index; only the first four detail fields appear in the built-in
// template's detail line.
const QStringList kDetailCaptions{
    QStringLiteral("企业方项目"), QStringLiteral("企业方金额"), QStringLiteral("银行方项目"),
    QStringLiteral("银行方金额"), QStringLiteral("企业方日期"), QStringLiteral("企业方摘要"),
    QStringLiteral("银行方日期"), QStringLiteral("银行方摘要")};

// Unboxed cells side by side along a line: captions, values, signatures.
void AddPlainCells(TReportLine *line, const QList<std::tuple<int, const char *, int>> &cells)
{
    // Each tuple is a width, UTF-8 text and an alignment code, passed straight on to AddPlainCell.
    for (const auto &[width, text, align] : cells)
        AddPlainCell(line, width, QString::fromUtf8(text), align);
}

// One printed line of a side; date and item are filled only on item lines and left empty on the
// balance and class lines.
struct SideLine {
    QString text, amount, date, item;
};

// One side: its balance, the two classes each with its items under it.
QList<SideLine> Side(const BalanceStatement &s, bool book)
{
    // The book side uses the bank-only classes and the bank side the book-only ones, as
    // bookAdjusted and bankAdjusted do. E.g. a book side with two BankInBookNot items and none of
    // BankOutBookNot gives five lines: the balance, the 加： line, its two items and the 减： line.
    QList<SideLine> lines;
    lines << SideLine{book ? QStringLiteral("企业银行存款日记账余额") : QStringLiteral("银行对账单余额"),
                      FormatMoney(book ? s.bookBalance : s.bankBalance), {}, {}};
    const ItemClass add = book ? ItemClass::BankInBookNot : ItemClass::BookInBankNot;
    const ItemClass less = book ? ItemClass::BankOutBookNot : ItemClass::BookOutBankNot;
    for (const auto &[c, sign] :
         {qMakePair(add, QStringLiteral("加：")), qMakePair(less, QStringLiteral("减："))}) {
        lines << SideLine{sign + ItemClassText(c), FormatMoney(s.sum(c)), {}, {}};
        for (const OutstandingItem &i : s.items[int(c)]) {
            const QString date = i.date.toString(Qt::ISODate);
            lines << SideLine{QStringLiteral("    ") + date + QLatin1Char(' ') + i.text,
                              FormatMoney(i.amount), date, i.text};
        }
    }
    return lines;
}

// Master fields get data set M and detail fields D, with the two flags set opposite ways; captions
// is indexed with names, so it must be at least as long.
TPrintFieldsArray Fields(const QStringList &names, const QStringList &captions, bool master)
{
    TPrintFieldsArray out;
    for (int i = 0; i < names.size(); ++i)
        out << TPrintField{names[i], captions[i], master ? QStringLiteral("M") : QStringLiteral("D"),
                           master, !master};
    return out;
}

// Every column is declared as text, since all figures are formatted before they go in.
QList<TMemoryDataSet::Field> TextFields(const QStringList &names)
{
    QList<TMemoryDataSet::Field> fields;
    for (const QString &name : names)
        fields << TMemoryDataSet::Field{name, FieldKind::Text};
    return fields;
}

} // namespace

// Lays out the default template: a bold title, three header lines of captions and @M. values, a
// boxed caption line, one boxed detail line bound to the first four detail fields, and a signature
// line; layout runs before the document is streamed.
QByteArray BalanceStatementTemplateBody()
{
    TReportDocument doc;
    TReportCell *title = AddPlainCell(AppendLine(doc, 40), kWidth, kTitle, 1);
    title->font.height = -24;
    title->font.weight = 700;
    // WriteBalanceStatementPdf sets a report variable named 单位名称 for this placeholder cell.
    AddPlainCells(AppendLine(doc, 24), {{70, "单位名称：", 0}, {234, "<单位名称>", 0},
                                     {194, "对账日期：", 2}, {110, "@M.STATEMENT_DATE", 0}});
    // The account's and the bank's names on a line of their own: a branch's
    // name runs long and a name broken over two lines reads badly.
    AddPlainCells(AppendLine(doc, 24), {{70, "资金账号：", 0}, {234, "@M.ACCOUNT_NAME", 0},
                                     {70, "开户银行：", 0}, {234, "@M.BANK_NAME", 0}});
    AddPlainCells(AppendLine(doc, 24),
                  {{70, "账号：", 0}, {234, "@M.BANK_ACCOUNT_NUMBER", 0}, {304, "单位：元", 2}});

    TReportLine *captions = AppendLine(doc, 26);
    TReportLine *detail = AppendLine(doc, 24);
    const int widths[] = {200, 104, 200, 104};
    const char *heads[] = {"企业银行存款日记账", "金额", "银行对账单", "金额"};
    for (int i = 0; i < 4; ++i) {
        AddBoxedCell(captions, widths[i], QString::fromUtf8(heads[i]), 1, true);
        // Amount columns (odd i) take alignment code 2 and text columns code 0, matching the
        // captions above them.
        AddBoxedCell(detail, widths[i], QStringLiteral("#D.") + kDetailFields[i], i % 2 ? 2 : 0);
    }
    AddPlainCells(AppendLine(doc, 30), {{202, "编制：", 0}, {202, "审核：", 0}, {204, "日期：", 0}});
    doc.layout();
    return SaveReportStream(doc);
}

void EnsureBalanceStatementTemplate()
{
    // The built-in template is saved only into an empty group, so templates the user has edited or
    // added are left as they are.
    if (!GroupTemplates(kBalanceStatementPrintGroup).isEmpty())
        return;
    SaveTemplate({kBalanceStatementPrintGroup, kTemplateId, kTitle, QStringLiteral("MD")},
                 BalanceStatementTemplateBody());
}

TMemoryDataSet *BalanceStatementMaster(const BalanceStatement &s, QObject *parent)
{
    // Values in kMasterFields order; the date is written in the yyyy年MM月dd日 pattern and AGREEMENT
    // carries the agrees result as one of two fixed texts.
    const QVariantList row{
        s.accountName,
        s.bankName,
        s.bankAccountNumber,
        s.date.toString(QStringLiteral("yyyy年MM月dd日")),
        FormatMoney(s.bookBalance),
        FormatMoney(s.sum(ItemClass::BankInBookNot)),
        FormatMoney(s.sum(ItemClass::BankOutBookNot)),
        FormatMoney(s.bookAdjusted()),
        FormatMoney(s.bankBalance),
        FormatMoney(s.sum(ItemClass::BookInBankNot)),
        FormatMoney(s.sum(ItemClass::BookOutBankNot)),
        FormatMoney(s.bankAdjusted()),
        s.agrees() ? QStringLiteral("两边调节后的存款余额相等")
                   : QStringLiteral("两边调节后的存款余额不相等")};
    auto *data = new TMemoryDataSet(TextFields(kMasterFields), {row}, parent);
    data->Open();
    return data;
}

TMemoryDataSet *BalanceStatementDetail(const BalanceStatement &s, QObject *parent)
{
    // The two sides line by line; the adjusted balances share the last line.
    const QList<SideLine> left = Side(s, true);
    const QList<SideLine> right = Side(s, false);
    QList<QVariantList> rows;
    // The shorter side is padded because QList::value past the end yields an empty SideLine; e.g.
    // five book lines against three bank lines give five rows, the last two with blank right
    // cells, then the adjusted row.
    for (int i = 0; i < std::max(left.size(), right.size()); ++i) {
        const SideLine l = left.value(i);
        const SideLine r = right.value(i);
        rows << QVariantList{l.text, l.amount, r.text, r.amount, l.date, l.item, r.date, r.item};
    }
    const QString adjusted = QStringLiteral("调节后的存款余额");
    rows << QVariantList{adjusted, FormatMoney(s.bookAdjusted()), adjusted,
                         FormatMoney(s.bankAdjusted()), QString(), QString(), QString(), QString()};
    auto *data = new TMemoryDataSet(TextFields(kDetailFields), rows, parent);
    data->Open();
    return data;
}

void PrintBalanceStatement(const BalanceStatement &s, QWidget *parent)
{
    EnsureBalanceStatementTemplate();
    // The local owner parents both data sets, so they are deleted when this function returns.
    QObject owner;
    TMemoryDataSet *master = BalanceStatementMaster(s, &owner);
    TMemoryDataSet *detail = BalanceStatementDetail(s, &owner);
    TPrintTableRequest request;
    request.Caption = QStringLiteral("设置银行存款余额调节表(报表模板)");
    request.GroupKey = kBalanceStatementPrintGroup;
    request.DefaultKind = 2;
    request.MasterFields = Fields(kMasterFields, kMasterCaptions, true);
    // A statement's template has the header figures beside the lines.
    request.DetailFields = request.MasterFields + Fields(kDetailFields, kDetailCaptions, false);
    request.DataSetPaths = {QStringLiteral("M,BankReconcileForm.Statement"),
                            QStringLiteral("D,BankReconcileForm.Lines")};
    request.DataSets = {{QStringLiteral("M"), master}, {QStringLiteral("D"), detail}};
    // The detail set is registered as the default, as in the PDF path.
    request.DefaultDataSet = detail;
    ShowPrintTable(request, parent);
}

bool WriteBalanceStatementPdf(const BalanceStatement &s, const QString &fileName)
{
    EnsureBalanceStatementTemplate();
    // Relies on EnsureBalanceStatementTemplate having left the group with at least one template
    // for first to take.
    const TemplateRow first = GroupTemplates(kBalanceStatementPrintGroup).first();
    const TemplateBody body = ReadTemplateBody(first.id);
    TReportRunTime runTime;
    // The run time parents both data sets, so they live exactly as long as it does.
    TMemoryDataSet *master = BalanceStatementMaster(s, &runTime);
    TMemoryDataSet *detail = BalanceStatementDetail(s, &runTime);
    // Master and detail fields are registered together, in the same order the print window's
    // detail list uses.
    runTime.SetPrintFields(Fields(kMasterFields, kMasterCaptions, true)
                           + Fields(kDetailFields, kDetailCaptions, false));
    runTime.RegisterDataSet(QStringLiteral("M"), master);
    runTime.RegisterDataSet(QStringLiteral("D"), detail);
    runTime.SetDefaultDataSet(detail);
    runTime.SetVariable(QStringLiteral("单位名称"), CompanyTitle);
    runTime.ReportTitle = first.name;
    // A template whose stored body is not found falls back to the built-in body; a stream the run
    // time refuses ends the export with false before any PDF is written.
    if (!runTime.SetReportStream(body.found ? body.bytes : BalanceStatementTemplateBody()))
        return false;
    return runTime.PrintToPdf(fileName);
}

} // namespace Orb
