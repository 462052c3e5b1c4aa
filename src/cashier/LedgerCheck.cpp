#include "cashier/LedgerCheck.h"

#include "cashier/AccountPeriod.h"
#include "cashier/LedgerValues.h"
#include "cashier/Posting.h"
#include "components/RecordRules.h"
#include "data/Database.h"
#include "data/Money.h"
#include "data/OrbFun.h"

#include <QHash>
#include <QSqlQuery>
#include <map>
#include <set>

namespace Orb {

namespace {

const QString kDayLedger = QStringLiteral("日台账");
const QString kMonthLedger = QStringLiteral("月台账");
const QString kMissingRow = QStringLiteral("缺少台账记录");

// Amounts are compared in whole cents. Each entry's in and out are rounded to
// the cent on their own, as the posting adds them to the ledgers.
struct Movements {
    Cents into = 0;
    Cents out = 0;
    Cents change = 0;
    int entries = 0;
};

struct StoredRow {
    qint64 prior = 0;
    qint64 into = 0;
    qint64 out = 0;
    qint64 closing = 0;
};

struct MonthRow {
    QDate first;
    QDate last;
    StoredRow values;
};

struct Account {
    QString name;
    Cents opening = 0;   // the balance the first rows bring forward
    QDate start;         // entries may not be dated before it
    std::map<QDate, Movements> entryDays;   // verified entries summed per day
    std::map<QDate, StoredRow> days;
    std::map<QString, MonthRow> months;
};

// Read as the posting reads it: an amount kept as text may carry ￥ and commas.
Cents AmountCents(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong
        || value.typeId() == QMetaType::Int)
        return CentsOf(value.toDouble());
    return CentsOf(LenientNumber(FieldText(value)));
}

StoredRow ReadRow(const QSqlQuery &q, int from)
{
    return {AmountCents(q.value(from)), AmountCents(q.value(from + 1)),
            AmountCents(q.value(from + 2)), AmountCents(q.value(from + 3))};
}

// Adds the movements of one account and stored date to its day.
class DaySums {
public:
    explicit DaySums(std::map<QString, Account> *accounts) : m_accounts(accounts) {}
    void add(const QVariant &accountId, const QVariant &rawDate, Cents in, Cents out, int entries)
    {
        const QString id = FieldText(accountId);
        if (!m_account || id != m_lastId) {
            m_account = &(*m_accounts)[id];
            m_lastId = id;
        }
        Movements &m = m_account->entryDays[dateOf(rawDate)];
        m.into += in;
        m.out += out;
        m.change += in - out;
        m.entries += entries;
    }

private:
    // The raw date text is converted once per distinct text.
    QDate dateOf(const QVariant &rawDate)
    {
        if (rawDate.typeId() == QMetaType::QDate)
            return rawDate.toDate();
        const QString key = rawDate.toString();
        const auto known = m_dates.constFind(key);
        return known != m_dates.constEnd() ? *known : *m_dates.insert(key, FieldDate(rawDate));
    }

    std::map<QString, Account> *m_accounts;
    QString m_lastId;
    Account *m_account = nullptr;
    QHash<QString, QDate> m_dates;
};

QSqlQuery RunForward(const QString &sql)
{
    QSqlQuery q(Database::Connection());
    q.setForwardOnly(true);
    if (!q.exec(Database::Translate(sql)))
        Database::ThrowError(q, sql);
    return q;
}

// The engine sums the verified entries per account and stored date in whole
// cents, so only one row per day leaves it and memory grows with the
// calendar, not with the journal. Each entry's amounts are rounded to the cent
// on their own, as the posting adds them.
// On SQLite an amount may be stored as text (it may carry ￥ and commas): the
// engine's sum would misread it, so the same pass flags the days that hold
// one, and only those days are read again row by row, as the posting reads
// them. A book without such amounts is read once.
void SumEntries(std::map<QString, Account> *accounts)
{
    const bool postgres = Database::Link().isPostgres();
    const QString verified = QStringLiteral("FROM ORB_INTO_OUT_MONEY_TABLE WHERE STATUS = ")
                             + QuotedStr(kStatusVerified)
                             + QStringLiteral(" AND MONEY_DATE IS NOT NULL");
    auto cents = [](const char *column) { return SumCentsSql(QLatin1String(column)); };
    const QString textFlag =
        postgres ? QStringLiteral("0")
                 : QStringLiteral("MAX(typeof(MONEY_INTO_NUMBER) NOT IN ('integer','real','null') "
                                  "OR typeof(MONEY_OUT_NUMBER) NOT IN ('integer','real','null'))");
    DaySums sums(accounts);
    QList<QVariantList> textDays;
    QSqlQuery grouped = RunForward(
        QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_DATE,%1,%2,COUNT(*),%3 ")
            .arg(cents("MONEY_INTO_NUMBER"), cents("MONEY_OUT_NUMBER"), textFlag)
        + verified + QStringLiteral(" GROUP BY MONEY_ACCOUNT_ID,MONEY_DATE"));
    while (grouped.next()) {
        if (grouped.value(5).toInt() != 0)
            textDays << QVariantList{grouped.value(0), grouped.value(1)};
        else
            sums.add(grouped.value(0), grouped.value(1), SumCentsValue(grouped.value(2)),
                     SumCentsValue(grouped.value(3)), grouped.value(4).toInt());
    }
    const QString oneDay = QStringLiteral("SELECT MONEY_INTO_NUMBER,MONEY_OUT_NUMBER ") + verified
                           + QStringLiteral(" AND MONEY_ACCOUNT_ID = ? AND MONEY_DATE = ?");
    for (const QVariantList &day : textDays) {
        QSqlQuery rows = Database::ReadBound(Database::Connection(), oneDay, day);
        while (rows.next())
            sums.add(day[0], day[1], AmountCents(rows.value(0)), AmountCents(rows.value(1)), 1);
    }
}

std::map<QString, Account> ReadAccounts()
{
    std::map<QString, Account> accounts;
    QSqlQuery names = Database::Exec(
        QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,START_MONEY_ACCOUNT,"
                       "START_MONEY_ACCOUNT_DATE FROM ORB_MONEY_ACCOUNT_TABLE"));
    while (names.next()) {
        Account &a = accounts[FieldText(names.value(0))];
        a.name = FieldText(names.value(1));
        a.opening = names.value(2).isNull() ? 0 : AmountCents(names.value(2));
        a.start = FieldDate(names.value(3));
    }
    SumEntries(&accounts);
    // Read forward: a scrollable result would hold every day row a second time.
    QSqlQuery days = RunForward(
        QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_DAY_DATE,PRIOR_DAY_MONEY,INTO_DAY_MONEY,"
                       "OUT_DAY_MONEY,TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE"));
    while (days.next())
        accounts[FieldText(days.value(0))].days[FieldDate(days.value(1))] = ReadRow(days, 2);
    QSqlQuery months = RunForward(
        QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_MONTH,MONEY_START_DATE,MONEY_END_DATE,"
                       "PRIOR_MONTH_MONEY,INTO_MONTH_MONEY,OUT_MONTH_MONEY,TODAY_MONTH_MONEY "
                       "FROM ORB_MONEY_MONTH_TABLE"));
    while (months.next())
        accounts[FieldText(months.value(0))].months[FieldText(months.value(1))] = {
            FieldDate(months.value(2)), FieldDate(months.value(3)), ReadRow(months, 4)};
    return accounts;
}

const StoredRow &rowOf(const StoredRow &row)
{
    return row;
}

const StoredRow &rowOf(const MonthRow &row)
{
    return row.values;
}

void Add(Movements &m, const Movements &day)
{
    m.into += day.into;
    m.out += day.out;
    m.change += day.change;
    m.entries += day.entries;
}

class Checker {
public:
    Checker(const QString &id, const Account &account, QList<LedgerDifference> *out)
        : m_id(id), m_account(account), m_out(out)
    {
    }

    void checkDays();
    void checkMonths(int closingDay);
    void checkStart();

private:
    void report(const QString &ledger, const QString &period, const QString &column,
                const QString &stored, const QString &expected)
    {
        m_out->append({ledger, m_id, m_account.name, period, column, stored, expected});
    }
    // Walks the rows in order, carrying the expected balance from row to row.
    template <class Key, class Stored, class Text>
    void compareChain(const QString &ledger, const std::map<Key, Movements> &expected,
                      const Stored &stored, const QStringList &captions, Text keyText);

    QString m_id;
    const Account &m_account;
    QList<LedgerDifference> *m_out;
};

template <class Key, class Stored, class Text>
void Checker::compareChain(const QString &ledger, const std::map<Key, Movements> &expected,
                           const Stored &stored, const QStringList &captions, Text keyText)
{
    std::set<Key> keys;
    for (const auto &[key, m] : expected)
        keys.insert(key);
    for (const auto &[key, row] : stored)
        keys.insert(key);
    qint64 balance = m_account.opening;
    for (const Key &key : keys) {
        const auto e = expected.find(key);
        const Movements m = e == expected.end() ? Movements{} : e->second;
        const StoredRow want{balance, m.into, m.out, balance + m.change};
        balance = want.closing;
        const QString period = keyText(key);
        const auto s = stored.find(key);
        if (s == stored.end()) {
            report(ledger, period, kMissingRow, QString(),
                   captions[3] + QLatin1Char(' ') + CentsText(want.closing));
            continue;
        }
        const StoredRow &have = rowOf(s->second);
        const qint64 wants[] = {want.prior, want.into, want.out, want.closing};
        const qint64 haves[] = {have.prior, have.into, have.out, have.closing};
        for (int i = 0; i < 4; ++i)
            if (wants[i] != haves[i])
                report(ledger, period, captions[i], CentsText(haves[i]), CentsText(wants[i]));
    }
}

void Checker::checkStart()
{
    if (!m_account.start.isValid() || m_account.entryDays.empty())
        return;
    const QDate first = m_account.entryDays.begin()->first;
    if (first < m_account.start)
        report(kDayLedger, first.toString(kShortDateFormat),
               QStringLiteral("借贷记录早于启用日期"), QString(),
               m_account.start.toString(kShortDateFormat));
}

void Checker::checkDays()
{
    compareChain(kDayLedger, m_account.entryDays, m_account.days,
                 {QStringLiteral("前日结转"), QStringLiteral("本日借入"), QStringLiteral("本日贷出"),
                  QStringLiteral("本日结存")},
                 [](const QDate &d) { return d.toString(kShortDateFormat); });
}

void Checker::checkMonths(int closingDay)
{
    std::map<QString, Movements> expected;
    for (const auto &[date, day] : m_account.entryDays) {
        QStringList covering;
        for (const auto &[label, row] : m_account.months)
            if (row.first <= date && date <= row.last)
                covering << label;
        const QString dayText = date.toString(kShortDateFormat);
        if (covering.size() >= 2) {
            for (int i = 0; i < day.entries; ++i)   // one line per entry, as the posting refuses
                report(kMonthLedger, dayText, QStringLiteral("日期包含在多个月台账记录里"),
                       QString(), covering.join(QLatin1Char(',')));
            continue;
        }
        if (covering.size() == 1) {
            Add(expected[covering.first()], day);
            continue;
        }
        // No row covers the date: the posting would create the row of its period.
        const LedgerPeriod p = AccountPeriod(date, closingDay);
        if (m_account.months.find(p.label) != m_account.months.end()) {
            for (int i = 0; i < day.entries; ++i)
                report(kMonthLedger, dayText, QStringLiteral("日期不在台账年月的日期范围内"),
                       QString(), p.label);
            continue;
        }
        Add(expected[p.label], day);
    }
    compareChain(kMonthLedger, expected, m_account.months,
                 {QStringLiteral("前月结转"), QStringLiteral("本月借入"), QStringLiteral("本月贷出"),
                  QStringLiteral("本月结存")},
                 [](const QString &label) { return label; });
}

} // namespace

QString LedgerDifference::text() const
{
    QString t = ledger + QStringLiteral(" 资金账号:") + accountName + QLatin1Char('(') + accountId
                + QStringLiteral(") ") + period + QLatin1Char(' ') + column;
    if (stored.isEmpty())
        return t + QStringLiteral(": ") + expected;
    return t + QStringLiteral(": 台账 ") + stored + QStringLiteral(", 应为 ") + expected;
}

QList<LedgerDifference> CheckLedgers(const std::function<void(int, int)> &progress)
{
    const int closingDay = ReadClosingDay(Database::Connection());
    const std::map<QString, Account> accounts = ReadAccounts();
    QList<LedgerDifference> differences;
    int done = 0;
    for (const auto &[id, account] : accounts) {
        Checker checker(id, account, &differences);
        checker.checkStart();
        checker.checkDays();
        checker.checkMonths(closingDay);
        if (progress)
            progress(++done, int(accounts.size()));
    }
    return differences;
}

} // namespace Orb
