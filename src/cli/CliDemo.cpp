// demo: builds a company book for trying the program and for benchmarks: a money-type
// tree, a cash account and bank accounts with their opening balances, departments and
// employees, and a journal over several years whose verified entries are already in the
// day and month ledgers.
#include "cli/CliCommands.h"

#include "cashier/Posting.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/OrbFun.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <map>
#include <random>

namespace Orb {

namespace {

void Say(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// A value of a row as the engine is given it: its text (a number's or a
// date's too, which the column's type reads as it would the literal), or NULL.
struct Value {
    QString text;
    bool null = false;
};

Value Text(const QString &text) { return {text, false}; }
Value Number(const QString &text) { return {text, false}; }
Value Null() { return {QString(), true}; }

Value Cents(qint64 cents)
{
    const qint64 m = cents < 0 ? -cents : cents;
    return Number(QString::asprintf("%s%lld.%02lld", cents < 0 ? "-" : "", m / 100, m % 100));
}

Value Day(const QDate &d)
{
    return Text(d.toString(QStringLiteral("yyyy-MM-dd")));
}

Value Code(int n, int width = 3)
{
    return Text(QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')));
}

// Writes the rows of one table. SQLite takes them through one prepared INSERT
// whose values are bound as texts, which the columns read as they read the
// same literals (parsing the rows as SQL text took a third of the load); the
// server takes them as a COPY stream, an order of magnitude faster than
// statements. A COPY holds the connection, so a writer buffers its rows
// and starts its stream only when the buffer is large (the journal) or at
// the end: two writers filling at once (day and month rows) never overlap.
class RowWriter {
public:
    // `frozen`: the table was emptied in this transaction, and the server
    // writes the rows as visible to all (no later vacuum to make them so).
    RowWriter(const QString &table, const QString &columns, bool frozen = false)
        : m_table(table), m_columns(columns), m_conn(ServerConnection()),
          m_local(m_conn ? nullptr : LocalConnection()), m_frozen(frozen)
    {
        if (!m_conn && !m_local)
            throw EDatabaseError(QStringLiteral("演示账簿只能建在 SQLite 或 PostgreSQL 数据库里"));
    }
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;
    ~RowWriter() noexcept(false)
    {
        if (m_insert)
            sqlite3_finalize(m_insert);
        if (std::uncaught_exceptions() == 0)
            flush();
    }
    void add(const QList<Value> &row)
    {
        if (m_conn)
            addCopyLine(row);
        else
            insertBound(row);
    }
    // The server's rows still buffered go in; SQLite's went in as added.
    void flush()
    {
        if (m_conn) {
            sendCopy();
            endCopy();
        }
    }

private:
    static PGconn *ServerConnection()
    {
        const QVariant handle = Database::Connection().driver()->handle();
        // Qt names the type after libpq's struct ("pg_conn*") or its typedef.
        if (handle.isValid()
            && (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0))
            return *static_cast<PGconn *const *>(handle.constData());
        return nullptr;
    }

    static sqlite3 *LocalConnection()
    {
        const QVariant handle = Database::Connection().driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            return *static_cast<sqlite3 *const *>(handle.constData());
        return nullptr;
    }

    [[noreturn]] void localFailed()
    {
        const QString sql = QStringLiteral("INSERT INTO ") + m_table;
        DbErrorItem e;
        e.nativeError = sqlite3_extended_errcode(m_local);
        e.message = QString::fromUtf8(sqlite3_errmsg(m_local));
        throw EDBEngineError({e}, sql);
    }

    // NULL stays NULL; a number or date goes in as its text, which the
    // column's type turns into a number where the literal would be one.
    void insertBound(const QList<Value> &row)
    {
        if (!m_insert) {
            QStringList marks;
            for (qsizetype i = 0; i < row.size(); ++i)
                marks << QStringLiteral("?");
            const QByteArray text = (QStringLiteral("INSERT INTO ") + m_table + QLatin1Char('(')
                                     + m_columns + QStringLiteral(") VALUES (")
                                     + marks.join(QLatin1Char(',')) + QLatin1Char(')'))
                                        .toUtf8();
            if (sqlite3_prepare_v2(m_local, text.constData(), int(text.size()), &m_insert, nullptr)
                != SQLITE_OK)
                localFailed();
        }
        for (int i = 0; i < int(row.size()); ++i) {
            const Value &v = row[i];
            if (v.null) {
                sqlite3_bind_null(m_insert, i + 1);
                continue;
            }
            const QByteArray text = v.text.toUtf8();
            sqlite3_bind_text(m_insert, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
        if (rc != SQLITE_DONE)
            localFailed();
    }

    // COPY's text format: tab between fields, \N for NULL, and the backslash,
    // tab and line breaks of a text escaped.
    void addCopyLine(const QList<Value> &row)
    {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i)
                m_copy += '\t';
            const Value &v = row[i];
            if (v.null) {
                m_copy += "\\N";
                continue;
            }
            const QByteArray text = v.text.toUtf8();
            if (std::none_of(text.begin(), text.end(), NeedsEscape)) {
                m_copy += text;
                continue;
            }
            for (const char c : text) {
                switch (c) {
                case '\\': m_copy += "\\\\"; break;
                case '\t': m_copy += "\\t"; break;
                case '\n': m_copy += "\\n"; break;
                case '\r': m_copy += "\\r"; break;
                default: m_copy += c;
                }
            }
        }
        m_copy += '\n';
        // Once streaming, the rows go in small pieces: the server reads one
        // while the next is made.
        if (m_copy.size() >= (m_copying ? 1024 * 1024 : 32 * 1024 * 1024))
            sendCopy();
    }
    static bool NeedsEscape(char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; }
    void copyFailed(const char *step)
    {
        throw EDatabaseError(QStringLiteral("演示数据写入%1失败（%2）：%3")
                                 .arg(m_table, QLatin1String(step),
                                      QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()));
    }
    void sendCopy()
    {
        if (m_copy.isEmpty())
            return;
        if (!m_copying) {
            const QByteArray sql = ("COPY " + m_table + " (" + m_columns + ") FROM STDIN"
                                    + (m_frozen ? " WITH (FREEZE)" : ""))
                                       .toUtf8();
            PGresult *r = PQexec(m_conn, sql.constData());
            const bool ready = PQresultStatus(r) == PGRES_COPY_IN;
            PQclear(r);
            if (!ready)
                copyFailed("COPY");
            m_copying = true;
        }
        if (PQputCopyData(m_conn, m_copy.constData(), int(m_copy.size())) != 1)
            copyFailed("PQputCopyData");
        m_copy.resize(0);   // its room is kept for the next piece
    }
    void endCopy()
    {
        if (!m_copying)
            return;
        m_copying = false;
        if (PQputCopyEnd(m_conn, nullptr) != 1)
            copyFailed("PQputCopyEnd");
        bool ok = true;
        while (PGresult *r = PQgetResult(m_conn)) {
            ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (!ok)
            copyFailed("COPY");
    }

    QString m_table;
    QString m_columns;
    PGconn *m_conn;
    sqlite3 *m_local;
    sqlite3_stmt *m_insert = nullptr;
    bool m_frozen;
    QByteArray m_copy;
    bool m_copying = false;
};

// A table filled on the server in one go: its indexes are dropped before the
// rows come and built once afterwards from all of them, instead of growing
// row by row, and it is emptied first so that its rows are written frozen.
// All inside the caller's transaction: a failure leaves the table as it was.
class BulkLoad {
public:
    explicit BulkLoad(const QString &table) : m_table(table)
    {
        if (Database::Engine() != SqlEngine::Postgres)
            return;
        // Index builds sort in memory rather than on disk.
        ExecSqlOrThrow(QStringLiteral("SET LOCAL maintenance_work_mem = '1GB'"));
        auto q = OpenSql(QStringLiteral(
            "SELECT i.indexrelid::regclass::text, pg_get_indexdef(i.indexrelid), "
            "c.conname, pg_get_constraintdef(c.oid) FROM pg_index i LEFT JOIN pg_constraint c "
            "ON c.conindid = i.indexrelid AND c.conrelid = i.indrelid AND c.contype IN ('p','u') "
            "WHERE i.indrelid = '%1'::regclass ORDER BY c.conname IS NULL, 1")
                             .arg(table.toLower()));
        QStringList drops;
        while (q->next()) {
            const QString constraint = q->value(2).toString();
            if (constraint.isEmpty()) {
                drops << QStringLiteral("DROP INDEX ") + q->value(0).toString();
                m_builds << q->value(1).toString();
            } else {
                drops.prepend(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, constraint));
                m_builds << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3")
                                .arg(table, constraint, q->value(3).toString());
            }
        }
        for (const QString &d : drops)
            ExecSqlOrThrow(d);
        ExecSqlOrThrow(QStringLiteral("TRUNCATE ") + table);
        m_frozen = true;
    }
    bool frozen() const { return m_frozen; }
    void buildIndexes()
    {
        for (const QString &b : std::as_const(m_builds))
            ExecSqlOrThrow(b);
        m_builds.clear();
    }

private:
    QString m_table;
    QStringList m_builds;
    bool m_frozen = false;
};

struct MoneyType {
    const char *id;
    const char *name;
    int direction;          // +1 income, -1 expense, 0 a branch of the tree
    qint64 low, high;       // amount range in yuan
};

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

QList<BookType> BookTypes(int topTypes)
{
    QList<BookType> types;
    for (const MoneyType &t : kTypes)
        types.append({QLatin1String(t.id), QString::fromUtf8(t.name), t.direction, t.low,
                      t.high});
    for (int top = 4; top <= topTypes; ++top) {
        const QString id = QStringLiteral("%1").arg(top, 3, 10, QLatin1Char('0'));
        types.append({id, QStringLiteral("业务%1").arg(top), 0, 0, 0});
        types.append({id + QStringLiteral("001"), QStringLiteral("业务%1收入").arg(top), 1, 100,
                      50000});
        types.append({id + QStringLiteral("002"), QStringLiteral("业务%1支出").arg(top), -1, 100,
                      40000});
    }
    return types;
}

// The cash box first, then the company's bank accounts; a larger book asks for
// more ("--accounts"), named after the banks a company of its size uses.
const char *const kBanks[] = {"工商银行", "建设银行", "招商银行", "农业银行", "中国银行",
                              "交通银行", "浦发银行", "中信银行", "民生银行", "兴业银行",
                              "光大银行", "华夏银行", "广发银行", "平安银行", "邮储银行",
                              "北京银行", "上海银行", "江苏银行", "宁波银行", "杭州银行"};
const char *const kBankUses[] = {"基本户", "一般户", "结算户", "专户", "外汇户"};

struct Account {
    QString name;
    QString kind;
    qint64 opening;   // cents, on the first day of the book
};

QList<Account> BookAccounts(int count)
{
    QList<Account> accounts{{QStringLiteral("现金"), QStringLiteral("现金账"), 865000}};
    for (int i = 1; i < count; ++i) {
        const QString bank = QString::fromUtf8(kBanks[(i - 1) % std::size(kBanks)]);
        const QString use = QString::fromUtf8(kBankUses[(i - 1) / std::size(kBanks) % std::size(kBankUses)]);
        // Round six- and seven-figure balances with a few odd cents, as banks carry.
        const qint64 opening = 12345678 * qint64(i % 7 + 1) + qint64(i) * 10001;
        accounts.append({bank + use, QStringLiteral("银行账"), opening});
    }
    return accounts;
}

struct Dept {
    const char *id;
    const char *name;
};
const Dept kDepts[] = {{"001", "财务部"},   {"002", "销售部"},   {"002001", "华东销售组"},
                       {"002002", "华南销售组"}, {"003", "行政部"}, {"004", "技术部"},
                       {"004001", "研发组"},  {"004002", "测试组"}};
const char *const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
const char *const kGiven[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "洋", "艳", "勇", "军", "杰"};

QString Prior(const QString &id)
{
    return id.size() <= 3 ? QStringLiteral("G001") : id.left(id.size() - 3);
}

struct Employee {
    QString name;
    QString dept;
};

QList<Employee> WriteCompany(const Value &user, const Value &today)
{
    RowWriter depts(QStringLiteral("SYS_COMPANY_TABLE"),
                    QStringLiteral("COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID,CREATE_NAME,"
                                   "CREATE_DATE"));
    int order = 0;
    for (const Dept &d : kDepts)
        depts.add({Text(QLatin1String(d.id)), Text(Prior(QLatin1String(d.id))),
                   Text(QString::fromUtf8(d.name)), Number(QString::number(++order)), user, today});
    depts.flush();
    QList<Employee> staff;
    RowWriter employees(QStringLiteral("ORB_EMPLOYEE_TABLE"),
                        QStringLiteral("COMPANY_ID,EMPLOYEE_RECORD_ID,EMPLOYEE_ID,EMPLOYEE_NAME,"
                                       "EMPLOYEE_ORDER_ID,CREATE_NAME,CREATE_DATE"));
    for (int i = 0; i < 36; ++i) {
        const Dept &d = kDepts[i % std::size(kDepts)];
        const QString name = QString::fromUtf8(kSurnames[i % std::size(kSurnames)])
                             + QString::fromUtf8(kGiven[(i * 7) % std::size(kGiven)])
                             + (i >= 12 ? QString::fromUtf8(kGiven[i % std::size(kGiven)])
                                        : QString());
        staff.append({name, QString::fromUtf8(d.name)});
        employees.add({Text(QLatin1String(d.id)),
                       Text(QStringLiteral("0901010800%1").arg(i, 2, 10, QLatin1Char('0'))),
                       Code(i + 1, 5), Text(name), Number(QString::number(i + 1)), user, today});
    }
    return staff;
}

void WriteTypesAndAccounts(const QList<BookType> &book, const QList<Account> &accounts,
                           const QDate &start, const Value &user, const Value &today)
{
    RowWriter types(QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE"),
                    QStringLiteral("MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,ORDER_ID,CREATE_NAME,"
                                   "CREATE_DATE"));
    int order = 0;
    for (const BookType &t : book)
        types.add({Text(t.id), Text(Prior(t.id)), Text(t.name), Number(QString::number(++order)),
                   user, today});
    types.flush();
    RowWriter rows(QStringLiteral("ORB_MONEY_ACCOUNT_TABLE"),
                   QStringLiteral("MONEY_ACCOUNT_ID,PRIOR_ID,MONEY_ACCOUNT_NAME,ORDER_ID,"
                                  "MONEY_ACCOUNT_TYPE,START_MONEY_ACCOUNT,START_MONEY_ACCOUNT_INTO,"
                                  "START_MONEY_ACCOUNT_OUT,START_MONEY_ACCOUNT_DATE,CREATE_NAME,"
                                  "CREATE_DATE"));
    for (int i = 0; i < accounts.size(); ++i)
        rows.add({Code(i + 1), Text(QStringLiteral("G001")), Text(accounts[i].name),
                  Number(QString::number(i + 1)), Text(accounts[i].kind), Cents(accounts[i].opening),
                  Cents(0), Cents(0), Day(start), user, today});
}

// Internal numbers are time stamps to the second from 08:00 on the entry's day.
constexpr qint64 kDaySeconds = 16 * 3600;

struct DayMoves {
    qint64 into = 0;
    qint64 out = 0;
};
using Ledger = std::map<std::pair<int, QDate>, DayMoves>;   // (account, day) -> cents

// What PostMovement would have left after verifying every entry in turn: one
// day row per account and day, one calendar-month row per account and month,
// each account's chain starting at its opening balance.
void WriteLedgers(const Ledger &ledger, const QList<Account> &accounts, const Value &user,
                  const Value &today)
{
    RowWriter days(QStringLiteral("ORB_MONEY_DAY_TABLE"),
                   QStringLiteral("STATUS,MONEY_DAY_DATE,MONEY_ACCOUNT_ID,PRIOR_DAY_MONEY,"
                                  "INTO_DAY_MONEY,OUT_DAY_MONEY,TODAY_DAY_MONEY,CREATE_NAME,"
                                  "CREATE_DATE"));
    RowWriter months(QStringLiteral("ORB_MONEY_MONTH_TABLE"),
                     QStringLiteral("STATUS,MONEY_MONTH,MONEY_ACCOUNT_ID,MONEY_START_DATE,"
                                    "MONEY_END_DATE,PRIOR_MONTH_MONEY,INTO_MONTH_MONEY,"
                                    "OUT_MONTH_MONEY,TODAY_MONTH_MONEY,CREATE_NAME,CREATE_DATE"));
    const Value open = Text(kStatusUnverified);
    int account = -1;
    qint64 dayBalance = 0;
    QDate monthStart;
    DayMoves month;
    qint64 monthPrior = 0;
    auto closeMonth = [&] {
        if (!monthStart.isValid())
            return;
        const QDate end = monthStart.addMonths(1).addDays(-1);
        months.add({open, Text(monthStart.toString(QStringLiteral("yyyy年MM月"))), Code(account),
                    Day(monthStart), Day(end), Cents(monthPrior), Cents(month.into),
                    Cents(month.out), Cents(monthPrior + month.into - month.out), user, today});
        monthPrior += month.into - month.out;
        month = {};
    };
    for (const auto &[key, moves] : ledger) {
        if (key.first != account) {
            closeMonth();
            account = key.first;
            dayBalance = monthPrior = accounts[account - 1].opening;
            monthStart = QDate();
        }
        const QDate first(key.second.year(), key.second.month(), 1);
        if (first != monthStart) {
            closeMonth();
            monthStart = first;
        }
        month.into += moves.into;
        month.out += moves.out;
        const qint64 closing = dayBalance + moves.into - moves.out;
        days.add({open, Day(key.second), Code(account), Cents(dayBalance), Cents(moves.into),
                  Cents(moves.out), Cents(closing), user, today});
        dayBalance = closing;
    }
    closeMonth();
}

// Amounts in whole cents, most of them round figures as real books have.
qint64 Amount(std::mt19937_64 &rng, const BookType &t)
{
    std::uniform_int_distribution<qint64> yuan(t.low, t.high);
    const qint64 y = yuan(rng);
    switch (rng() % 4) {
    case 0: return (y / 100) * 10000 + 10000;
    case 1: return y * 100;
    default: return y * 100 + qint64(rng() % 100);
    }
}

// What a cashier writes beside the type: who, what for, the voucher.
QString Memo(std::mt19937_64 &rng, const BookType &t, const Employee &who, const QDate &d)
{
    switch (rng() % 5) {
    case 0: return t.name + QStringLiteral("，经办人") + who.name;
    case 1: return who.dept + t.name;
    case 2:
        return t.name + QStringLiteral("（发票号%1）").arg(qint64(rng() % 90000000) + 10000000);
    case 3: return QStringLiteral("%1月%2").arg(d.month()).arg(t.name);
    default: return t.name;
    }
}

// The journal's entries; what they leave in the ledgers is returned.
Ledger WriteJournal(int entries, const QDate &start, const QDate &end,
                    const QList<BookType> &book, const QList<Account> &accounts,
                    const QList<Employee> &staff, const Value &user, const Value &today,
                    bool frozen)
{
    const qint64 span = start.daysTo(end) + 1;
    if (entries / span + 1 > kDaySeconds)
        throw EDatabaseError(QStringLiteral("每天的借贷记录太多，请增加年数"));
    QList<const BookType *> leaves;
    for (const BookType &t : book)
        if (t.direction != 0)
            leaves << &t;
    std::mt19937_64 rng(20090115);
    RowWriter journal(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"),
                      QStringLiteral("MONEY_RECORD_ID,MONEY_ID,MONEY_TYPE_ID,MONEY_ACCOUNT_ID,"
                                     "MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,"
                                     "MONEY_DEPT_NAME,MONEY_EMPLOYEE_NAME,MONEY_TEXT_NOTE,STATUS,"
                                     "VERIFY_NAME,VERIFY_DATE,CREATE_NAME,CREATE_DATE"),
                      frozen);
    Ledger ledger;
    QDate day;
    int inDay = 0;
    int serial = 0;
    const Value verified = Text(kStatusVerified);
    const Value open = Text(kStatusUnverified);
    const int banks = int(accounts.size()) - 1;
    for (int i = 0; i < entries; ++i) {
        const QDate d = start.addDays(qint64(i) * span / entries);
        if (d != day) {
            if (!day.isValid() || d.month() != day.month() || d.year() != day.year())
                serial = 0;
            day = d;
            inDay = 0;
        }
        const QTime at = QTime(8, 0).addSecs(inDay++);
        const BookType &t = *leaves[int(rng() % leaves.size())];
        const int account = 1 + (banks == 0 || rng() % 100 < 30 ? 0 : 1 + int(rng() % banks));
        const qint64 cents = Amount(rng, t);
        const qint64 into = t.direction > 0 ? cents : 0;
        const qint64 out = t.direction < 0 ? cents : 0;
        const Employee &who = staff[int(rng() % staff.size())];
        // The last weeks are still waiting for the cashier's check, as in a live book.
        const bool isVerified = d.daysTo(end) > 20 || rng() % 3 != 0;
        const Value dayText = Day(d);
        journal.add({Text(d.toString(QStringLiteral("yyMMdd")) + at.toString(QStringLiteral("hhmmss"))),
                     Text(d.toString(QStringLiteral("yyyyMM"))
                          + QStringLiteral("%1").arg(++serial, 6, 10, QLatin1Char('0'))),
                     Text(t.id), Code(account), dayText, Cents(into), Cents(out), Text(who.dept),
                     Text(who.name), Text(Memo(rng, t, who, d)), isVerified ? verified : open,
                     isVerified ? user : Null(), isVerified ? dayText : Null(), user, dayText});
        if (isVerified) {
            DayMoves &m = ledger[{account, d}];
            m.into += into;
            m.out += out;
        }
    }
    journal.flush();
    return ledger;
}

} // namespace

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
    const QString accountsText = CliOption(args, QStringLiteral("--accounts"));
    bool accountsOk = true;
    const int accountCount = accountsText.isEmpty() ? 5 : accountsText.toInt(&accountsOk);
    const int entries = entriesText.isEmpty() ? 10000 : entriesText.toInt(&entriesOk);
    const int years = yearsText.isEmpty() ? 5 : yearsText.toInt(&yearsOk);
    if (data.isEmpty() || !entriesOk || !yearsOk || !topOk || entries < 0 || years < 1
        || years > 50 || topTypes < 3 || topTypes > 999 || !accountsOk || accountCount < 1
        || accountCount > 99) {
        Say(stderr, QStringLiteral("用法: orbcashier-cli demo --data DIR [--entries N] [--years Y] "
                                   "[--top-types T] [--accounts A]"));
        return 2;
    }
    QStringList init{QStringLiteral("--data"), data,
                     QStringLiteral("--company"), QStringLiteral("演示贸易有限公司"),
                     QStringLiteral("--user"), QStringLiteral("admin"),
                     QStringLiteral("--name"), QStringLiteral("管理员")};
    const QString pg = CliOption(args, QStringLiteral("--pg"));
    if (!pg.isEmpty())
        init << QStringLiteral("--pg") << pg;
    if (const int code = InitBook(init, QStringLiteral("demo")))
        return code;
    if (GetSqlNumber(QStringLiteral("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE")) > 0) {
        Say(stderr, QStringLiteral("该数据目录里已经有资金借贷记录，演示账套只建在新的数据目录里"));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const Value user = Text(QStringLiteral("管理员"));
    const Value today = Day(QDate::currentDate());
    const QDate end(QDate::currentDate().year() - 1, 12, 31);
    const QDate start(end.year() - years + 1, 1, 1);
    // Where the time goes, step by step: a large book takes minutes.
    QElapsedTimer step;
    step.start();
    QStringList steps;
    const auto done = [&](const QString &what) {
        steps << QStringLiteral("%1 %2 秒").arg(what).arg(step.restart() / 1000.0, 0, 'f', 1);
    };
    {
        Transaction t;
        BulkLoad journal(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
        const QList<Employee> staff = WriteCompany(user, today);
        const QList<BookType> book = BookTypes(topTypes);
        const QList<Account> accounts = BookAccounts(accountCount);
        WriteTypesAndAccounts(book, accounts, start, user, today);
        const Ledger ledger = WriteJournal(entries, start, end, book, accounts, staff, user, today,
                                           journal.frozen());
        done(QStringLiteral("借贷记录"));
        WriteLedgers(ledger, accounts, user, today);
        done(QStringLiteral("日账月账"));
        journal.buildIndexes();
        done(QStringLiteral("建索引"));
        t.commit();
    }
    // The planner knows the tables' sizes from the start.
    ExecSql(QStringLiteral("ANALYZE"));
    done(QStringLiteral("统计"));
    Say(stdout, QStringLiteral("演示账套已建立：%1 条资金借贷记录，%2 年，用时 %3 秒（%4）")
                    .arg(entries)
                    .arg(years)
                    .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                    .arg(steps.join(QStringLiteral("，"))));
    Say(stdout, QStringLiteral("登录用户 admin，密码 demo"));
    return 0;
}

} // namespace Orb
