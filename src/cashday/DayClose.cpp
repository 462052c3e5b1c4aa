/*
 * Closes (日结) and reopens (反日结) the days of a fund account. CloseDays and ReopenDay check their
 * input, then run CloseOnce or ReopenOnce through Attempt, which retries the whole transaction and
 * turns a failed statement into a refusal text. Both open an immediate transaction and lock the
 * account's ledgers before AccountDays reads anything, so the days, counts and figures they see
 * stay as read. AccountDays holds the account's SQL: listing open days, counting a day's entries,
 * closing a day into a verified day row plus a snapshot row, and undoing that with an audit row.
 */
#include "cashday/DayClose.h"

#include "cashday/CashCount.h"
#include "cashier/ClosedDays.h"
#include "cashier/LedgerValues.h"
#include "cashier/OpeningBalance.h"
#include "cashier/Posting.h"
#include "data/Database.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"

#include <QSqlQuery>
#include <set>

namespace Orb {

namespace {

const QString kCloseError = QStringLiteral("日结时发生错误，台账保持原样");
const QString kReopenError = QStringLiteral("反日结时发生错误，台账保持原样");

QString Iso(const QDate &date) { return date.toString(kShortDateFormat); }

QString Stamp() { return Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// Reads a stored money value as exact cents from its text when that text parses. Only otherwise
// does it go through the value as a double.
Cents StoredCents(const QVariant &value)
{
    const std::optional<Cents> cents = ParseCents(FieldText(value));
    return cents ? *cents : CentsOf(value.toDouble());
}

// SQL helper for one account within one transaction. m_a is the account id already quoted for
// splicing into statements. The opening is read once, at construction, so found, start, name and
// balance all come from that moment.
class AccountDays {
public:
    AccountDays(QSqlDatabase db, const QString &accountId)
        : m_db(db), m_id(accountId), m_a(QuotedStr(accountId)),
          m_opening(ReadAccountOpening(db, accountId))
    {
    }

    const AccountOpening &opening() const { return m_opening; }
    QString name() const { return m_opening.name; }
    QString id() const { return m_id; }

    // The days after the latest closed one up to `last` that hold entries or
    // an unverified day row, and `last` itself, in order.
    QList<QDate> openDays(const QDate &after, const QDate &last)
    {
        // Seeding the set with `last` keeps that date in the result even when it has no entries
        // and no day row. The set also sorts the dates and drops a day found in both tables.
        // Without a valid `after`, only the upper bound applies, so an account that was never
        // closed lists every earlier day.
        std::set<QDate> days{last};
        // %1 stays a placeholder here and is filled with each table's date column in the queries
        // below.
        const QString range =
            (after.isValid() ? QStringLiteral(" AND %1 > ") + DateLiteral(after) : QString())
            + QStringLiteral(" AND %1 <= ") + DateLiteral(last);
        QSqlQuery entries = exec(QStringLiteral("SELECT DISTINCT MONEY_DATE FROM "
                                                "ORB_INTO_OUT_MONEY_TABLE WHERE "
                                                "MONEY_ACCOUNT_ID = ")
                                 + m_a + range.arg(QStringLiteral("MONEY_DATE")));
        while (entries.next())
            if (const QDate d = FieldDate(entries.value(0)); d.isValid())
                days.insert(d);
        QSqlQuery rows = exec(QStringLiteral("SELECT MONEY_DAY_DATE FROM ORB_MONEY_DAY_TABLE "
                                             "WHERE MONEY_ACCOUNT_ID = ")
                              + m_a + range.arg(QStringLiteral("MONEY_DAY_DATE")));
        while (rows.next())
            if (const QDate d = FieldDate(rows.value(0)); d.isValid())
                days.insert(d);
        return QList<QDate>(days.begin(), days.end());
    }

    qint64 count(const QDate &day, bool verified)
    {
        // COALESCE makes a NULL status count as unverified instead of dropping out of both counts.
        // When no result row comes back, the count is 0.
        QSqlQuery q = exec(QStringLiteral("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE "
                                          "WHERE MONEY_ACCOUNT_ID = ")
                           + m_a + QStringLiteral(" AND MONEY_DATE = ") + DateLiteral(day)
                           + QStringLiteral(" AND COALESCE(STATUS,'') ")
                           + (verified ? "= " : "<> ") + QuotedStr(kStatusVerified));
        return q.next() ? q.value(0).toLongLong() : 0;
    }

    // Verifies the day's row (a row with nothing in or out when the day had
    // no verified movement) and keeps its figures.
    void close(const QDate &day)
    {
        const QString where = QStringLiteral(" WHERE MONEY_ACCOUNT_ID = ") + m_a
                              + QStringLiteral(" AND MONEY_DAY_DATE = ") + DateLiteral(day);
        QSqlQuery row = exec(QStringLiteral("SELECT PRIOR_DAY_MONEY,INTO_DAY_MONEY,"
                                            "OUT_DAY_MONEY,TODAY_DAY_MONEY FROM "
                                            "ORB_MONEY_DAY_TABLE")
                             + where);
        // An existing day row keeps its four figures and is only marked verified. Without a row,
        // the day gets prior = today = the balance carried in, with zero in and out. For example,
        // with 500.00 carried in, the row reads 500.00, 0, 0, 500.00.
        Cents figures[4] = {0, 0, 0, 0};
        if (row.next()) {
            for (int i = 0; i < 4; ++i)
                figures[i] = StoredCents(row.value(i));
            // The read is finished before this connection runs the UPDATE on the same row.
            row.finish();
            exec(QStringLiteral("UPDATE ORB_MONEY_DAY_TABLE SET STATUS = ")
                 + QuotedStr(kStatusVerified) + verifier() + where);
        } else {
            figures[0] = figures[3] = closingBefore(day);
            exec(QStringLiteral("INSERT INTO ORB_MONEY_DAY_TABLE(STATUS,MONEY_DAY_DATE,"
                                "MONEY_ACCOUNT_ID,PRIOR_DAY_MONEY,INTO_DAY_MONEY,OUT_DAY_MONEY,"
                                "TODAY_DAY_MONEY,CREATE_NAME,CREATE_DATE,VERIFY_NAME,"
                                "VERIFY_DATE) VALUES(")
                 + QuotedStr(kStatusVerified) + QLatin1Char(',') + DateLiteral(day)
                 + QLatin1Char(',') + m_a + QLatin1Char(',') + CentsText(figures[0])
                 + QStringLiteral(",0,0,") + CentsText(figures[3]) + QLatin1Char(',')
                 + QuotedStr(LogonUserName) + QLatin1Char(',') + DateLiteral(WorkingDate())
                 + QLatin1Char(',') + QuotedStr(LogonUserName) + QLatin1Char(',')
                 + DateLiteral(WorkingDate()) + QLatin1Char(')'));
        }
        // The snapshot keeps the figures as they stood at the close, together with the number of
        // verified entries. ReadClosedDays reads this snapshot, not the day row.
        exec(QStringLiteral("INSERT INTO ORB_DAY_CLOSE_TABLE(MONEY_ACCOUNT_ID,CLOSE_DATE,"
                            "PRIOR_DAY_MONEY,INTO_DAY_MONEY,OUT_DAY_MONEY,TODAY_DAY_MONEY,"
                            "ENTRY_COUNT,CLOSE_NAME,CLOSE_TIME) VALUES(")
             + m_a + QLatin1Char(',') + DateLiteral(day) + QLatin1Char(',')
             + CentsText(figures[0]) + QLatin1Char(',') + CentsText(figures[1])
             + QLatin1Char(',') + CentsText(figures[2]) + QLatin1Char(',')
             + CentsText(figures[3]) + QLatin1Char(',')
             + QString::number(count(day, true)) + QLatin1Char(',')
             + QuotedStr(LogonUserName) + QLatin1Char(',') + QuotedStr(Stamp())
             + QLatin1Char(')'));
    }

    // Undoes close within the caller's transaction. The day row goes back to unverified and its
    // snapshot row is deleted, while the row's figures are left unchanged. An audit row then
    // records who reopened it, when, and why.
    void reopen(const QDate &day, const QString &reason)
    {
        const QString account = QStringLiteral(" WHERE MONEY_ACCOUNT_ID = ") + m_a;
        exec(QStringLiteral("UPDATE ORB_MONEY_DAY_TABLE SET STATUS = ")
             + QuotedStr(kStatusUnverified) + verifier() + account
             + QStringLiteral(" AND MONEY_DAY_DATE = ") + DateLiteral(day));
        exec(QStringLiteral("DELETE FROM ORB_DAY_CLOSE_TABLE") + account
             + QStringLiteral(" AND CLOSE_DATE = ") + DateLiteral(day));
        exec(QStringLiteral("INSERT INTO ORB_DAY_REOPEN_TABLE(MONEY_ACCOUNT_ID,CLOSE_DATE,"
                            "REOPEN_NAME,REOPEN_TIME,REASON) VALUES(")
             + m_a + QLatin1Char(',') + DateLiteral(day) + QLatin1Char(',')
             + QuotedStr(LogonUserName) + QLatin1Char(',') + QuotedStr(Stamp())
             + QLatin1Char(',') + QuotedStr(reason) + QLatin1Char(')'));
    }

private:
    QSqlQuery exec(const QString &sql) { return Database::Exec(m_db, sql); }
    // Starts with a comma so it can follow the STATUS assignment in an UPDATE.
    QString verifier() const
    {
        return QStringLiteral(",VERIFY_NAME = ") + QuotedStr(LogonUserName)
               + QStringLiteral(",VERIFY_DATE = ") + DateLiteral(WorkingDate());
    }
    // The balance the account carries into `day`: its latest earlier day row's
    // closing balance, or its opening balance before the first row.
    Cents closingBefore(const QDate &day)
    {
        // Sorted newest first, so the first row is the latest day before `day`. When there is no
        // earlier row, the opening balance is used instead.
        QSqlQuery q = exec(QStringLiteral("SELECT TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE "
                                          "WHERE MONEY_ACCOUNT_ID = ")
                           + m_a + QStringLiteral(" AND MONEY_DAY_DATE < ") + DateLiteral(day)
                           + QStringLiteral(" ORDER BY MONEY_DAY_DATE DESC"));
        return q.next() ? StoredCents(q.value(0)) : m_opening.balance;
    }

    QSqlDatabase m_db;
    QString m_id;
    QString m_a;
    AccountOpening m_opening;
};

// A day closes when all its entries are verified and, for a cash account,
// its latest cash count agrees with the verified book.
QString CloseRefusal(QSqlDatabase db, AccountDays &days, const QDate &day, const QString &name)
{
    const qint64 unverified = days.count(day, false);
    if (unverified == 0)
        return CashCountCloseRefusal(db, days.id(), day);
    return QStringLiteral("资金账号“%1”%2有%3条未审核的资金借贷记录，该日不能日结")
        .arg(name, Iso(day))
        .arg(unverified);
}

DayCloseResult CloseOnce(QSqlDatabase db, const QString &accountId, const QDate &date)
{
    DayCloseResult result;
    Transaction transaction(db, TransactionMode::Immediate);
    // The ledger lock is taken inside the transaction and before AccountDays reads the opening and
    // the days.
    LockAccountLedgers(db, accountId);
    AccountDays days(db, accountId);
    // Every refusal here returns before commit, so nothing from this attempt is committed.
    if (!days.opening().found) {
        result.refusal = QStringLiteral("没有资金账号") + accountId;
        return result;
    }
    const QString name = days.name();
    if (date > WorkingDate()) {
        result.refusal = QStringLiteral("%1在工作日期%2之后，不能日结").arg(Iso(date),
                                                                             Iso(WorkingDate()));
        return result;
    }
    if (days.opening().start.isValid() && date < days.opening().start) {
        result.refusal = QStringLiteral("%1早于资金账号“%2”的启用日期%3，不能日结")
                             .arg(Iso(date), name, Iso(days.opening().start));
        return result;
    }
    const QDate latest = LatestClosedDay(db, accountId);
    // Asking to close a day that is already closed is not a refusal. The result is ok with no
    // days, which the window reports as nothing to close.
    if (latest.isValid() && date <= latest)
        return result;   // closed already
    // Days close oldest first and the loop stops at the first refusal, so a closed day never comes
    // after an open one.
    for (const QDate &day : days.openDays(latest, date)) {
        result.refusal = CloseRefusal(db, days, day, name);
        if (!result.refusal.isEmpty()) {
            // unverifiedDay is set only when the refusal came from unverified entries, not when
            // the cash count refused. The window offers to open the journal only in that case.
            if (days.count(day, false) > 0)
                result.unverifiedDay = day;
            break;
        }
        days.close(day);
        result.closed << day;
    }
    // Committed even after a refusal, so the days closed before the refused one stay closed and
    // are listed in result.closed.
    transaction.commit();
    return result;
}

QString ReopenOnce(QSqlDatabase db, const QString &accountId, const QDate &date,
                   const QString &reason)
{
    Transaction transaction(db, TransactionMode::Immediate);
    LockAccountLedgers(db, accountId);
    AccountDays days(db, accountId);
    if (!days.opening().found)
        return QStringLiteral("没有资金账号") + accountId;
    const QDate latest = LatestClosedDay(db, accountId);
    if (!latest.isValid())
        return QStringLiteral("资金账号“%1”没有已日结的日期").arg(days.name());
    // Only the latest closed day can be reopened, so days come back one at a time starting from
    // the newest.
    if (date != latest)
        return QStringLiteral("资金账号“%1”最后日结的日期是%2，反日结只能从这一天开始")
            .arg(days.name(), Iso(latest));
    days.reopen(date, reason);
    transaction.commit();
    return QString();
}

// One attempt after another until the engine stops giving up; a failed
// statement becomes the result `fail` makes of its text.
template <class Body, class Fail>
auto Attempt(QSqlDatabase db, const QString &failure, Body body, Fail fail) -> decltype(body())
{
    // RetryTransaction repeats `body`. A transient engine error while a transaction is still open
    // on the connection is rethrown, so the outer level handles the retry. A lock conflict becomes
    // BooksInUseText, and any other engine or standard error becomes the given failure text.
    // EAbort passes through unchanged.
    try {
        return RetryTransaction(db, body);
    } catch (const EDBEngineError &e) {
        if (e.isTransient() && Transaction::IsOpen(db))
            throw;
        return fail(e.isLockConflict() ? BooksInUseText() : failure);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &) {
        return fail(failure);
    }
}

} // namespace

DayCloseResult CloseDays(QSqlDatabase db, const QString &accountId, const QDate &date)
{
    // An invalid date is refused before any transaction starts.
    if (!date.isValid())
        return DayCloseResult{{}, QStringLiteral("必须输入日结日期")};
    return Attempt(db, kCloseError, [&] { return CloseOnce(db, accountId, date); },
                   [](const QString &text) { return DayCloseResult{{}, text}; });
}

QList<AccountDayClose> CloseDaysOfAllAccounts(QSqlDatabase db, const QDate &date)
{
    QList<AccountDayClose> out;
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,START_MONEY_ACCOUNT_DATE "
                           "FROM ORB_MONEY_ACCOUNT_TABLE ORDER BY ORDER_ID,MONEY_ACCOUNT_ID"));
    while (q.next()) {
        const QDate start = FieldDate(q.value(2));
        // Accounts with no start date are included. The query is finished before the loop, so no
        // read is left open while each account's close runs its own transaction.
        if (!start.isValid() || start <= date)
            out << AccountDayClose{FieldText(q.value(0)), FieldText(q.value(1)), {}};
    }
    q.finish();
    for (AccountDayClose &a : out)
        a.result = CloseDays(db, a.accountId, date);
    return out;
}

QString ReopenDay(QSqlDatabase db, const QString &accountId, const QDate &date,
                  const QString &reason)
{
    // The reason is trimmed before every check and before it is stored. The limit of 80 counts the
    // trimmed characters, so 80 characters padded with spaces still pass.
    if (reason.trimmed().isEmpty())
        return QStringLiteral("必须输入反日结的原因");
    if (reason.trimmed().size() > 80)
        return QStringLiteral("反日结的原因不能超过80个字");
    if (!date.isValid())
        return QStringLiteral("必须输入反日结日期");
    return Attempt(db, kReopenError,
                   [&] { return ReopenOnce(db, accountId, date, reason.trimmed()); },
                   [](const QString &text) { return text; });
}

QList<ClosedDaySnapshot> ReadClosedDays(QSqlDatabase db, const QString &accountId)
{
    QList<ClosedDaySnapshot> out;
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_ID,CLOSE_DATE,PRIOR_DAY_MONEY,INTO_DAY_MONEY,"
                           "OUT_DAY_MONEY,TODAY_DAY_MONEY,ENTRY_COUNT,CLOSE_NAME,CLOSE_TIME "
                           "FROM ORB_DAY_CLOSE_TABLE WHERE MONEY_ACCOUNT_ID = ")
                + QuotedStr(accountId) + QStringLiteral(" ORDER BY CLOSE_DATE"));
    // Sorted by date, so the last snapshot is the newest close; the day-close window compares it
    // with LatestClosedDay.
    while (q.next())
        out << ClosedDaySnapshot{FieldText(q.value(0)), FieldDate(q.value(1)),
                                 StoredCents(q.value(2)), StoredCents(q.value(3)),
                                 StoredCents(q.value(4)), StoredCents(q.value(5)),
                                 q.value(6).toInt(), FieldText(q.value(7)),
                                 FieldText(q.value(8))};
    return out;
}

QList<DayReopening> ReadReopenings(QSqlDatabase db)
{
    QList<DayReopening> out;
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_ID,CLOSE_DATE,REOPEN_NAME,REOPEN_TIME,REASON "
                           "FROM ORB_DAY_REOPEN_TABLE ORDER BY REOPEN_TIME DESC,CLOSE_DATE"));
    while (q.next())
        out << DayReopening{FieldText(q.value(0)), FieldDate(q.value(1)), FieldText(q.value(2)),
                            FieldText(q.value(3)), FieldText(q.value(4))};
    return out;
}

} // namespace Orb
