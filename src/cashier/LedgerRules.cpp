/*
 * Builds, for the day or month mode, what the ledger window and the row editors need without a
 * window: column names, grid and print layouts, the list and balance statements, the duplicate
 * check and the insert defaults. LedgerColumnsOf is where the mode's table and column names come
 * from, and the other functions here read them from it. BuildLedgerLayout also fixes the column
 * order that LedgerColumnList turns into the SELECT list, so the grid and the statement line up.
 * Amount texts go through one parser, AmountCents, both when a row is saved and when its closing
 * balance is recomputed.
 */
#include "cashier/LedgerRules.h"

#include "cashier/MoneyTypes.h"
#include "cashier/Posting.h"
#include "components/OrbQueryUnit.h"
#include "data/Money.h"
#include "data/OrbFun.h"

namespace Orb {

namespace {

// One grid column; its find kind defaults to "T", and the caption is read as UTF-8 so the Chinese
// literals keep their characters.
TFieldsData Column(const char *field, const char *caption, const char *kind,
                   const char *findKind = "T")
{
    TFieldsData f;
    f.FieldName = QLatin1String(field);
    // The account table shares NOTE and the stamps: every find names the ledger's.
    f.FindAlias = QStringLiteral("A");
    f.Caption = QString::fromUtf8(caption);
    f.DataKind = QLatin1String(kind);
    f.FindKind = QLatin1String(findKind);
    return f;
}

// An amount column: numeric, totalled in the sum row with "@Sum", and given width 21 only in the
// finance format. The name is set after Column because it arrives as a QString from LedgerColumns,
// not as a literal.
TFieldsData Amount(const QString &field, const char *caption, bool financeFormat)
{
    TFieldsData f = Column("", caption, "N");
    f.FieldName = field;
    f.SumKind = QStringLiteral("@Sum");
    if (financeFormat)
        f.Width = 21;
    return f;
}

// Reads an amount shown or typed with a currency sign. Both yen signs are dropped and the rest is
// trimmed before parsing, so " ￥12.30 " is parsed as "12.30". Text the parser rejects, empty text
// included, counts as 0 and does not stop a save or a recompute.
Cents AmountCents(const QString &text)
{
    QString plain = text;
    plain.remove(QChar(0xFFE5)).remove(QChar(0xA5));   // ￥ and ¥
    return ParseCents(plain.trimmed()).value_or(0);
}

} // namespace

LedgerColumns LedgerColumnsOf(LedgerMode mode)
{
    // Day rows are kept in the day table and keyed by a date; any other mode falls through to the
    // month table, keyed by its text label.
    if (mode == LedgerMode::Day)
        return {QStringLiteral("ORB_MONEY_DAY_TABLE"), QStringLiteral("MONEY_DAY_DATE"),
                QStringLiteral("PRIOR_DAY_MONEY"),     QStringLiteral("INTO_DAY_MONEY"),
                QStringLiteral("OUT_DAY_MONEY"),       QStringLiteral("TODAY_DAY_MONEY")};
    return {QStringLiteral("ORB_MONEY_MONTH_TABLE"), QStringLiteral("MONEY_MONTH"),
            QStringLiteral("PRIOR_MONTH_MONEY"),     QStringLiteral("INTO_MONTH_MONEY"),
            QStringLiteral("OUT_MONTH_MONEY"),       QStringLiteral("TODAY_MONTH_MONEY")};
}

LedgerLayout BuildLedgerLayout(LedgerMode mode, bool financeFormat)
{
    const bool day = mode == LedgerMode::Day;
    const LedgerColumns c = LedgerColumnsOf(mode);
    QList<TFieldsData> f;
    // The status is found by choosing one of the two values, and its column carries the caption of
    // the totals row.
    TFieldsData status = Column("STATUS", "状态", "C", "B");
    status.FindValues = QStringLiteral("已审核;未审核");
    status.SumKind = QStringLiteral("合计:");
    f << status;
    // In day mode the period is a date with a date find; in month mode it is the text label, so
    // month finds compare text.
    TFieldsData period = day ? Column("MONEY_DAY_DATE", "借贷日期", "D", "D")
                             : Column("MONEY_MONTH", "台账年月", "C");
    period.SumKind = QStringLiteral("@Count");
    f << period;
    // The account is required and is found through its id column.
    TFieldsData account = Column("MONEY_ACCOUNT_NAME", "资金账号", "C", "ESB");
    account.Required = true;
    account.FindValues = QStringLiteral("MONEY_ACCOUNT_ID");
    f << account;
    // Only month rows have their own start and end dates.
    if (!day)
        f << Column("MONEY_START_DATE", "起始日期", "D", "D")
          << Column("MONEY_END_DATE", "终止日期", "D", "D");
    f << Amount(c.prior, day ? "前日结转" : "前月结转", financeFormat)
      << Amount(c.into, day ? "本日借入" : "本月借入", financeFormat)
      << Amount(c.out, day ? "本日贷出" : "本月贷出", financeFormat)
      << Amount(c.closing, day ? "本日结存" : "本月结存", financeFormat);
    f << Column("NOTE", "备注", "C") << Column("VERIFY_NAME", "审核人员", "C")
      << Column("VERIFY_DATE", "审核日期", "D", "D") << Column("CREATE_NAME", "建档人员", "C")
      << Column("CREATE_DATE", "建档日期", "D", "D") << Column("EDIT_NAME", "修改人员", "C")
      << Column("EDIT_DATE", "修改日期", "D", "D");
    // The id and order columns are hidden and have no caption; the empty caption is what keeps
    // them out of printFields below.
    TFieldsData id = Column("MONEY_ACCOUNT_ID", "", "C");
    id.Visible = false;
    f << id;
    TFieldsData order = Column("ORDER_ID", "", "N");
    order.Visible = false;
    f << order;

    LedgerLayout out;
    for (const TFieldsData &e : f)
        if (!e.Caption.isEmpty())
            out.printFields << TExcelFieldName{e.FieldName, e.Caption};
    out.fields = MakeArray(f);
    return out;
}

namespace {

QString LedgerFrom(LedgerMode mode, const QString &find, const QString &accountCode)
{
    // Joins each ledger row A to its account B by id; find is a condition already written over
    // aliases A and B and is appended as it is.
    QString sql = QStringLiteral(" FROM ") + LedgerColumnsOf(mode).table
                  + QStringLiteral(" A,ORB_MONEY_ACCOUNT_TABLE B WHERE A.MONEY_ACCOUNT_ID = "
                                   "B.MONEY_ACCOUNT_ID");
    if (!find.trimmed().isEmpty())
        sql += QStringLiteral(" AND ") + find;
    // An empty code or the tree root code lists every account; any other code narrows the rows to
    // that account, quoted with QuotedStr.
    if (!accountCode.isEmpty() && accountCode != kTreeRoot)
        sql += QStringLiteral(" AND  (A.MONEY_ACCOUNT_ID = ") + QuotedStr(accountCode)
               + QStringLiteral(") ");
    return sql;
}

// The row's columns in the grid's order: the account's name and order from
// the account table, the rest from the ledger.
QString LedgerColumnList(LedgerMode mode)
{
    QStringList columns;
    // The finance format only changes widths, so false gives the same names in the same order as
    // the grid.
    const LedgerLayout layout = BuildLedgerLayout(mode, false);
    // MONEY_ACCOUNT_NAME and ORDER_ID are taken from B, and every other column, MONEY_ACCOUNT_ID
    // included, from A. In day mode the list starts A.STATUS,A.MONEY_DAY_DATE,B.MONEY_ACCOUNT_NAME
    // and ends A.MONEY_ACCOUNT_ID,B.ORDER_ID.
    for (const TFieldsData &f : *layout.fields)
        columns << (f.FieldName == QLatin1String("MONEY_ACCOUNT_NAME")
                            || f.FieldName == QLatin1String("ORDER_ID")
                        ? QStringLiteral("B.")
                        : QStringLiteral("A."))
                       + f.FieldName;
    return columns.join(QLatin1Char(','));
}

} // namespace

QString LedgerStatement(LedgerMode mode, const QString &find, const QString &accountCode)
{
    // Rows come in period order and, within one period, in the accounts' ORDER_ID order.
    return QStringLiteral("SELECT DISTINCT ") + LedgerColumnList(mode)
           + LedgerFrom(mode, find, accountCode) + QStringLiteral(" ORDER BY A.")
           + LedgerColumnsOf(mode).period + QStringLiteral(",B.ORDER_ID");
}

QString LedgerBalanceStatement(LedgerMode mode, const QString &find, const QString &accountCode)
{
    const LedgerColumns c = LedgerColumnsOf(mode);
    // Three columns, in this order: account name, period and closing balance. Sorting by account
    // first keeps each account's rows together and in time order.
    return QStringLiteral("SELECT B.MONEY_ACCOUNT_NAME,A.") + c.period + QStringLiteral(",A.")
           + c.closing + LedgerFrom(mode, find, accountCode)
           + QStringLiteral(" ORDER BY B.ORDER_ID,A.") + c.period;
}

TCheckDataArray LedgerChecks(LedgerMode mode)
{
    const bool day = mode == LedgerMode::Day;
    const LedgerColumns c = LedgerColumnsOf(mode);
    TCheckData check;
    // A row clashes with another when both its period and its account id match. The period is
    // compared as a date in day mode and as text in month mode.
    check.Conditions[0] = {c.period, c.period, {}, {}, day ? QStringLiteral("D")
                                                            : QStringLiteral("C")};
    check.Conditions[1] = {QStringLiteral("MONEY_ACCOUNT_ID"), QStringLiteral("MONEY_ACCOUNT_ID"),
                           {}, {}, QStringLiteral("C")};
    check.Message = day ? QStringLiteral("有该资金账号该日的日台账记录,日台账日期记录重复")
                        : QStringLiteral("有该资金账号该月台账记录,月台账记录重复");
    check.FieldName = c.period;
    // BaseSQL selects the period and ends at WHERE with no condition of its own.
    check.BaseSQL = QStringLiteral("SELECT ") + c.period + QStringLiteral(" FROM ") + c.table
                    + QStringLiteral(" WHERE ");
    return MakeArray<TCheckData>({check});
}

TInsertDataArray LedgerInsertData(LedgerMode mode)
{
    // Each default pairs a field with a literal value, all of kind "A".
    auto fixed = [](const QString &field, const QString &value) {
        TInsertData e;
        e.FieldName = field;
        e.Kind = QStringLiteral("A");
        e.Value = value;
        return e;
    };
    // A new day row starts on WorkDate as text. A month row starts on the label of WorkDate's
    // month, which is empty when WorkDate is not an ISO date.
    const QString period = mode == LedgerMode::Day
                               ? WorkDate
                               : MonthLabel(QDate::fromString(WorkDate, Qt::ISODate));
    return MakeArray<TInsertData>({fixed(QStringLiteral("STATUS"), kStatusUnverified),
                                   fixed(QStringLiteral("CREATE_NAME"), LogonUserName),
                                   fixed(QStringLiteral("CREATE_DATE"), WorkDate),
                                   fixed(LedgerColumnsOf(mode).period, period)});
}

QString MonthLabel(const QDate &date)
{
    // An invalid date gives an empty label. Otherwise the year is padded to four digits and the
    // month to two, so March is written "03月".
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1年%2月").arg(date.year(), 4, 10, QLatin1Char('0'))
                                     .arg(date.month(), 2, 10, QLatin1Char('0'));
}

void NormaliseLedgerAmounts(TOrbQuery *query, LedgerMode mode)
{
    // Only the amount columns the query has are rewritten. Each is replaced by its parsed value,
    // so a typed "￥1.5" is stored as 1.5 and text the parser rejects as 0.
    for (const QString &field : LedgerColumnsOf(mode).amounts())
        if (query->hasField(field))
            query->setValue(field, CentsToDouble(AmountCents(query->text(field))));
}

QString ClosingText(const QString &prior, const QString &into, const QString &out)
{
    // Works in whole cents: prior "100.00", in "50" and out "30.5" give 10000 + 5000 − 3050 =
    // 11950, which CentsText writes back as text.
    return CentsText(AmountCents(prior) + AmountCents(into) - AmountCents(out));
}

} // namespace Orb
