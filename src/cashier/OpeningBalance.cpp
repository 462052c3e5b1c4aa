/*
 * Checks and carries an account's opening balance and start date. ReadAccountOpening reads the
 * account row, and each refusal function returns the message to show, or empty text when the date
 * is allowed. CarryOpeningChange adds a change of opening balance into the account's day and month
 * ledger rows. Every statement runs on the database handle the caller passes.
 */
#include "cashier/OpeningBalance.h"

#include "cashier/LedgerValues.h"
#include "data/Database.h"
#include "data/OrbFun.h"

#include <QSqlQuery>

namespace Orb {

namespace {

QString IsoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

qint64 CountOf(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q = Database::Exec(db, sql);
    // A statement that returns no row counts as zero.
    return q.next() ? q.value(0).toLongLong() : 0;
}

} // namespace

AccountOpening ReadAccountOpening(QSqlDatabase db, const QString &accountId)
{
    AccountOpening a;
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_NAME,START_MONEY_ACCOUNT,START_MONEY_ACCOUNT_DATE "
                           "FROM ORB_MONEY_ACCOUNT_TABLE WHERE MONEY_ACCOUNT_ID = ")
                + QuotedStr(accountId));
    // An unknown account comes back with found false, which EntryDateRefusal treats as nothing to
    // refuse.
    if (!q.next())
        return a;
    a.found = true;
    a.name = FieldText(q.value(0));
    // A null opening balance counts as zero cents.
    a.balance = q.value(1).isNull() ? 0 : CentsOf(q.value(1).toDouble());
    a.start = FieldDate(q.value(2));
    return a;
}

QString EntryDateRefusal(const AccountOpening &account, const QDate &date)
{
    // Dates on or after the start date are allowed. An unknown account, a missing start date or an
    // invalid entry date refuses nothing.
    if (!account.found || !account.start.isValid() || !date.isValid() || date >= account.start)
        return QString();
    return QStringLiteral("账款日期%1早于资金账号“%2”的启用日期%3，不能记入该资金账号")
        .arg(IsoDate(date), account.name, IsoDate(account.start));
}

QString EntryDateRefusal(QSqlDatabase db, const QString &accountId, const QDate &date)
{
    return EntryDateRefusal(ReadAccountOpening(db, accountId), date);
}

QString StartDateRefusal(QSqlDatabase db, const QString &accountId, const QString &accountName,
                         const QDate &start)
{
    if (!start.isValid())
        return QString();
    // %1 is left open here and is filled below with the date column of each table.
    const QString before = QStringLiteral(" WHERE MONEY_ACCOUNT_ID = ") + QuotedStr(accountId)
                           + QStringLiteral(" AND %1 < ") + DateLiteral(start);
    const qint64 entries =
        CountOf(db, QStringLiteral("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE")
                        + before.arg(QStringLiteral("MONEY_DATE")));
    // The day and month ledger rows add up to one ledger count.
    const qint64 rows =
        CountOf(db, QStringLiteral("SELECT COUNT(*) FROM ORB_MONEY_DAY_TABLE")
                        + before.arg(QStringLiteral("MONEY_DAY_DATE")))
        + CountOf(db, QStringLiteral("SELECT COUNT(*) FROM ORB_MONEY_MONTH_TABLE")
                          + before.arg(QStringLiteral("MONEY_START_DATE")));
    if (entries == 0 && rows == 0)
        return QString();
    QString what;
    if (entries > 0)
        what = QStringLiteral("%1条借贷记录").arg(entries);
    // Each nonzero count names its kind, joined by 和, so 3 entries and 2 ledger rows give
    // 3条借贷记录和2条台账记录.
    if (rows > 0)
        what += (what.isEmpty() ? QString() : QStringLiteral("和"))
                + QStringLiteral("%1条台账记录").arg(rows);
    return QStringLiteral("资金账号“%1”有%2的日期早于%3，启用日期不能晚于这些记录的日期")
        .arg(accountName, what, IsoDate(start));
}

void CarryOpeningChange(QSqlDatabase db, const QString &accountId, Cents difference)
{
    // A zero change writes nothing.
    if (difference == 0)
        return;
    const QString k = CentsText(difference);
    const QString where = QStringLiteral(" WHERE MONEY_ACCOUNT_ID = ") + QuotedStr(accountId);
    // Every day and month row of the account gets the difference added to both its prior and its
    // today balance, rounded to cents. Raising the opening balance by 1.50 therefore raises each
    // of those balances by 1.50.
    for (const auto &[table, prior, today] :
         {std::tuple{"ORB_MONEY_DAY_TABLE", "PRIOR_DAY_MONEY", "TODAY_DAY_MONEY"},
          std::tuple{"ORB_MONEY_MONTH_TABLE", "PRIOR_MONTH_MONEY", "TODAY_MONTH_MONEY"}}) {
        const QString p = QLatin1String(prior);
        const QString t = QLatin1String(today);
        Database::Exec(db, QStringLiteral("UPDATE ") + QLatin1String(table)
                               + QStringLiteral(" SET ") + p + QStringLiteral(" = ")
                               + RoundCentSql(p + QStringLiteral(" + ") + k) + QLatin1Char(',')
                               + t + QStringLiteral(" = ")
                               + RoundCentSql(t + QStringLiteral(" + ") + k) + where);
    }
}

} // namespace Orb
