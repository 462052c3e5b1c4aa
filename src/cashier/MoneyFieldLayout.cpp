/*
 * Builds the cashier journal's columns from the rows of SYS_MONEY_FIELD_TABLE and turns them into
 * field descriptions, sort choices, print columns and one SELECT over ORB_INTO_OUT_MONEY_TABLE
 * aliased M. BuildJournalLayout adds a leading status column, then the layout rows, then the
 * columns kept whatever the layout says, the stamp columns, and last every other stored column as
 * a hidden field. A check on the field name keeps only the first entry of each column.
 * LookupColumn then maps each field to a select expression, and JournalStatement joins that select
 * with the optional find and type conditions.
 */
#include "cashier/MoneyFieldLayout.h"

#include "components/RuleEntries.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "data/Schema.h"

#include <QSqlQuery>

namespace Orb {

namespace {

// When FindTable finds no definition under this name, the hidden stored columns are simply not
// added.
const QString kJournal = QStringLiteral("ORB_INTO_OUT_MONEY_TABLE");

// FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, widths, FIELD_ORDER.
const MoneyFieldRow kDefaultRows[] = {
    {"MONEY_ID", "记录编号", "String", "T", {}, 20, 13, 1},
    {"MONEY_DATE", "借贷日期", "Date", "D", {}, 17, 17, 2},
    {"MONEY_TEXT_FIELD1", "摘要", "String", "DT", {}, 20, 20, 3},
    {"MONEY_ACCOUNT_NAME", "资金账号", "String", "DT", {}, 20, 20, 5},
    {"MONEY_INTO_NUMBER", "借入金额", "Float", "T", {}, 0, 10, 6},
    {"MONEY_OUT_NUMBER", "贷出金额", "Float", "T", {}, 0, 10, 7},
    {"MONEY_EMPLOYEE_NAME", "经办人员", "String", "DT", {}, 20, 20, 8},
    {"MONEY_TEXT_NOTE", "备注", "String", "T", {}, 160, 80, 21},
};

QString DataKindOf(const QString &type)
{
    return DataKindOfType(type);
}

// Fields are visible unless false is passed, which only the stored columns appended hidden at the
// end do.
TFieldsData Entry(const QString &field, const QString &caption, const QString &kind,
                  const QString &findKind, bool visible = true)
{
    return FieldEntry(field, caption, kind, findKind, visible);
}

// The columns of the list that are not stored: names looked up by key and the balance.
QString LookupColumn(const QString &name)
{
    // Each looked-up expression is aliased back to the field name, so the result column keeps the
    // name the field descriptions use. The balance counts a null amount as zero: into 50 and out
    // null gives 50. Any other name is read as a stored column of M.
    if (name == QLatin1String("MONEY_ACCOUNT_NAME"))
        return QStringLiteral("(SELECT A.MONEY_ACCOUNT_NAME FROM ORB_MONEY_ACCOUNT_TABLE A "
                              "WHERE A.MONEY_ACCOUNT_ID = M.MONEY_ACCOUNT_ID) AS "
                              "MONEY_ACCOUNT_NAME");
    if (name == QLatin1String("MONEY_TYPE_NAME"))
        return QStringLiteral("(SELECT T.MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE T "
                              "WHERE T.MONEY_TYPE_ID = M.MONEY_TYPE_ID) AS MONEY_TYPE_NAME");
    if (name == QLatin1String("MONEY_SUM_NUMBER"))
        return QStringLiteral("(COALESCE(M.MONEY_INTO_NUMBER,0) - COALESCE(M.MONEY_OUT_NUMBER,0))"
                              " AS MONEY_SUM_NUMBER");
    return QStringLiteral("M.") + name;
}

// Each row is column name, caption and data kind; a kind of "D" also gets the find kind "D", any
// other kind gets "T".
const char *const kStamps[][3] = {
    {"VERIFY_NAME", "审核人员", "C"}, {"VERIFY_DATE", "审核日期", "D"},
    {"CREATE_NAME", "建档人员", "C"}, {"CREATE_DATE", "建档日期", "D"},
    {"EDIT_NAME", "修改人员", "C"},   {"EDIT_DATE", "修改日期", "D"},
};

// Columns shown whatever the layout says.
bool AlwaysShown(const QString &name)
{
    // These names are made visible after all fields are gathered, whichever entry added the column
    // and whatever visibility it was given.
    static const QStringList shown{"STATUS", "MONEY_ID", "MONEY_INTO_NUMBER",
                                   "MONEY_OUT_NUMBER", "MONEY_SUM_NUMBER"};
    return shown.contains(name);
}

} // namespace

QList<MoneyFieldRow> ReadMoneyFields()
{
    return ReadFieldRows(QStringLiteral("SYS_MONEY_FIELD_TABLE"));
}

bool SeedMoneyFields()
{
    return SeedFieldRows(QStringLiteral("SYS_MONEY_FIELD_TABLE"),
                         QList<MoneyFieldRow>(std::begin(kDefaultRows), std::end(kDefaultRows)));
}

bool HasAccountField()
{
    return !GetSqlText(QStringLiteral("SELECT  FIELD_NAME  FROM  SYS_MONEY_FIELD_TABLE WHERE "
                                      "FIELD_NAME = 'MONEY_ACCOUNT_NAME'"))
                .isEmpty();
}

JournalLayout BuildJournalLayout(const QList<MoneyFieldRow> &rows, bool financeFormat)
{
    JournalLayout out;
    QList<TFieldsData> fields;
    QStringList columns;
    // The first entry of a column wins. A layout row keeps its own caption and width over the
    // fallback entries added later, and a repeated name adds no second select column. printFields
    // is appended outside this check.
    auto add = [&](const TFieldsData &f) {
        if (columns.contains(f.FieldName))
            return;
        columns << f.FieldName;
        fields << f;
    };
    // The status column always comes first, is required, offers the two values to find by and
    // carries the "合计" footer.
    TFieldsData status = Entry(QStringLiteral("STATUS"), QStringLiteral("状态"),
                               QStringLiteral("C"), QStringLiteral("B"));
    status.Width = 8;
    status.Required = true;
    status.FindValues = QStringLiteral("未审核;已审核");
    status.SumKind = QStringLiteral("合计");
    add(status);
    out.printFields << TExcelFieldName{status.FieldName, status.Caption};
    for (const MoneyFieldRow &r : rows) {
        TFieldsData f = Entry(r.name, r.caption, DataKindOf(r.type), r.findType);
        f.Width = r.displayWidth;
        // Numeric columns get a summed footer; MONEY_ID, which is not numeric in the default rows,
        // gets a counted one.
        if (f.DataKind == QLatin1String("N"))
            f.SumKind = QStringLiteral("@Sum");
        else if (r.name == QLatin1String("MONEY_ID"))
            f.SumKind = QStringLiteral("@Count");
        // The account name is found by ESB against MONEY_ACCOUNT_ID rather than by its text.
        if (r.name == QLatin1String("MONEY_ACCOUNT_NAME")) {
            f.FindKind = QStringLiteral("ESB");
            f.FindValues = QStringLiteral("MONEY_ACCOUNT_ID");
        }
        const bool money = r.name == QLatin1String("MONEY_INTO_NUMBER")
                           || r.name == QLatin1String("MONEY_OUT_NUMBER");
        // In finance format, the into and out amounts become numeric, summed, find-by-text and 21
        // wide, whatever type their row gives.
        if (money && financeFormat) {
            f.DataKind = QStringLiteral("N");
            f.FindKind = QStringLiteral("T");
            f.SumKind = QStringLiteral("@Sum");
            f.Width = 21;
        }
        add(f);
        out.printFields << TExcelFieldName{r.name, r.caption};
        // Only rows whose orderType is "是" become sort choices; readList offers the choice only
        // when there are at least two.
        if (r.orderType == QStringLiteral("是")) {
            out.sortCaptions << r.caption;
            out.sortFields << r.name;
        }
        // The balance sits right after the out amount in the layout's order. When no row names
        // MONEY_OUT_NUMBER, it is added later by the fallback loop with an empty caption.
        if (r.name == QLatin1String("MONEY_OUT_NUMBER")) {
            TFieldsData sum = Entry(QStringLiteral("MONEY_SUM_NUMBER"), QStringLiteral("余额"),
                                    QStringLiteral("N"), QString());
            sum.SumKind = QStringLiteral("@Sum");
            add(sum);
        }
    }
    // Kept in sight when the layout leaves them out.
    add(Entry(QStringLiteral("MONEY_ID"), QStringLiteral("记录编号"), QStringLiteral("C"),
              QStringLiteral("T")));
    // These fallbacks have empty captions and take effect only for the amounts the layout left
    // out.
    for (const char *money : {"MONEY_INTO_NUMBER", "MONEY_OUT_NUMBER", "MONEY_SUM_NUMBER"}) {
        TFieldsData f = Entry(QLatin1String(money), QString(), QStringLiteral("N"), QString());
        f.SumKind = QStringLiteral("@Sum");
        add(f);
    }
    add(Entry(QStringLiteral("MONEY_TYPE_NAME"), QStringLiteral("借贷科目"), QStringLiteral("C"),
              QString()));
    out.printFields << TExcelFieldName{QStringLiteral("MONEY_TYPE_NAME"),
                                       QStringLiteral("借贷科目")};
    for (const auto &s : kStamps) {
        const QString kind = QLatin1String(s[2]);
        add(Entry(QLatin1String(s[0]), QString::fromUtf8(s[1]), kind,
                  kind == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("T")));
        out.printFields << TExcelFieldName{QLatin1String(s[0]), QString::fromUtf8(s[1])};
    }
    // The stored columns the layout does not show stay in the list, out of sight,
    // so that a save writes the whole row.
    if (const TableDef *table = FindTable(kJournal))
        for (const ColumnDef &c : table->columns)
            add(Entry(c.name, QString(), QString(), QString(), false));
    // The select is built in the same order as fields, so the i-th query column matches the i-th
    // field description.
    QStringList select;
    for (TFieldsData &f : fields) {
        select << LookupColumn(f.FieldName);
        if (AlwaysShown(f.FieldName))
            f.Visible = true;
    }
    out.fields = MakeArray(fields);
    // The find fields take the same list, hidden stored columns included.
    out.findFields = fields;
    // With the default rows this starts "SELECT M.STATUS,M.MONEY_ID,M.MONEY_DATE,...".
    out.select = QStringLiteral("SELECT ") + select.join(QLatin1Char(','))
                 + QStringLiteral(" FROM ORB_INTO_OUT_MONEY_TABLE M");
    return out;
}

// Blank or whitespace-only conditions are dropped, and the rest are kept untrimmed. For example,
// find "A" and an empty type give select + " WHERE A"; with both present it is " WHERE A AND B".
// The caller appends the ORDER BY.
QString JournalStatement(const QString &select, const QString &find, const QString &type)
{
    QStringList conditions;
    for (const QString &c : {find, type})
        if (!c.trimmed().isEmpty())
            conditions << c;
    if (conditions.isEmpty())
        return select;
    return select + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

} // namespace Orb
