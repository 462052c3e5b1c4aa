/*
 * Computes the rows of the daily fund report from the database and reshapes them for display.
 * ComputeDayReport opens one read snapshot and reads the accounts, cash first. It then reads each
 * account's balance before the start of the ledger period of the first day, and per account and
 * day sums in whole cents. AccountRows walks every day from that period start to carry the balance
 * and the month totals, and keeps only days from the requested start. In a verified report without
 * separate transfers, closed days then take the figures stored at closing. RowsOfDay,
 * SummariseRange and DayReportLines turn the rows into one day, one row per account over a range,
 * or the printed lines with subtotals and a total.
 */
#include "cashday/DayReport.h"

#include "cashier/AccountPeriod.h"
#include "cashier/LedgerValues.h"
#include "cashier/Posting.h"
#include "data/Database.h"
#include "data/Money.h"
#include "data/OrbFun.h"

#include <QHash>
#include <QSqlQuery>
#include <QVector>
#include <algorithm>

namespace Orb {

namespace {

// A fund account as read from the account table, with order being its position after cash accounts
// are moved ahead of bank accounts.
struct Account {
    QString id;
    QString name;
    QString note;
    AccountGroup group = AccountGroup::Bank;
    int order = 0;
    Cents opening = 0;
    Cents limit = 0;   // 0: no holding limit
    // Invalid when the account has no start date, and then no day of the report is skipped for it.
    QDate start;
};

// One account's movements of one day.
struct DaySums {
    // Sums over all of the day's entries, transfers included; AccountRows takes the transfer parts
    // out only when transfers are kept apart.
    Cents into = 0;
    Cents out = 0;
    Cents transferIn = 0;
    Cents transferOut = 0;
    // Number of entries of the account on that day, from COUNT(*).
    qint64 count = 0;
};

// A NULL aggregate, such as a SUM over no rows, counts as zero cents.
Cents CentsValue(const QVariant &v)
{
    return v.isNull() ? 0 : SumCentsValue(v);
}

QString CentsOfColumn(const QString &column)
{
    return QStringLiteral("CAST(ROUND(COALESCE(%1,0)*100) AS BIGINT)").arg(column);
}

// An account is cash when its type text starts with 现金, otherwise bank.
QList<Account> ReadAccounts(QSqlDatabase db)
{
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,MONEY_ACCOUNT_TYPE,NOTE,"
                           "START_MONEY_ACCOUNT,CASH_HOLD_LIMIT,START_MONEY_ACCOUNT_DATE "
                           "FROM ORB_MONEY_ACCOUNT_TABLE ORDER BY ORDER_ID,MONEY_ACCOUNT_ID"));
    QList<Account> accounts;
    while (q.next()) {
        Account a;
        a.id = FieldText(q.value(0));
        a.name = FieldText(q.value(1));
        a.group = FieldText(q.value(2)).startsWith(QStringLiteral("现金")) ? AccountGroup::Cash
                                                                           : AccountGroup::Bank;
        a.note = FieldText(q.value(3));
        a.opening = q.value(4).isNull() ? 0 : CentsOf(q.value(4).toDouble());
        a.limit = q.value(5).isNull() ? 0 : CentsOf(q.value(5).toDouble());
        a.start = FieldDate(q.value(6));
        accounts << a;
    }
    // The stable sort moves every cash account ahead of the bank accounts while keeping the
    // ORDER_ID, then id, order inside each group.
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const Account &x, const Account &y) { return x.group < y.group; });
    // order is the final position, cash accounts first.
    for (int i = 0; i < accounts.size(); ++i)
        accounts[i].order = i;
    return accounts;
}

// Entries of a money type marked 内部转账, or of a type under such a one.
QString TransferCondition(QSqlDatabase db)
{
    QSqlQuery q = Database::Exec(db, QStringLiteral("SELECT MONEY_TYPE_ID FROM "
                                                    "ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                                                    "INTERNAL_TRANSFER = '是'"));
    QStringList terms;
    // The LIKE prefix also matches every money type whose id begins with a transfer type's id, the
    // types under it.
    while (q.next())
        terms << QStringLiteral("MONEY_TYPE_ID LIKE ") + QuotedStr(FieldText(q.value(0)) + QLatin1Char('%'));
    // Empty text when no type is marked as a transfer; SumsPerDay then reports zero transfers.
    return terms.isEmpty() ? QString() : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The balance of each account at the end of the day before `day`: the
// verified day ledger's last row before it (the opening balance when there is
// none), plus the unverified entries before it when they count.
QHash<QString, Cents> BalancesBefore(QSqlDatabase db, const QList<Account> &accounts,
                                     const QDate &day, bool verifiedOnly)
{
    // Every listed account starts at its opening balance, which stays when the day ledger has no
    // row for it before the day.
    QHash<QString, Cents> balance;
    for (const Account &a : accounts)
        balance.insert(a.id, a.opening);
    // The subquery takes the account's latest ledger row dated before the day, as cents.
    QSqlQuery ledger = Database::Exec(
        db, QStringLiteral("SELECT a.MONEY_ACCOUNT_ID,(SELECT %1 FROM ORB_MONEY_DAY_TABLE d "
                           "WHERE d.MONEY_ACCOUNT_ID = a.MONEY_ACCOUNT_ID AND d.MONEY_DAY_DATE < %2 "
                           "ORDER BY d.MONEY_DAY_DATE DESC LIMIT 1) FROM ORB_MONEY_ACCOUNT_TABLE a")
                .arg(CentsOfColumn(QStringLiteral("d.TODAY_DAY_MONEY")), DateLiteral(day)));
    // A NULL from the subquery means no such ledger row; ids outside the account list are ignored.
    while (ledger.next())
        if (!ledger.value(1).isNull() && balance.contains(FieldText(ledger.value(0))))
            balance[FieldText(ledger.value(0))] = CentsValue(ledger.value(1));
    // With verified entries only, the ledger balance is the result.
    if (verifiedOnly)
        return balance;
    // Per account, so that each sum walks the status index from its account
    // and status to the day, over the unverified entries only.
    QSqlQuery open = Database::Exec(
        db, QStringLiteral("SELECT a.MONEY_ACCOUNT_ID,(SELECT CAST(SUM(%1 - %2) AS BIGINT) FROM "
                           "ORB_INTO_OUT_MONEY_TABLE e WHERE e.STATUS = %3 AND "
                           "e.MONEY_ACCOUNT_ID = a.MONEY_ACCOUNT_ID AND e.MONEY_DATE < %4) "
                           "FROM ORB_MONEY_ACCOUNT_TABLE a")
                .arg(CentsOfColumn(QStringLiteral("e.MONEY_INTO_NUMBER")),
                     CentsOfColumn(QStringLiteral("e.MONEY_OUT_NUMBER")),
                     QuotedStr(kStatusUnverified), DateLiteral(day)));
    // All unverified entries dated before the day are added as a whole on top of the ledger
    // balance.
    while (open.next()) {
        const QString id = FieldText(open.value(0));
        if (balance.contains(id))
            balance[id] += CentsValue(open.value(1));
    }
    return balance;
}

// Each account's movements per day from `first` to `last`, by day offset.
QHash<QString, QVector<DaySums>> SumsPerDay(QSqlDatabase db, const QDate &first, const QDate &last,
                                            bool verifiedOnly)
{
    const QString transfer = TransferCondition(db);
    const QString in = CentsOfColumn(QStringLiteral("MONEY_INTO_NUMBER"));
    const QString out = CentsOfColumn(QStringLiteral("MONEY_OUT_NUMBER"));
    // With no transfer types the two transfer columns are the constants 0,0, so the query always
    // yields seven columns.
    const QString transferSums =
        transfer.isEmpty() ? QStringLiteral("0,0")
                           : QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END),"
                                            "SUM(CASE WHEN %1 THEN %3 ELSE 0 END)")
                                 .arg(transfer, in, out);
    // Wrapped on SQLite so that its planner walks the date index of the range
    // rather than the status index, which holds every verified entry of the
    // book. PostgreSQL walks the date index either way, but wrapped it can no
    // longer tell how many rows match and sorts them to group them: twice
    // the time.
    const QString statusColumn = db.driverName() == QLatin1String("QPSQL")
                                     ? QStringLiteral("STATUS")
                                     : QStringLiteral("COALESCE(STATUS,'')");
    // Only verified entries, or verified and unverified ones; entries of any other status never
    // count.
    const QString status = verifiedOnly
                               ? statusColumn + QStringLiteral(" = ") + QuotedStr(kStatusVerified)
                               : statusColumn + QStringLiteral(" IN (%1,%2)")
                                     .arg(QuotedStr(kStatusVerified), QuotedStr(kStatusUnverified));
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_DATE,%1,%2,COUNT(*),%3 "
                           "FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_DATE >= %4 AND "
                           "MONEY_DATE <= %5 AND %6 GROUP BY MONEY_ACCOUNT_ID,MONEY_DATE")
                .arg(SumCentsSql(QStringLiteral("MONEY_INTO_NUMBER")),
                     SumCentsSql(QStringLiteral("MONEY_OUT_NUMBER")), transferSums,
                     DateLiteral(first), DateLiteral(last), status));
    // Days in the range, both ends included: the 1st to the 3rd gives 3.
    const qint64 days = first.daysTo(last) + 1;
    QHash<QString, QVector<DaySums>> sums;
    while (q.next()) {
        const qint64 offset = first.daysTo(FieldDate(q.value(1)));
        // Rows dated outside the range are dropped.
        if (offset < 0 || offset >= days)
            continue;
        QVector<DaySums> &account = sums[FieldText(q.value(0))];
        // An account's vector is sized to the whole range on its first row, so days without
        // entries stay zero; an account with no entries in the range gets no vector.
        if (account.isEmpty())
            account.resize(days);
        DaySums &s = account[offset];
        s.into = CentsValue(q.value(2));
        s.out = CentsValue(q.value(3));
        s.count = q.value(4).toLongLong();
        s.transferIn = CentsValue(q.value(5));
        s.transferOut = CentsValue(q.value(6));
    }
    return sums;
}

// Only cash accounts warn: below zero, or above a positive limit; with a limit of 500000 cents,
// 500001 warns and 500000 does not.
bool OutsideLimit(const Account &a, Cents balance)
{
    return a.group == AccountGroup::Cash && (balance < 0 || (a.limit > 0 && balance > a.limit));
}

// One account's rows from `first` (the start of the ledger month of the
// report's first day) to the report's last day; rows before `from` only
// carry the balance and the month totals.
QList<DayReportRow> AccountRows(const Account &a, Cents balance, const QVector<DaySums> &sums,
                                const QDate &first, const QDate &from,
                                const QStringList &monthLabels, bool transfersApart)
{
    QList<DayReportRow> rows;
    QString month;
    Cents monthInto = 0;
    Cents monthOut = 0;
    // monthLabels has one label per day from first, so i is also the index into sums.
    for (qint64 i = 0; i < monthLabels.size(); ++i) {
        const QDate day = first.addDays(i);
        // Days before the start date are skipped entirely, so the balance passed in is carried
        // unchanged to the start day.
        if (a.start.isValid() && day < a.start)
            continue;
        // The month totals restart whenever the ledger period label changes.
        if (monthLabels[i] != month) {
            month = monthLabels[i];
            monthInto = monthOut = 0;
        }
        // An account with no entries in the range has an empty vector and gets zero sums on every
        // day.
        const DaySums s = sums.isEmpty() ? DaySums{} : sums[i];
        DayReportRow r;
        r.date = day;
        r.accountId = a.id;
        r.accountName = a.name;
        r.description = a.group == AccountGroup::Bank ? a.note : QString();
        r.group = a.group;
        r.prior = balance;
        r.count = s.count;
        // Example: into 500 with 200 of it a transfer, out 300 with 100 of it a transfer, gives
        // into 300, out 200 and transfer 100, so today is prior + 200 either way.
        if (transfersApart) {
            r.into = s.into - s.transferIn;
            r.out = s.out - s.transferOut;
            r.transfer = s.transferIn - s.transferOut;
        } else {
            r.into = s.into;
            r.out = s.out;
        }
        r.today = r.prior + r.into - r.out + r.transfer;
        monthInto += r.into;
        monthOut += r.out;
        r.monthInto = monthInto;
        r.monthOut = monthOut;
        r.warning = OutsideLimit(a, r.today);
        balance = r.today;
        // Days before from still advance the balance and the month totals, but only days from from
        // on are returned.
        if (day >= from)
            rows << r;
    }
    return rows;
}

// The report's statements read one state of the book, so another
// workstation's posting between two of them cannot show in one figure and
// be missing from the next. A caller's own transaction is that state already.
class ReadSnapshot {
public:
    // The snapshot is its own only when the caller has no transaction open on the connection.
    explicit ReadSnapshot(QSqlDatabase db) : m_db(db), m_own(!Transaction::IsOpen(db))
    {
        // PostgreSQL gets a read-only repeatable-read transaction; other drivers get a plain
        // BEGIN.
        if (m_own)
            Database::Exec(m_db, db.driverName() == QLatin1String("QPSQL")
                                     ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ "
                                                      "READ ONLY")
                                     : QStringLiteral("BEGIN"));
    }
    ~ReadSnapshot()
    {
        // Rolled back because the snapshot only reads; a caller's transaction is left alone.
        if (m_own)
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    }
    // Copies are deleted so that one snapshot never issues two ROLLBACKs.
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    QSqlDatabase m_db;
    bool m_own;
};

// A closed day shows the figures stored when it was closed: a reprint is
// the page that was signed that evening.
void ShowClosedDaysAsClosed(QSqlDatabase db, const QList<Account> &accounts, const QDate &from,
                            const QDate &to, QList<DayReportRow> &rows)
{
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_ID,CLOSE_DATE,PRIOR_DAY_MONEY,INTO_DAY_MONEY,"
                           "OUT_DAY_MONEY,TODAY_DAY_MONEY,ENTRY_COUNT FROM ORB_DAY_CLOSE_TABLE "
                           "WHERE CLOSE_DATE >= ")
                + DateLiteral(from) + QStringLiteral(" AND CLOSE_DATE <= ") + DateLiteral(to));
    QHash<QString, QList<QVariant>> closed;
    // Keyed by account id and ISO date, the same key the rows are looked up by below.
    while (q.next())
        closed.insert(FieldText(q.value(0)) + QLatin1Char('|')
                          + FieldDate(q.value(1)).toString(Qt::ISODate),
                      {q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
    if (closed.isEmpty())
        return;
    QHash<QString, const Account *> byId;
    for (const Account &a : accounts)
        byId.insert(a.id, &a);
    // Stored text is parsed as exact cents first, with the double value as the fallback.
    auto cents = [](const QVariant &v) {
        const std::optional<Cents> c = ParseCents(FieldText(v));
        return c ? *c : CentsOf(v.toDouble());
    };
    for (DayReportRow &r : rows) {
        const auto it = closed.constFind(r.accountId + QLatin1Char('|')
                                         + r.date.toString(Qt::ISODate));
        if (it == closed.constEnd())
            continue;
        // Values by index: 0 prior, 1 into, 2 out, 3 today, 4 count.
        const Cents into = cents(it->at(1));
        const Cents out = cents(it->at(2));
        // The row's month totals shift by the difference between the stored and the computed
        // figures, on this row only.
        r.monthInto += into - r.into;
        r.monthOut += out - r.out;
        r.prior = cents(it->at(0));
        r.into = into;
        r.out = out;
        r.today = cents(it->at(3));
        r.count = it->at(4).toLongLong();
        // The warning follows the stored closing balance.
        if (const Account *a = byId.value(r.accountId))
            r.warning = OutsideLimit(*a, r.today);
    }
}

} // namespace

QList<DayReportRow> ComputeDayReport(QSqlDatabase db, const DayReportOptions &options)
{
    // With no valid end date the report covers one day.
    const QDate to = options.to.isValid() ? options.to : options.from;
    // An invalid start date, or an end before the start, gives no rows.
    if (!options.from.isValid() || to < options.from)
        return {};
    // Every statement below reads through this snapshot until the function returns.
    ReadSnapshot snapshot(db);
    const int closingDay = ReadClosingDay(db);
    // The walk starts at the start of from's ledger period, or at from if that is earlier, so
    // month totals include the days before from.
    const QDate first = std::min(options.from, AccountPeriod(options.from, closingDay).first);
    QStringList monthLabels;
    for (QDate d = first; d <= to; d = d.addDays(1))
        monthLabels << AccountPeriod(d, closingDay).label;
    const QList<Account> accounts = ReadAccounts(db);
    // Balances are taken before first, not before from, since AccountRows walks the days from
    // first.
    const QHash<QString, Cents> opening = BalancesBefore(db, accounts, first, options.verifiedOnly);
    const QHash<QString, QVector<DaySums>> sums = SumsPerDay(db, first, to, options.verifiedOnly);
    QList<QList<DayReportRow>> perAccount;
    for (const Account &a : accounts)
        perAccount << AccountRows(a, opening.value(a.id), sums.value(a.id), first, options.from,
                                  monthLabels, options.transfersApart);
    QList<DayReportRow> rows;
    // Days outer and accounts inner, so rows come by day, then in account order with cash first;
    // every account's rows are scanned for each day.
    for (QDate day = options.from; day <= to; day = day.addDays(1))
        for (const QList<DayReportRow> &account : perAccount)
            for (const DayReportRow &r : account)
                if (r.date == day)
                    rows << r;
    // Stored close figures have no transfer column, so they replace computed ones only in verified
    // reports without separate transfers.
    if (options.verifiedOnly && !options.transfersApart)
        ShowClosedDaysAsClosed(db, accounts, options.from, to, rows);
    return rows;
}

QList<DayReportRow> RowsOfDay(const QList<DayReportRow> &rows, const QDate &day)
{
    QList<DayReportRow> of;
    for (const DayReportRow &r : rows)
        if (r.date == day)
            of << r;
    return of;
}

// Expects rows in date order. Example: day 1 prior 100, into 50, out 20, today 130; day 2 into 10,
// out 0, today 140; the summary is prior 100, into 60, out 20, today 140.
QList<DayReportRow> SummariseRange(const QList<DayReportRow> &rows)
{
    QList<DayReportRow> summary;
    QHash<QString, qsizetype> at;
    for (const DayReportRow &r : rows) {
        const auto found = at.constFind(r.accountId);
        if (found == at.constEnd()) {
            // The first row of an account supplies prior and the name, and fixes its place in the
            // summary.
            at.insert(r.accountId, summary.size());
            summary << r;
            continue;
        }
        DayReportRow &s = summary[*found];
        // Later rows overwrite the date, closing balance, month totals and warning, and add to the
        // flows and the count.
        s.date = r.date;
        s.into += r.into;
        s.out += r.out;
        s.transfer += r.transfer;
        s.count += r.count;
        s.today = r.today;
        s.monthInto = r.monthInto;
        s.monthOut = r.monthOut;
        s.warning = r.warning;
    }
    return summary;
}

namespace {

// Adds every figure, balances included; date, group and warning are left as they are.
void AddFigures(DayReportRow &sum, const DayReportRow &r)
{
    sum.prior += r.prior;
    sum.into += r.into;
    sum.out += r.out;
    sum.transfer += r.transfer;
    sum.today += r.today;
    sum.count += r.count;
    sum.monthInto += r.monthInto;
    sum.monthOut += r.monthOut;
}

} // namespace

QList<DayReportLine> DayReportLines(const QList<DayReportRow> &rows)
{
    QList<DayReportLine> lines;
    DayReportLine total{DayReportLineKind::Total, QStringLiteral("合计"), {}};
    // Cash is handled first, then bank, whatever the order of the input rows.
    for (const auto &[group, caption] :
         {std::pair{AccountGroup::Cash, QStringLiteral("现金小计")},
          std::pair{AccountGroup::Bank, QStringLiteral("银行账小计")}}) {
        // A group with no rows still yields a zero subtotal line.
        DayReportLine subtotal{DayReportLineKind::Subtotal, caption, {}};
        subtotal.figures.group = group;
        for (const DayReportRow &r : rows) {
            if (r.group != group)
                continue;
            lines << DayReportLine{DayReportLineKind::Account, r.accountName, r};
            AddFigures(subtotal.figures, r);
            AddFigures(total.figures, r);
            // Subtotal and total take the date of the last row added to them.
            subtotal.figures.date = total.figures.date = r.date;
        }
        lines << subtotal;
    }
    // The total comes after both subtotals, and its figures keep the default bank group.
    lines << total;
    return lines;
}

} // namespace Orb
