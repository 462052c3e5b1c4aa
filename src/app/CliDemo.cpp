// demo: builds a company book for trying the program and for benchmarks: a money-type
// tree, a cash account and bank accounts, departments and employees, and a journal
// over several years whose verified entries are already in the day and month ledgers.
#include "app/CliCommands.h"

#include "cashier/Posting.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/OrbFun.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <map>
#include <random>

namespace Orb {

namespace {

// Writes the text as UTF-8 followed by a newline to the given stream, so Chinese messages reach
// the terminal as UTF-8 bytes.
void Say(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// Formats signed cents as a decimal amount with two places. It splits the magnitude, so the sign
// is written once and the remainder is never negative: -1205 gives "-12.05", and 5 gives "0.05".
QString Cents(qint64 cents)
{
    const qint64 m = cents < 0 ? -cents : cents;
    return QString::asprintf("%s%lld.%02lld", cents < 0 ? "-" : "", m / 100, m % 100);
}

// Gives the date as yyyy-MM-dd text passed through QuotedStr, ready to go straight into a VALUES
// list.
QString Day(const QDate &d)
{
    return QuotedStr(d.toString(QStringLiteral("yyyy-MM-dd")));
}

// Rows go to the database many at a time in one statement; the text is plain
// standard SQL with ISO dates, which both engines read without translation.
class BatchInsert {
public:
    // The "INSERT INTO table(columns) VALUES " head is built once and reused for every batch this
    // object sends.
    BatchInsert(const QString &table, const QString &columns)
        : m_head(QStringLiteral("INSERT INTO ") + table + QLatin1Char('(') + columns
                 + QStringLiteral(") VALUES "))
    {
    }
    // The destructor sends whatever rows are left. noexcept(false) lets a failure of that last
    // batch propagate as an exception from the destructor.
    ~BatchInsert() noexcept(false) { flush(); }
    // Each literal must already be SQL text: a quoted string, a number or NULL. At 400 pending
    // rows the batch goes out, so no single statement grows without bound.
    void add(const QStringList &literals)
    {
        m_rows << QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
        if (m_rows.size() >= 400)
            flush();
    }
    // The pending rows are cleared before the statement runs. If the insert throws, the
    // destructor's later flush finds nothing and does not send the same rows again. Errors are
    // reported with the statement head as context.
    void flush()
    {
        if (m_rows.isEmpty())
            return;
        const QString sql = m_head + m_rows.join(QLatin1Char(','));
        m_rows.clear();
        QSqlQuery q(Database::Connection());
        if (!q.exec(sql))
            Database::ThrowError(q, m_head);
    }

private:
    // The fixed "INSERT INTO ... VALUES " prefix.
    QString m_head;
    // Pending "(v1,v2,...)" row texts, not yet sent.
    QStringList m_rows;
};

// Ids are made of three-digit segments. A type's parent is its id without the last segment, which
// is how Prior derives PRIOR_ID.
struct MoneyType {
    const char *id;
    const char *name;
    int direction;          // +1 income, -1 expense, 0 a branch of the tree
    qint64 low, high;       // amount range in yuan
};

// Branch rows have direction 0 and a range of 0..0. Only rows with a nonzero direction become
// leaves that WriteJournal draws entries from.
const MoneyType kTypes[] = {
    {"001", "收入类", 0, 0, 0},
    {"001001", "营业收入", 0, 0, 0},
    {"001001001", "产品销售收入", 1, 500, 200000},
    {"001001002", "技术服务收入", 1, 1000, 80000},
    {"001002", "其他收入", 0, 0, 0},
    {"001002001", "利息收入", 1, 10, 3000},
    {"001002002", "租金收入", 1, 2000, 20000},
    {"002", "支出类", 0, 0, 0},
    {"002001", "办公费用", 0, 0, 0},
    {"002001001", "办公用品", -1, 20, 3000},
    {"002001002", "水电费", -1, 200, 8000},
    {"002001003", "通讯费", -1, 50, 2000},
    {"002002", "人员费用", 0, 0, 0},
    {"002002001", "工资", -1, 3000, 25000},
    {"002002002", "社会保险", -1, 800, 6000},
    {"002003", "差旅费用", 0, 0, 0},
    {"002003001", "交通费", -1, 10, 3000},
    {"002003002", "住宿费", -1, 150, 2500},
    {"003", "往来款项", 0, 0, 0},
    {"003001", "借款", 0, 0, 0},
    {"003001001", "员工借款", -1, 500, 10000},
    {"003001002", "员工还款", 1, 500, 10000},
};

// A money type of the book: the fixed tree above, and the extra top-level
// types a larger book asks for ("--top-types"), each with an income and an
// expense leaf.
struct BookType {
    QString id;
    QString name;
    int direction;
    qint64 low, high;
};

// Copies the fixed tree, then adds a branch for each top number from 4 through topTypes, with one
// income leaf and one expense leaf. With the default of 3 nothing is added, because 001 to 003
// already exist. With 5 the list gains 004, 004001, 004002, 005, 005001 and 005002.
QList<BookType> BookTypes(int topTypes)
{
    QList<BookType> types;
    for (const MoneyType &t : kTypes)
        types.append({QLatin1String(t.id), QString::fromUtf8(t.name), t.direction, t.low,
                      t.high});
    for (int top = 4; top <= topTypes; ++top) {
        // Top numbers are zero-filled to three digits, so 4 becomes "004". The command caps
        // topTypes at 999, which keeps this width.
        const QString id = QStringLiteral("%1").arg(top, 3, 10, QLatin1Char('0'));
        types.append({id, QStringLiteral("业务%1").arg(top), 0, 0, 0});
        types.append({id + QStringLiteral("001"), QStringLiteral("业务%1收入").arg(top), 1, 100,
                      50000});
        types.append({id + QStringLiteral("002"), QStringLiteral("业务%1支出").arg(top), -1, 100,
                      40000});
    }
    return types;
}

const char *const kAccounts[] = {"现金", "工商银行基本户", "建设银行一般户", "招商银行结算户",
                                 "农业银行专户"};
const char *const kAccountKinds[] = {"现金", "银行存款", "银行存款", "银行存款", "银行存款"};

struct Dept {
    const char *id;
    const char *name;
};
const Dept kDepts[] = {{"001", "财务部"},   {"002", "销售部"},   {"002001", "华东销售组"},
                       {"002002", "华南销售组"}, {"003", "行政部"}, {"004", "技术部"},
                       {"004001", "研发组"},  {"004002", "测试组"}};
const char *const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
const char *const kGiven[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "洋", "艳", "勇", "军", "杰"};

// The parent id drops the last three characters: "002001003" gives "002001". Ids of three
// characters or fewer are top level and get "G001", the same parent the accounts are given.
QString Prior(const QString &id)
{
    return id.size() <= 3 ? QStringLiteral("G001") : id.left(id.size() - 3);
}

// The department and person names that WriteJournal copies into each entry's name columns.
struct Employee {
    QString name;
    QString dept;
};

// Writes the department tree and 36 employees, and returns those employees for WriteJournal. user
// and today arrive already quoted as SQL literals.
QList<Employee> WriteCompany(const QString &user, const QString &today)
{
    BatchInsert depts(QStringLiteral("SYS_COMPANY_TABLE"),
                      QStringLiteral("COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID,CREATE_NAME,"
                                     "CREATE_DATE"));
    int order = 0;
    for (const Dept &d : kDepts)
        depts.add({QuotedStr(QLatin1String(d.id)), QuotedStr(Prior(QLatin1String(d.id))),
                   QuotedStr(QString::fromUtf8(d.name)), QString::number(++order), user, today});
    // The department rows are sent here, before any employee row is sent.
    depts.flush();
    QList<Employee> staff;
    BatchInsert employees(QStringLiteral("ORB_EMPLOYEE_TABLE"),
                          QStringLiteral("COMPANY_ID,EMPLOYEE_RECORD_ID,EMPLOYEE_ID,EMPLOYEE_NAME,"
                                         "EMPLOYEE_ORDER_ID,CREATE_NAME,CREATE_DATE"));
    // Employee i belongs to department i % 8, so the 36 employees cycle through all eight
    // departments.
    for (int i = 0; i < 36; ++i) {
        const Dept &d = kDepts[i % std::size(kDepts)];
        // The surname is chosen by i % 10 and the given name by (i*7) % 12. From i = 12 on, a
        // second given character chosen by i % 12 is added. For i = 13 that is surname 3, given 7,
        // then given 1.
        const QString name = QString::fromUtf8(kSurnames[i % std::size(kSurnames)])
                             + QString::fromUtf8(kGiven[(i * 7) % std::size(kGiven)])
                             + (i >= 12 ? QString::fromUtf8(kGiven[i % std::size(kGiven)])
                                        : QString());
        staff.append({name, QString::fromUtf8(d.name)});
        // The record id is a fixed prefix plus i in two digits. The employee id is i+1 in five
        // digits, so i = 0 gives "00001".
        employees.add({QuotedStr(QLatin1String(d.id)),
                       QuotedStr(QStringLiteral("0901010800%1").arg(i, 2, 10, QLatin1Char('0'))),
                       QuotedStr(QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'))),
                       QuotedStr(name), QString::number(i + 1), user, today});
    }
    return staff;
}

// Writes the money types in book order with ORDER_ID 1..n, then five accounts with ids 001..005.
// All accounts sit under G001 and start from a balance of 0, which matches the ledgers starting at
// zero.
void WriteTypesAndAccounts(const QList<BookType> &book, const QString &user,
                           const QString &today)
{
    BatchInsert types(QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE"),
                      QStringLiteral("MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,ORDER_ID,CREATE_NAME,"
                                     "CREATE_DATE"));
    int order = 0;
    for (const BookType &t : book)
        types.add({QuotedStr(t.id), QuotedStr(Prior(t.id)), QuotedStr(t.name),
                   QString::number(++order), user, today});
    // The types are sent before the account rows. The accounts' last batch goes out when their
    // BatchInsert is destroyed at the end of this function.
    types.flush();
    BatchInsert accounts(QStringLiteral("ORB_MONEY_ACCOUNT_TABLE"),
                         QStringLiteral("MONEY_ACCOUNT_ID,PRIOR_ID,MONEY_ACCOUNT_NAME,ORDER_ID,"
                                        "MONEY_ACCOUNT_TYPE,START_MONEY_ACCOUNT,CREATE_NAME,"
                                        "CREATE_DATE"));
    for (int i = 0; i < int(std::size(kAccounts)); ++i)
        accounts.add({QuotedStr(QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))),
                      QStringLiteral("'G001'"), QuotedStr(QString::fromUtf8(kAccounts[i])),
                      QString::number(i + 1), QuotedStr(QString::fromUtf8(kAccountKinds[i])),
                      QStringLiteral("0"), user, today});
}

// Internal numbers are time stamps to the second from 08:00 on the entry's day.
constexpr qint64 kDaySeconds = 16 * 3600;

// Verified cents moved in and out of one account on one day; closeMonth's running totals reuse the
// same pair.
struct DayMoves {
    qint64 into = 0;
    qint64 out = 0;
};
using Ledger = std::map<std::pair<int, QDate>, DayMoves>;   // (account, day) -> cents

// What PostMovement would have left after verifying every entry in turn: one
// day row per account and day, one calendar-month row per account and month.
void WriteLedgers(const Ledger &ledger, const QString &user, const QString &today)
{
    // std::map orders keys by account and then by date. Iteration therefore walks each account's
    // days in order, which the running day and month balances below depend on.
    BatchInsert days(QStringLiteral("ORB_MONEY_DAY_TABLE"),
                     QStringLiteral("STATUS,MONEY_DAY_DATE,MONEY_ACCOUNT_ID,PRIOR_DAY_MONEY,"
                                    "INTO_DAY_MONEY,OUT_DAY_MONEY,TODAY_DAY_MONEY,CREATE_NAME,"
                                    "CREATE_DATE"));
    BatchInsert months(QStringLiteral("ORB_MONEY_MONTH_TABLE"),
                       QStringLiteral("STATUS,MONEY_MONTH,MONEY_ACCOUNT_ID,MONEY_START_DATE,"
                                      "MONEY_END_DATE,PRIOR_MONTH_MONEY,INTO_MONTH_MONEY,"
                                      "OUT_MONTH_MONEY,TODAY_MONTH_MONEY,CREATE_NAME,CREATE_DATE"));
    // Every day and month row is written with the status text of kStatusUnverified.
    const QString open = QuotedStr(kStatusUnverified);
    // -1 matches no account, so the first key always starts a new account.
    int account = -1;
    qint64 dayBalance = 0;
    QDate monthStart;
    DayMoves month;
    qint64 monthPrior = 0;
    // Writes the open month's row with its opening balance, moves in and out, and closing balance,
    // then carries the closing into the next month's opening balance. A month with no verified day
    // for the account never opens, so it gets no row, and its balance simply carries over.
    auto closeMonth = [&] {
        if (!monthStart.isValid())
            return;
        // The last day is the first of the next month minus one day. For a February outside a leap
        // year, the 1st plus a month is 1 March, and one day back gives the 28th.
        const QDate end = monthStart.addMonths(1).addDays(-1);
        months.add({open, QuotedStr(monthStart.toString(QStringLiteral("yyyy年MM月"))),
                    QuotedStr(QStringLiteral("%1").arg(account, 3, 10, QLatin1Char('0'))),
                    Day(monthStart), Day(end), Cents(monthPrior), Cents(month.into),
                    Cents(month.out), Cents(monthPrior + month.into - month.out), user, today});
        monthPrior += month.into - month.out;
        month = {};
    };
    for (const auto &[key, moves] : ledger) {
        // On a new account, the previous account's last month is closed first. Day and month
        // balances then restart at 0, the opening balance every demo account is given.
        if (key.first != account) {
            closeMonth();
            account = key.first;
            dayBalance = monthPrior = 0;
            monthStart = QDate();
        }
        // The day's month is keyed by its first day. A change of that key closes the previous
        // month of the same account before the new one opens.
        const QDate first(key.second.year(), key.second.month(), 1);
        if (first != monthStart) {
            closeMonth();
            monthStart = first;
        }
        month.into += moves.into;
        month.out += moves.out;
        // Today's closing is yesterday's closing plus in minus out. With 10000 carried, 5000 in
        // and 2000 out, the row shows 100.00, 50.00, 20.00 and 130.00.
        const qint64 closing = dayBalance + moves.into - moves.out;
        days.add({open, Day(key.second),
                  QuotedStr(QStringLiteral("%1").arg(account, 3, 10, QLatin1Char('0'))),
                  Cents(dayBalance), Cents(moves.into), Cents(moves.out), Cents(closing), user,
                  today});
        dayBalance = closing;
    }
    // Closes the last month of the last account, which no later key would trigger.
    closeMonth();
}

// Amounts in whole cents, most of them round figures as real books have.
qint64 Amount(std::mt19937_64 &rng, const BookType &t)
{
    // Whole yuan are drawn uniformly from low through high inclusive.
    std::uniform_int_distribution<qint64> yuan(t.low, t.high);
    const qint64 y = yuan(rng);
    // One draw in four rounds down to hundreds of yuan and adds 100 yuan, so y = 1234 gives 130000
    // cents, and the result can exceed high. One in four is whole yuan. The remaining half add 0
    // to 99 random cents.
    switch (rng() % 4) {
    case 0: return (y / 100) * 10000 + 10000;
    case 1: return y * 100;
    default: return y * 100 + qint64(rng() % 100);
    }
}

// Spreads entries evenly over whole calendar years that end on 31 December of the year before the
// current one. It writes the journal and then the day and month ledgers built from its verified
// entries.
void WriteJournal(int entries, int years, const QList<BookType> &book,
                  const QList<Employee> &staff, const QString &user, const QString &today)
{
    const QDate end(QDate::currentDate().year() - 1, 12, 31);
    const QDate start(end.year() - years + 1, 1, 1);
    // Counts days inclusively, so five years give 1826 or 1827 days depending on leap years.
    const qint64 span = start.daysTo(end) + 1;
    // The busiest day holds about entries/span + 1 entries, each one second apart after 08:00. If
    // that would pass kDaySeconds, the time-based record ids could not stay inside the day.
    if (entries / span + 1 > kDaySeconds)
        throw EDatabaseError(QStringLiteral("每天的借贷记录太多，请增加年数"));
    // Pointers into book, which outlives this function. Only leaves with a direction are drawn.
    QList<const BookType *> leaves;
    for (const BookType &t : book)
        if (t.direction != 0)
            leaves << &t;
    // A fixed seed makes the same arguments in the same calendar year give the same journal.
    std::mt19937_64 rng(20090115);
    BatchInsert journal(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"),
                        QStringLiteral("MONEY_RECORD_ID,MONEY_ID,MONEY_TYPE_ID,MONEY_ACCOUNT_ID,"
                                       "MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,"
                                       "MONEY_DEPT_NAME,MONEY_EMPLOYEE_NAME,MONEY_TEXT_NOTE,STATUS,"
                                       "VERIFY_NAME,VERIFY_DATE,CREATE_NAME,CREATE_DATE"));
    Ledger ledger;
    QDate day;
    int inDay = 0;
    int serial = 0;
    const QString verified = QuotedStr(kStatusVerified);
    const QString open = QuotedStr(kStatusUnverified);
    for (int i = 0; i < entries; ++i) {
        // Entry i falls on day i*span/entries. The product is taken in 64 bits so large counts
        // cannot overflow int. With 10000 entries over 1826 days, i = 5 lands on day 0 and i = 6
        // on day 1.
        const QDate d = start.addDays(qint64(i) * span / entries);
        if (d != day) {
            // The serial restarts with each month, so MONEY_ID (yyyyMM plus a six-digit serial) is
            // unique within its month.
            if (!day.isValid() || d.month() != day.month() || d.year() != day.year())
                serial = 0;
            day = d;
            inDay = 0;
        }
        // The record id is yyMMdd plus hhmmss of this time. It is unique because each day's
        // entries get distinct seconds.
        const QTime at = QTime(8, 0).addSecs(inDay++);
        const BookType &t = *leaves[int(rng() % leaves.size())];
        // About 30% of entries go to account 1, the cash account. The rest are spread evenly over
        // accounts 2 to 5.
        const int account = 1 + int(rng() % 100 < 30 ? 0 : 1 + rng() % 4);
        const qint64 cents = Amount(rng, t);
        // An income leaf fills only the in amount and an expense leaf only the out amount, so no
        // entry has both.
        const qint64 into = t.direction > 0 ? cents : 0;
        const qint64 out = t.direction < 0 ? cents : 0;
        const Employee &who = staff[int(rng() % staff.size())];
        // The last weeks are still waiting for the cashier's check, as in a live book.
        const bool isVerified = d.daysTo(end) > 20 || rng() % 3 != 0;
        const QString dayText = Day(d);
        // The values follow the column list: note text is the type name, and the verifier and
        // verify date are NULL when unverified. The entry's own day serves as the create date.
        journal.add({QuotedStr(d.toString(QStringLiteral("yyMMdd"))
                               + at.toString(QStringLiteral("hhmmss"))),
                     QuotedStr(d.toString(QStringLiteral("yyyyMM"))
                               + QStringLiteral("%1").arg(++serial, 6, 10, QLatin1Char('0'))),
                     QuotedStr(t.id),
                     QuotedStr(QStringLiteral("%1").arg(account, 3, 10, QLatin1Char('0'))),
                     dayText, Cents(into), Cents(out), QuotedStr(who.dept), QuotedStr(who.name),
                     QuotedStr(t.name), isVerified ? verified : open,
                     isVerified ? user : QStringLiteral("NULL"),
                     isVerified ? dayText : QStringLiteral("NULL"), user, dayText});
        // Only verified entries reach the ledger, matching the rows verification would have
        // posted.
        if (isVerified) {
            DayMoves &m = ledger[{account, d}];
            m.into += into;
            m.out += out;
        }
    }
    // The last journal batch is sent before the ledger rows are written.
    journal.flush();
    WriteLedgers(ledger, user, today);
}

} // namespace

// Returns 2 for bad arguments, 1 when the book already has journal rows or when InitBook fails,
// and 0 on success. The defaults are 10000 entries, 5 years and 3 top types.
int RunDemoCommand(const QStringList &args)
{
    const QString data = CliOption(args, QStringLiteral("--data"));
    bool entriesOk = true;
    bool yearsOk = true;
    const QString entriesText = CliOption(args, QStringLiteral("--entries"));
    const QString yearsText = CliOption(args, QStringLiteral("--years"));
    const QString topText = CliOption(args, QStringLiteral("--top-types"));
    bool topOk = true;
    const int topTypes = topText.isEmpty() ? 3 : topText.toInt(&topOk);
    const int entries = entriesText.isEmpty() ? 10000 : entriesText.toInt(&entriesOk);
    const int years = yearsText.isEmpty() ? 5 : yearsText.toInt(&yearsOk);
    // toInt clears its flag on text that is not a number. Years must be 1 to 50. Top types must be
    // 3 to 999 so the ids keep three digits. Zero entries is allowed and writes only the company,
    // types and accounts.
    if (data.isEmpty() || !entriesOk || !yearsOk || !topOk || entries < 0 || years < 1
        || years > 50 || topTypes < 3 || topTypes > 999) {
        Say(stderr, QStringLiteral("用法: orbcashier-cli demo --data DIR [--entries N] [--years Y] "
                                   "[--top-types T]"));
        return 2;
    }
    // The demo always enrols the same company, user id and display name. --pg is passed on when it
    // is given.
    QStringList init{QStringLiteral("--data"), data,
                     QStringLiteral("--company"), QStringLiteral("演示贸易有限公司"),
                     QStringLiteral("--user"), QStringLiteral("admin"),
                     QStringLiteral("--name"), QStringLiteral("管理员")};
    const QString pg = CliOption(args, QStringLiteral("--pg"));
    if (!pg.isEmpty())
        init << QStringLiteral("--pg") << pg;
    // Any nonzero code from InitBook is returned unchanged.
    if (const int code = InitBook(init, QStringLiteral("demo")))
        return code;
    // Journal rows already present mean the directory was used before. The demo refuses rather
    // than mix its rows into that book.
    if (GetSqlNumber(QStringLiteral("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE")) > 0) {
        Say(stderr, QStringLiteral("该数据目录里已经有资金借贷记录，演示账套只建在新的数据目录里"));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    // Quoted once here and reused as a ready literal in every batch row.
    const QString user = QuotedStr(QStringLiteral("管理员"));
    const QString today = Day(QDate::currentDate());
    {
        // commit runs only after all four steps have returned; an exception from any of them skips
        // it.
        Transaction t;
        const QList<Employee> staff = WriteCompany(user, today);
        const QList<BookType> book = BookTypes(topTypes);
        WriteTypesAndAccounts(book, user, today);
        WriteJournal(entries, years, book, staff, user, today);
        t.commit();
    }
    // Elapsed milliseconds are shown as seconds with one decimal.
    Say(stdout, QStringLiteral("演示账套已建立：%1 条资金借贷记录，%2 年，用时 %3 秒")
                    .arg(entries)
                    .arg(years)
                    .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    Say(stdout, QStringLiteral("登录用户 admin，密码 demo"));
    return 0;
}

} // namespace Orb
