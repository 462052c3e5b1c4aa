/*
 * Builds and runs the SQL that posts one journal entry's in and out amounts into
 * ORB_MONEY_DAY_TABLE and ORB_MONEY_MONTH_TABLE. PostMovement opens a retried transaction, locks
 * the account, builds a Posting, runs its checks (which also record whether the month row covering
 * the date and the day row exist), then applies or removes the month part and after it the day
 * part. A Posting holds the date, account and cent amounts as ready SQL literals, so every
 * statement of one posting uses the same rounded values. Failures are caught and shown with the
 * text of the stage reached, month or day.
 */
#include "cashier/Posting.h"

#include "cashier/AccountPeriod.h"
#include "cashier/ClosedDays.h"
#include "cashier/LedgerValues.h"
#include "cashier/OpeningBalance.h"
#include "data/Database.h"
#include "data/ErrorTranslation.h"
#include "data/Money.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"

#include <QSqlQuery>

namespace Orb {

namespace {

// Which of these two is shown is chosen through `failure` in PostMovement: the day text only once
// the month stage is done.
const QString kMonthError = QStringLiteral("修改资金进出台账数据库时发生错误");
const QString kDayError = QStringLiteral("修改资金进出日台账数据库时发生错误");
const QString kLfCr = QStringLiteral("\n\r");
const QString kCrLf = QStringLiteral("\r\n");
const QString kPlus = QStringLiteral(" + ");
const QString kMinus = QStringLiteral(" - ");

// "COL = ROUND(COL + x,2)": every stored amount is rounded to the cent in the
// statement itself, so no binary residue is carried into later rows.
QString Shift(const QString &column, const QString &sign, const QString &amount)
{
    // For example Shift("INTO_DAY_MONEY", " + ", m_in) gives "INTO_DAY_MONEY = " followed by
    // RoundCentSql("INTO_DAY_MONEY + " plus the in amount).
    return column + QStringLiteral(" = ") + RoundCentSql(column + sign + amount);
}

// A stored amount as the cents it names.
Cents StoredCents(const QVariant &value)
{
    // Text that parses as exact cents is taken as is; other text goes through TextToNumber and is
    // then turned into cents by CentsOf.
    const QString text = FieldText(value);
    const std::optional<Cents> cents = ParseCents(text);
    return cents ? *cents : CentsOf(TextToNumber(text));
}

// One posting of one entry to one account. checks must run before applyMonth and applyDay: it sets
// m_monthFound and m_dayFound, which choose between UPDATE of an existing row and INSERT of a new
// one.
class Posting {
public:
    // Reads the closing day and the account's opening from the database. Amounts become cents
    // once: into 100.0 and out 30.5 give m_inCents 10000, m_outCents 3050 and m_k the text of 6950
    // cents.
    Posting(QSqlDatabase db, const QDate &date, const QString &account, const QString &name,
            double into, double out)
        : m_db(db), m_d(DateLiteral(date)), m_dText(date.toString(kShortDateFormat)),
          m_a(QuotedStr(account)), m_accountId(account), m_name(name), m_inCents(CentsOf(into)),
          m_outCents(CentsOf(out)), m_in(CentsText(m_inCents)), m_out(CentsText(m_outCents)),
          m_k(CentsText(m_inCents - m_outCents)),
          m_period(AccountPeriod(date, ReadClosingDay(db))),
          m_opening(ReadAccountOpening(db, account)), m_date(date)
    {
    }

    bool checks(bool apply);
    bool applyMonth();
    void removeMonth();
    void applyDay();
    void removeDay();

private:
    QSqlQuery exec(const QString &sql) { return Database::Exec(m_db, sql); }
    QString label() const { return QuotedStr(m_period.label); }
    QString accountLine() const { return QStringLiteral("资金账号:") + m_name; }
    QString monthLine() const { return QStringLiteral("台账年月:") + m_period.label; }
    // The closing balance of the account's latest earlier row: maxSql finds
    // its key (a date or a month label), valueSql + key + the account reads it.
    // The first row brings the account's opening balance forward.
    Cents previousClosing(const QString &maxSql, const QString &valueSql, bool dateKey);
    // The closing balance of a new row: what it brings forward plus the change.
    QString closing(Cents prior) const { return CentsText(prior + m_inCents - m_outCents); }
    // The SET list that adds (sign "+") or takes out ("-") in, out and the change.
    QString amounts(const char *into, const char *out, const char *today,
                    const QString &sign) const
    {
        return Shift(QLatin1String(into), sign, m_in) + QLatin1Char(',')
               + Shift(QLatin1String(out), sign, m_out) + QLatin1Char(',')
               + Shift(QLatin1String(today), sign, m_k);
    }
    // The SET list that carries the change into every later row.
    QString carry(const char *prior, const char *today, const QString &sign) const
    {
        return Shift(QLatin1String(prior), sign, m_k) + QLatin1Char(',')
               + Shift(QLatin1String(today), sign, m_k);
    }

    QSqlDatabase m_db;
    QString m_d;       // 'MM/DD/YYYY' with its quotes
    QString m_dText;   // YYYY-MM-DD for the messages
    QString m_a;       // the account id, quoted
    QString m_accountId;
    QString m_name;
    Cents m_inCents;   // in and out are posted to the cent
    Cents m_outCents;
    QString m_in;
    QString m_out;
    QString m_k;       // in - out
    LedgerPeriod m_period;
    AccountOpening m_opening;   // what the account's first rows bring forward
    QDate m_date;
    // Set only by checks; both stay false until it runs.
    bool m_monthFound = false;
    bool m_dayFound = false;
};

// Refuses, in this order: a date before the account's start, a closed day, a date covered by two
// or more month rows, a covering month row with another label or verified status, and a verified
// day row. Each refusal shows its warning and returns false; nothing is written here.
bool Posting::checks(bool apply)
{
    const QString early = EntryDateRefusal(m_opening, m_date);
    if (!early.isEmpty()) {
        ShowWarning(early);
        return false;
    }
    // A closed day takes nothing in or out, nor does any day before it: the
    // change would carry into the closed day's balances.
    const QString closed = ClosedDayRefusal(m_db, m_accountId, m_date,
                                            apply ? EntryChange::Verify : EntryChange::Unverify);
    if (!closed.isEmpty()) {
        ShowWarning(closed);
        return false;
    }
    // Month rows are found by range: their start and end dates include the entry's date, not their
    // label.
    const QString covering = QStringLiteral(" FROM ORB_MONEY_MONTH_TABLE "
                                            "WHERE MONEY_ACCOUNT_ID = ")
                             + m_a + QStringLiteral(" AND MONEY_START_DATE <= ") + m_d
                             + QStringLiteral(" AND MONEY_END_DATE >= ") + m_d;
    QSqlQuery count = exec(QStringLiteral("SELECT Count(MONEY_ACCOUNT_ID)") + covering);
    // A count query that yields no row counts as 0.
    const int c = count.next() ? count.value(0).toInt() : 0;
    if (c >= 2) {
        ShowWarning(QStringLiteral("帐款日期:") + m_dText + kLfCr + accountLine() + kCrLf
                    + QStringLiteral("该日期包含在 ") + QString::number(c)
                    + QStringLiteral(" 个台账记录里,请先修改这些台账的起始和结束日期范围"));
        return false;
    }
    QSqlQuery month = exec(QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_MONTH,STATUS,"
                                          "INTO_MONTH_MONEY,OUT_MONTH_MONEY,TODAY_MONTH_MONEY")
                           + covering);
    // At most one row can come back here, since two or more were refused above.
    if (month.next()) {
        m_monthFound = true;
        const QString rowMonth = FieldText(month.value(1));
        // applyMonth updates the month row by label; if the row covering the date carries another
        // label, that update would change a different row, so the date is refused.
        if (rowMonth != m_period.label) {
            ShowWarning(QStringLiteral("帐款日期:") + m_dText + kLfCr + accountLine() + kCrLf
                        + monthLine() + kCrLf + QStringLiteral("该帐款日期在台账里记录包含在台账年月 ")
                        + rowMonth + QStringLiteral(" 里") + kCrLf
                        + QStringLiteral("请先修改台账里的台账年月"));
            return false;
        }
        // A verified month row blocks both verifying and un-verifying; `apply` only steers the
        // closed-day check.
        if (FieldText(month.value(2)) == kStatusVerified) {
            ShowWarning(accountLine() + kCrLf + monthLine() + kCrLf
                        + QStringLiteral("台账数据库中该年月该资金账号的台账记录是已审核的，"
                                         "不能审核该项收支记录"));
            return false;
        }
    }
    QSqlQuery day = exec(QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_DAY_DATE,STATUS,"
                                        "INTO_DAY_MONEY,OUT_DAY_MONEY,TODAY_DAY_MONEY "
                                        "FROM ORB_MONEY_DAY_TABLE WHERE MONEY_ACCOUNT_ID = ")
                         + m_a + QStringLiteral(" AND MONEY_DAY_DATE = ") + m_d);
    // Day rows are matched on the exact date.
    if (day.next()) {
        m_dayFound = true;
        if (FieldText(day.value(2)) == kStatusVerified) {
            ShowWarning(accountLine() + kCrLf + QStringLiteral("台账日期:") + m_dText + kCrLf
                        + QStringLiteral("台账数据库中该年月该资金账号的台账记录是已审核的，"
                                         "不能审核该项收支记录"));
            return false;
        }
    }
    return true;
}

// MAX over no rows yields one NULL row, so either an empty result or NULL means there is no
// earlier row and the opening balance is brought forward. Otherwise the key found is turned back
// into a literal (a date literal for days, a quoted label for months) to read that row's closing
// balance; if that read finds nothing, 0 is used.
Cents Posting::previousClosing(const QString &maxSql, const QString &valueSql, bool dateKey)
{
    QSqlQuery max = exec(maxSql);
    if (!max.next() || max.value(0).isNull())
        return m_opening.balance;
    const QVariant key = max.value(0);
    const QString keyLiteral = dateKey ? DateLiteral(FieldDate(key)) : QuotedStr(FieldText(key));
    QSqlQuery value =
        exec(valueSql + keyLiteral + QStringLiteral(" AND MONEY_ACCOUNT_ID = ") + m_a);
    return value.next() ? StoredCents(value.value(0)) : 0;
}

// Returns false only on the same-label refusal, which comes before any write. Both branches end by
// carrying the change into the later month rows.
bool Posting::applyMonth()
{
    const QString where = QStringLiteral(" AND MONEY_ACCOUNT_ID = ") + m_a;
    if (m_monthFound) {
        exec(QStringLiteral("UPDATE ORB_MONEY_MONTH_TABLE SET ")
             + amounts("INTO_MONTH_MONEY", "OUT_MONTH_MONEY", "TODAY_MONTH_MONEY", kPlus)
             + QStringLiteral(" WHERE MONEY_MONTH = ") + label() + where);
    } else {
        QSqlQuery same = exec(QStringLiteral("SELECT MONEY_START_DATE,MONEY_END_DATE FROM "
                                             "ORB_MONEY_MONTH_TABLE WHERE MONEY_ACCOUNT_ID = ")
                              + m_a + QStringLiteral(" AND MONEY_MONTH = ") + label());
        // checks found no row covering the date, so a row with this label must cover other dates;
        // inserting a second row with the same label is refused.
        if (same.next()) {
            ShowWarning(accountLine() + kCrLf + monthLine() + kCrLf + QStringLiteral("日期范围 ")
                        + m_period.firstText() + QStringLiteral(" <----> ") + m_period.lastText()
                        + kCrLf + monthLine() + kCrLf + QStringLiteral("日期范围 ")
                        + FieldDate(same.value(0)).toString(kShortDateFormat) + QStringLiteral(" <----> ")
                        + FieldDate(same.value(1)).toString(kShortDateFormat) + kCrLf
                        + QStringLiteral("同一台账年月,不同的日期范围,不能审核记录,"
                                         "请修改台账里面的该台账年月的日期范围"));
            return false;
        }
        // The latest earlier month is found by comparing labels as text.
        const Cents p = previousClosing(
            QStringLiteral("SELECT MAX(MONEY_MONTH) FROM ORB_MONEY_MONTH_TABLE "
                           "WHERE MONEY_MONTH < ")
                + label() + where,
            QStringLiteral("SELECT TODAY_MONTH_MONEY FROM ORB_MONEY_MONTH_TABLE "
                           "WHERE MONEY_MONTH = "),
            false);
        // The new row brings p forward, holds this entry's in and out, and closes at p plus the
        // change; it starts unverified with the period's first and last dates as its range.
        exec(QStringLiteral("INSERT INTO "
                            "ORB_MONEY_MONTH_TABLE(STATUS,MONEY_MONTH,MONEY_ACCOUNT_ID,"
                            "MONEY_START_DATE,MONEY_END_DATE,PRIOR_MONTH_MONEY,INTO_MONTH_MONEY,"
                            "OUT_MONTH_MONEY,TODAY_MONTH_MONEY,CREATE_NAME,CREATE_DATE) VALUES(")
             + QuotedStr(kStatusUnverified) + QLatin1Char(',') + label() + QLatin1Char(',') + m_a
             + QLatin1Char(',') + DateLiteral(m_period.first) + QLatin1Char(',')
             + DateLiteral(m_period.last) + QLatin1Char(',') + CentsText(p) + QLatin1Char(',')
             + m_in + QLatin1Char(',') + m_out + QLatin1Char(',') + closing(p)
             + QLatin1Char(',') + QuotedStr(LogonUserName) + QLatin1Char(',')
             + DateLiteral(WorkingDate()) + QLatin1Char(')'));
    }
    // Later months are chosen by label text. Shifting both the brought-forward and the closing
    // balance by the change keeps each later row's closing equal to its brought-forward plus in
    // minus out.
    exec(QStringLiteral("UPDATE ORB_MONEY_MONTH_TABLE SET ")
         + carry("PRIOR_MONTH_MONEY", "TODAY_MONTH_MONEY", kPlus)
         + QStringLiteral(" WHERE MONEY_MONTH > ") + label() + where);
    return true;
}

// The mirror of applyMonth with " - ": the row is left in place even when its amounts come back to
// zero.
void Posting::removeMonth()
{
    exec(QStringLiteral("UPDATE ORB_MONEY_MONTH_TABLE SET ")
         + amounts("INTO_MONTH_MONEY", "OUT_MONTH_MONEY", "TODAY_MONTH_MONEY", kMinus)
         + QStringLiteral(" WHERE MONEY_MONTH = ") + label()
         + QStringLiteral(" AND MONEY_ACCOUNT_ID = ") + m_a);
    exec(QStringLiteral("UPDATE ORB_MONEY_MONTH_TABLE SET ")
         + carry("PRIOR_MONTH_MONEY", "TODAY_MONTH_MONEY", kMinus)
         + QStringLiteral(" WHERE MONEY_MONTH > ") + label()
         + QStringLiteral(" AND  MONEY_ACCOUNT_ID = ") + m_a);
}

// Unlike months, there is no same-key refusal: a day row's key is the date itself, and checks
// already looked for it.
void Posting::applyDay()
{
    const QString where = QStringLiteral(" AND MONEY_ACCOUNT_ID = ") + m_a;
    if (m_dayFound) {
        exec(QStringLiteral("UPDATE ORB_MONEY_DAY_TABLE SET ")
             + amounts("INTO_DAY_MONEY", "OUT_DAY_MONEY", "TODAY_DAY_MONEY", kPlus)
             + QStringLiteral(" WHERE MONEY_DAY_DATE = ") + m_d + where);
    } else {
        // With dateKey true, the MAX date read back is rendered again with DateLiteral for the
        // second query.
        const Cents p = previousClosing(
            QStringLiteral("SELECT MAX(MONEY_DAY_DATE) FROM ORB_MONEY_DAY_TABLE WHERE "
                           "MONEY_DAY_DATE < ")
                + m_d + where,
            QStringLiteral("SELECT TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE "
                           "WHERE MONEY_DAY_DATE = "),
            true);
        exec(QStringLiteral("INSERT INTO "
                            "ORB_MONEY_DAY_TABLE(STATUS,MONEY_DAY_DATE,MONEY_ACCOUNT_ID,"
                            "PRIOR_DAY_MONEY,INTO_DAY_MONEY,OUT_DAY_MONEY,TODAY_DAY_MONEY,"
                            "CREATE_NAME,CREATE_DATE) VALUES(")
             + QuotedStr(kStatusUnverified) + QLatin1Char(',') + m_d + QLatin1Char(',') + m_a
             + QLatin1Char(',') + CentsText(p) + QLatin1Char(',') + m_in + QLatin1Char(',')
             + m_out + QLatin1Char(',') + closing(p) + QLatin1Char(',')
             + QuotedStr(LogonUserName) + QLatin1Char(',') + DateLiteral(WorkingDate())
             + QLatin1Char(')'));
    }
    // Carries the change into every later day of the account, as applyMonth does for months.
    exec(QStringLiteral("UPDATE ORB_MONEY_DAY_TABLE SET ")
         + carry("PRIOR_DAY_MONEY", "TODAY_DAY_MONEY", kPlus)
         + QStringLiteral(" WHERE MONEY_DAY_DATE > ") + m_d + where);
}

// The mirror of applyDay with " - "; the day row is never deleted.
void Posting::removeDay()
{
    exec(QStringLiteral("UPDATE ORB_MONEY_DAY_TABLE SET ")
         + amounts("INTO_DAY_MONEY", "OUT_DAY_MONEY", "TODAY_DAY_MONEY", kMinus)
         + QStringLiteral(" WHERE MONEY_DAY_DATE = ") + m_d
         + QStringLiteral(" AND MONEY_ACCOUNT_ID = ") + m_a);
    exec(QStringLiteral("UPDATE ORB_MONEY_DAY_TABLE SET ")
         + carry("PRIOR_DAY_MONEY", "TODAY_DAY_MONEY", kMinus)
         + QStringLiteral(" WHERE MONEY_DAY_DATE > ") + m_d
         + QStringLiteral(" AND  MONEY_ACCOUNT_ID = ") + m_a);
}

} // namespace

void LockAccountLedgers(QSqlDatabase db, const QString &accountId)
{
    // Any driver other than QPSQL takes no lock here.
    if (db.driverName() != QLatin1String("QPSQL"))
        return;
    // The row lock lasts until the current transaction ends, so a second posting to the same
    // account waits here.
    QSqlQuery row = Database::Exec(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_ID FROM ORB_MONEY_ACCOUNT_TABLE "
                           "WHERE MONEY_ACCOUNT_ID = ")
                + QuotedStr(accountId) + QStringLiteral(" FOR UPDATE"));
    if (!row.next()) {
        // An account id without its row still gets a mutex of its own.
        Database::Exec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(")
                               + QuotedStr(QStringLiteral("ORB_MONEY_ACCOUNT:") + accountId)
                               + QStringLiteral("))"));
    }
}

bool PostMovement(const QDate &date, const QString &accountId, const QString &accountName,
                  double into, double out, bool apply)
{
    // Posts on the default connection.
    return PostMovement(Database::Connection(), date, accountId, accountName, into, out, apply);
}

bool PostMovement(QSqlDatabase db, const QDate &date, const QString &accountId,
                  const QString &accountName, double into, double out, bool apply)
{
    // An invalid date is refused before any transaction is opened.
    if (!date.isValid()) {
        ShowWarning(QStringLiteral("没有: 账款日期不能审核"));
        return false;
    }
    // Names the stage that failed; it is read in the catch blocks after the lambda has left.
    const QString *failure = &kMonthError;
    // Shown once the transaction has ended, so that no box keeps the ledgers locked.
    HeldMessages held;
    try {
        return RetryTransaction(db, [&] {
            // Reset on each run of the lambda, so a run that reached the day stage does not leave
            // the day text for the next run.
            failure = &kMonthError;
            // One transaction: a failure part-way rolls back the statements already run.
            Transaction transaction(db, TransactionMode::Immediate);
            // The lock is taken before the Posting is built, so the opening and closing-day reads
            // in its constructor are made while the account's postings are already serialised.
            LockAccountLedgers(db, accountId);
            Posting posting(db, date, accountId, accountName, into, out);
            // Verifying refuses before writing in checks or at the start of applyMonth;
            // un-verifying has only the checks to pass before removeMonth runs.
            if (!posting.checks(apply) || (apply && !posting.applyMonth())) {
                transaction.commit();   // nothing was written
                return false;
            }
            if (!apply)
                posting.removeMonth();
            // From here a failing statement is reported with the day-ledger text.
            failure = &kDayError;
            if (apply)
                posting.applyDay();
            else
                posting.removeDay();
            transaction.commit();
            return true;
        });
    } catch (const EAbort &) {
        // EAbort passes through unchanged.
        throw;
    } catch (const EDBEngineError &e) {
        // A deadlock inside the caller's transaction is the caller's to run again.
        if (e.isTransient() && Transaction::IsOpen(db))
            throw;
        // Any other database error, or a transient one with no transaction left open, is shown
        // here and the posting reports false.
        ShowPostingFailure(e, *failure);
        return false;
    } catch (const std::exception &) {
        // Any other standard exception shows the text of the stage reached.
        ShowError(*failure);
        return false;
    }
}

// A lock conflict shows BooksInUseText as a warning; every other error shows the given text as an
// error.
void ShowPostingFailure(const EDBEngineError &e, const QString &failure)
{
    if (e.isLockConflict())
        ShowWarning(BooksInUseText());
    else
        ShowError(failure);
}

} // namespace Orb
