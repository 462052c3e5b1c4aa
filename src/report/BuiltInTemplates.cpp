/*
 * Builds the built-in list templates from a fixed table of listings and installs them in the open
 * book. Each listing becomes a template row of kind "M" and a template stream, which ListingBody
 * lays out as follows: a bold title line, a line with the company name and the page number, then a
 * caption line, a detail line and a total line with one cell per column. InstallBuiltInTemplates
 * runs two queries to learn which built-in ids already have a row and which have a body. Then,
 * inside one transaction, it registers the missing rows or writes the missing bodies, and it lays
 * out a body only when that body is written.
 */
#include "report/BuiltInTemplates.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "report/ReportDocument.h"
#include "report/ReportStream.h"

#include <QSet>

namespace Orb {

namespace {

// One column of a listing. The caption goes into the caption line and the text goes into the
// detail line.
struct Column {
    const char *caption;
    const char *text;     // what the detail cell prints
    int width;
    bool amount = false;  // right-aligned, two decimals, totalled
};

// The group, id and title become the first three fields of the template row, in that order (see
// ListingRow). In every listing below the column widths add up to 644.
struct Listing {
    const char *id;
    const char *group;
    const char *title;
    QList<Column> columns;   // widths add up to the printable width of A4
};

// A function-local static built on the first call. BuiltInTemplates, StoredIds and
// InstallBuiltInTemplates all walk this same list, so their ids always agree.
const QList<Listing> &Listings()
{
    static const QList<Listing> listings{
        {"200700000007", "MoneyIntoOutForm", "资金借贷记录报表",
         {{"序号", "<序号>", 36},
          {"借贷日期", "#D.MONEY_DATE", 80},
          {"记录编号", "#D.MONEY_ID", 84},
          {"资金账号", "#D.MONEY_ACCOUNT_NAME", 84},
          {"摘要", "#D.MONEY_TEXT_FIELD1", 120},
          {"借入金额", "#D.MONEY_INTO_NUMBER", 90, true},
          {"贷出金额", "#D.MONEY_OUT_NUMBER", 90, true},
          {"状态", "#D.STATUS", 60}}},
        {"200700000008", "IntoOutMoneyAccountForm1", "资金账号日台账",
         {{"借贷日期", "#D.MONEY_DAY_DATE", 80},
          {"资金账号", "#D.MONEY_ACCOUNT_NAME", 104},
          {"前日结转", "#D.PRIOR_DAY_MONEY", 100},
          {"本日借入", "#D.INTO_DAY_MONEY", 100, true},
          {"本日贷出", "#D.OUT_DAY_MONEY", 100, true},
          {"本日结存", "#D.TODAY_DAY_MONEY", 100},
          {"状态", "#D.STATUS", 60}}},
        {"200700000009", "IntoOutMoneyAccountForm2", "资金账号月台账",
         {{"台账年月", "#D.MONEY_MONTH", 80},
          {"资金账号", "#D.MONEY_ACCOUNT_NAME", 104},
          {"前月结转", "#D.PRIOR_MONTH_MONEY", 100},
          {"本月借入", "#D.INTO_MONTH_MONEY", 100, true},
          {"本月贷出", "#D.OUT_MONTH_MONEY", 100, true},
          {"本月结存", "#D.TODAY_MONTH_MONEY", 100},
          {"状态", "#D.STATUS", 60}}},
        {"200700000019", "MoneyIntoOutQueryForm", "资金借贷数据统计报表",
         {{"序号", "<序号>", 36},
          {"借贷科目", "#D.MONEY_TYPE_NAME", 208},
          {"借入金额", "#D.MONEY_INTO_NUMBER", 133, true},
          {"贷出金额", "#D.MONEY_OUT_NUMBER", 133, true},
          {"资金余额", "#D.MONEY_SUM_NUMBER", 134, true}}},
        {"200700000010", "EmployeeFormMaster", "员工资料",
         {{"序号", "<序号>", 36},
          {"员工编号", "#D.EMPLOYEE_ID", 124},
          {"员工姓名", "#D.EMPLOYEE_NAME", 120},
          {"备注", "#D.EMPLOYEE_TEXT_NOTE", 364}}},
    };
    return listings;
}


// Appends a line to the document and fixes its height, so a caller can add cells to the new line
// in one expression.
TReportLine *AddLine(TReportDocument &doc, int height)
{
    TReportLine *line = doc.appendLine();
    line->userHeight = height;
    return line;
}

QByteArray ListingBody(const Listing &listing)
{
    // The page width is the sum of the column widths, for example 36+80+84+84+120+90+90+60 = 644
    // for the journal list. The title and the company/page line span that whole width.
    int width = 0;
    for (const Column &c : listing.columns)
        width += c.width;
    TReportDocument doc;
    TReportCell *title = AddPlainCell(AddLine(doc, 40), width, QString::fromUtf8(listing.title), 1);
    title->font.height = -24;
    title->font.weight = 700;
    TReportLine *page = AddLine(doc, 24);
    // The two halves are width/2 and width - width/2, so an odd total loses nothing: 645 splits
    // into 322 and 323.
    AddPlainCell(page, width / 2, QStringLiteral("<单位名称>"), 0);
    AddPlainCell(page, width - width / 2, QStringLiteral("<PageNum/>"), 2);

    TReportLine *captions = AddLine(doc, 26);
    TReportLine *detail = AddLine(doc, 24);
    TReportLine *total = AddLine(doc, 24);
    // The three cells of a column are added to their lines in the same order, so index i names the
    // same column in all three lines.
    for (int i = 0; i < listing.columns.size(); ++i) {
        const Column &c = listing.columns[i];
        TReportCell *head = captions->addCell();
        TReportCell *cell = detail->addCell();
        TReportCell *sum = total->addCell();
        for (TReportCell *each : {head, cell, sum})
            each->font.height = kBodyFontHeight;
        head->setWidth(c.width);
        head->text = QString::fromUtf8(c.caption);
        head->hAlign = 1;
        head->font.weight = 700;
        cell->setWidth(c.width);
        cell->text = QString::fromUtf8(c.text);
        sum->setWidth(c.width);
        // The first column's total cell reads "合计". If that column were an amount, the Sum text
        // below would replace it.
        if (i == 0)
            sum->text = QStringLiteral("合计");
        if (c.amount) {
            cell->hAlign = sum->hAlign = 2;
            cell->displayFormat = sum->displayFormat = QStringLiteral("#,##0.00");
            // The column number passed to Sum is one-based. In the journal list, 借入金额 is column 6,
            // so its total cell reads "<Sum(6)>".
            sum->text = QStringLiteral("<Sum(%1)>").arg(i + 1);
        }
        // The running-number column is centred, using the same alignment value as the captions.
        if (c.text == QByteArrayLiteral("<序号>"))
            cell->hAlign = 1;
    }
    // Lays the document out before it is streamed. This is the costly step that
    // InstallBuiltInTemplates skips for rows that already have a body.
    doc.layout();
    return SaveReportStream(doc);
}

TemplateRow ListingRow(const Listing &l)
{
    // Every built-in template is registered with kind "M".
    return {QString::fromUtf8(l.group), QString::fromUtf8(l.id), QString::fromUtf8(l.title),
            QStringLiteral("M")};
}

} // namespace

// Lays out every body at once, unlike InstallBuiltInTemplates, which builds a body only where one
// is missing.
QList<BuiltInTemplate> BuiltInTemplates()
{
    QList<BuiltInTemplate> templates;
    for (const Listing &l : Listings())
        templates.append({ListingRow(l), ListingBody(l)});
    return templates;
}

namespace {

// The built-in templates' ids that a table holds, asked in one statement.
QSet<QString> StoredIds(const QString &table)
{
    // The ids are quoted and joined with commas into one IN list, so a single query answers for
    // all five listings. The table name is concatenated as given.
    QStringList ids;
    for (const Listing &l : Listings())
        ids << QuotedStr(QString::fromUtf8(l.id));
    QSet<QString> stored;
    auto q = OpenSql(QStringLiteral("SELECT PRINT_ID FROM ") + table
                     + QStringLiteral(" WHERE PRINT_ID IN (") + ids.join(QLatin1Char(','))
                     + QLatin1Char(')'));
    // FieldText turns each PRINT_ID into text, so the set can be compared with TemplateRow ids.
    while (q->next())
        stored.insert(FieldText(q->value(0)));
    return stored;
}

} // namespace

// Every opening of a book comes here; a body is laid out (its text measured,
// which loads the fonts) only for a row that needs it.
void InstallBuiltInTemplates(bool addMissingRows)
{
    // Every write in the loop belongs to this one transaction, and it is committed only after all
    // listings are handled.
    Transaction t;
    // Both id sets are read before the loop, so a listing whose row and body already exist costs
    // no further query.
    const QSet<QString> rows = StoredIds(QStringLiteral("SYS_PRINT_NAME_TABLE"));
    const QSet<QString> bodies = StoredIds(kTemplateBodyTable);
    for (const Listing &l : Listings()) {
        const TemplateRow row = ListingRow(l);
        // A missing row is saved together with its body, and only when addMissingRows is set.
        if (!rows.contains(row.id)) {
            if (addMissingRows)
                SaveTemplate(row, ListingBody(l));
        }
        else if (!bodies.contains(row.id) && !ReadTemplateBody(row.id).found)
            WriteTemplateBody(row.id, ListingBody(l));
    }
    t.commit();
}

} // namespace Orb
