/*
 * Keeps the program's one named database connection and what surrounds it: the link settings in an
 * INI file under the user's config directory, and the opening of PostgreSQL or SQLite with
 * engine-specific session settings and a schema check. Statements run so that each failure becomes
 * an EDBEngineError or EDatabaseError. g_link holds the settings of the last Open, which Engine,
 * Translate and OpenExtraConnection all read. Transactions nest through a count per connection
 * name in g_depth: only the outermost begins and ends the real transaction, and an inner one
 * dropped without commit sets g_failed, so the outer commit rolls back.
 */
#include "data/Database.h"

#include "data/DbError.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "data/SqliteFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

namespace Orb {

namespace {

// Set by Open once the connection is open; before any Open it holds a default LinkConfig.
LinkConfig g_link;
QHash<QString, int> g_depth;        // transaction depth per connection
QHash<QString, bool> g_failed;      // an inner scope rolled back

QString ConfigDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/ORBSOFTWARE");
}

void Configure(QSqlDatabase &db, const LinkConfig &c)
{
    if (c.isPostgres()) {
        db.setHostName(c.host);
        db.setPort(c.port);
        db.setUserName(c.user);
        db.setPassword(c.password);
        db.setDatabaseName(c.database);
    } else {
        QDir().mkpath(c.dataDir);
        db.setDatabaseName(QDir(c.dataDir).filePath(kSqliteFileName));
        // The value is in milliseconds: a locked database is waited on for up to ten seconds
        // before the statement fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
}

void Session(QSqlDatabase &db, const LinkConfig &c)
{
    // The results of these settings are not checked; a refused one leaves the session as it was.
    QSqlQuery q(db);
    if (c.isPostgres()) {
        q.exec(QStringLiteral("SET DateStyle='ISO, MDY'"));
        q.exec(QStringLiteral("SET client_min_messages=WARNING"));
        // As long as SQLite waits for its write lock; then the books are in use.
        q.exec(QStringLiteral("SET lock_timeout = '10s'"));
    } else {
        // WAL lets readers go on while one writer writes; FULL syncs the file at each commit.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
}

QSqlDatabase Connect(const QString &name, const LinkConfig &c)
{
    // Dropping an old connection of the same name first keeps addDatabase from clashing with it.
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(c.driver, name);
    Configure(db, c);
    if (!db.open()) {
        const QString text = db.lastError().text();
        // The handle is dropped before removeDatabase, which expects no copy of the connection
        // still to be in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw EDBEngineError({{EngineCode::OpenError, 42, 18, 0, text}});
    }
    // SQLite needs the program's own functions registered; without them the connection is closed
    // and removed rather than left half-working.
    if (!c.isPostgres() && !AddSqliteFunctions(db)) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw EDBEngineError({{EngineCode::OpenError, 42, 18, 0,
                               QStringLiteral("SQLite 驱动不接受程序的函数")}});
    }
    Session(db, c);
    return db;
}

} // namespace

QString AliasFilePath()
{
    return ConfigDir() + QStringLiteral("/OrbCashierLink.ini");
}

bool ReadLink(LinkConfig *config)
{
    // False leaves *config untouched: when the file is missing, the driver is neither of the two,
    // or there is no data directory.
    if (!QFileInfo::exists(AliasFilePath()))
        return false;
    QSettings s(AliasFilePath(), QSettings::IniFormat);
    s.beginGroup(kLinkName);
    LinkConfig c;
    c.driver = s.value(QStringLiteral("Driver")).toString();
    c.dataDir = s.value(QStringLiteral("DataDir")).toString();
    c.host = s.value(QStringLiteral("Host")).toString();
    // The port is 5432 when the key is absent.
    c.port = s.value(QStringLiteral("Port"), 5432).toInt();
    c.user = s.value(QStringLiteral("User")).toString();
    c.password = s.value(QStringLiteral("Password")).toString();
    c.database = s.value(QStringLiteral("Database")).toString();
    if (c.driver != QLatin1String("QSQLITE") && c.driver != QLatin1String("QPSQL"))
        return false;
    if (c.dataDir.isEmpty())
        return false;
    *config = c;
    return true;
}

namespace {

// A file that will hold a password is readable by its owner alone from the
// moment it exists; rewriting it keeps the mode.
bool PrepareOwnerOnly(const QString &path)
{
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // An existing file only has its mode reset; NewOnly makes the open fail if a file appears at
    // the path in the meantime, instead of opening that file.
    if (QFileInfo::exists(path))
        return QFile::setPermissions(path, ownerOnly);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
}

} // namespace

bool WriteLink(const LinkConfig &c, QString *error)
{
    QDir().mkpath(ConfigDir());
    // Only a link with a password needs the owner-only file in place before QSettings writes to
    // it.
    if (!c.password.isEmpty() && !PrepareOwnerOnly(AliasFilePath())) {
        if (error)
            *error = QStringLiteral("无法设置数据库连接参数文件的权限 ") + AliasFilePath();
        return false;
    }
    QSettings s(AliasFilePath(), QSettings::IniFormat);
    s.beginGroup(kLinkName);
    s.setValue(QStringLiteral("Driver"), c.driver);
    // Stored absolute, so the path does not depend on the working directory at the next start.
    s.setValue(QStringLiteral("DataDir"), QDir(c.dataDir).absolutePath());
    if (c.isPostgres()) {
        s.setValue(QStringLiteral("Host"), c.host);
        s.setValue(QStringLiteral("Port"), c.port);
        s.setValue(QStringLiteral("User"), c.user);
        s.setValue(QStringLiteral("Password"), c.password);
        s.setValue(QStringLiteral("Database"), c.database);
    } else {
        // A SQLite link drops any server settings left from an earlier PostgreSQL link, the
        // password included.
        for (const char *key : {"Host", "Port", "User", "Password", "Database"})
            s.remove(QLatin1String(key));
    }
    s.endGroup();
    // sync writes now, so status reports a failure here rather than later.
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("无法写入数据库连接参数文件 ") + AliasFilePath();
        return false;
    }
    return true;
}

LinkConfig ParsePostgresLink(const QString &text)
{
    LinkConfig c;
    c.driver = QStringLiteral("QPSQL");
    // E.g. "host=db;port=5433;dbname=books" gives host db, port 5433 and database books; keys
    // ignore case, parts without '=' are skipped, a repeated key keeps its last value, and a port
    // that is not a number becomes 0.
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("host"))
            c.host = value;
        else if (key == QLatin1String("port"))
            c.port = value.toInt();
        else if (key == QLatin1String("user"))
            c.user = value;
        else if (key == QLatin1String("password"))
            c.password = value;
        else if (key == QLatin1String("database") || key == QLatin1String("dbname"))
            c.database = value;
    }
    return c;
}

void Database::Open(const LinkConfig &config)
{
    // Closing first also clears the transaction counts of the old connection.
    Close();
    QSqlDatabase db = Connect(kDataBaseName, config);
    // g_link changes only after Connect succeeds; a schema failure below leaves the new connection
    // open and g_link set.
    g_link = config;
    QString error;
    if (!EnsureSchema(db, &error))
        throw EDatabaseError(QStringLiteral("数据库打开过程发生错误: ") + error);
}

void Database::Close()
{
    if (QSqlDatabase::contains(kDataBaseName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kDataBaseName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kDataBaseName);
    }
    g_depth.remove(kDataBaseName);
    g_failed.remove(kDataBaseName);
}

bool Database::IsOpen()
{
    return QSqlDatabase::contains(kDataBaseName)
           && QSqlDatabase::database(kDataBaseName, false).isOpen();
}

QSqlDatabase Database::Connection()
{
    return QSqlDatabase::database(kDataBaseName, false);
}

SqlEngine Database::Engine()
{
    return g_link.isPostgres() ? SqlEngine::Postgres : SqlEngine::Sqlite;
}

QString Database::ChangeMark()
{
    // Empty for PostgreSQL, when closed, or when the query fails, so an empty mark means nothing
    // is known.
    if (Engine() != SqlEngine::Sqlite || !IsOpen())
        return {};
    QSqlQuery q(Connection());
    q.setForwardOnly(true);
    // total_changes counts this connection's own changes, and data_version changes when another
    // connection commits, so a mark such as "12/3" differs from the next one after a change by
    // either.
    if (!q.exec(QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version"))
        || !q.next())
        return {};
    return q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
}

const LinkConfig &Database::Link()
{
    return g_link;
}

QSqlDatabase Database::OpenExtraConnection(const QString &name)
{
    return Connect(name, g_link);
}

QString Database::Translate(const QString &sql)
{
    return TranslateSql(sql, Engine());
}

void Database::ThrowError(const QSqlQuery &query, const QString &sql)
{
    throw EDBEngineError({MapSqlError(query.lastError(), Engine() == SqlEngine::Postgres)}, sql);
}

QSqlQuery Database::Exec(const QString &sql)
{
    return Exec(Connection(), sql);
}

QSqlQuery Database::Exec(QSqlDatabase db, const QString &sql)
{
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("数据库没有连接"));
    QSqlQuery q(db);
    // The translated text runs, but the error reports the caller's SQL.
    const QString translated = Translate(sql);
    if (!q.exec(translated))
        ThrowError(q, sql);
    return q;
}

namespace {

// Values bind by position, in list order; the SQL is prepared as given, without Translate.
QSqlQuery RunBound(QSqlDatabase db, const QString &sql, const QVariantList &values, bool forwardOnly)
{
    QSqlQuery q(db);
    // A forward-only query lets the driver drop rows already read, but it cannot seek back.
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql))
        Database::ThrowError(q, sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        Database::ThrowError(q, sql);
    return q;
}

} // namespace

QSqlQuery Database::ExecBound(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return RunBound(db, sql, values, false);
}

QSqlQuery Database::ReadBound(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return RunBound(db, sql, values, true);
}

QSqlQuery Database::Prepare(const QString &sql)
{
    QSqlDatabase db = Connection();
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("数据库没有连接"));
    QSqlQuery q(db);
    if (!q.prepare(Translate(sql)))
        ThrowError(q, sql);
    return q;
}

void Database::ExecPrepared(QSqlQuery &query)
{
    // The error carries the prepared text, as translated.
    if (!query.exec())
        ThrowError(query, query.lastQuery());
}

Transaction::Transaction()
    : Transaction(Database::Connection())
{
}

Transaction::Transaction(QSqlDatabase db, TransactionMode mode)
    : m_connection(db.connectionName())
{
    // operator[] creates a zero count for a new connection name.
    int &depth = g_depth[m_connection];
    if (depth == 0) {
        g_failed[m_connection] = false;
        const bool postgres = db.driverName() == "QPSQL";
        // BEGIN IMMEDIATE takes SQLite's write lock at once, so a conflict shows here rather than
        // at a later write inside the transaction.
        if (mode == TransactionMode::Immediate && !postgres) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
                throw EDBEngineError({MapSqlError(q.lastError(), false)});
        } else if (!db.transaction()) {
            throw EDBEngineError({MapSqlError(db.lastError(), postgres)});
        }
    }
    // The count goes up only once the begin has succeeded; a throwing constructor leaves it as it
    // was, and no destructor runs.
    ++depth;
}

void Transaction::commit()
{
    // A second commit does nothing.
    if (m_done)
        return;
    m_done = true;
    int &depth = g_depth[m_connection];
    // An inner commit only leaves its own level.
    if (--depth > 0)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (g_failed.value(m_connection)) {
        db.rollback();
        throw EDatabaseError(QStringLiteral("事务已被撤销"));
    }
    if (!db.commit()) {
        // The error is kept before the rollback, which could replace it.
        const QSqlError e = db.lastError();
        db.rollback();
        throw EDBEngineError({MapSqlError(e, db.driverName() == "QPSQL")});
    }
}

ReadOnlyScope::ReadOnlyScope()
    : m_postgres(Database::Engine() == SqlEngine::Postgres)
{
    // A failing statement throws through Exec, and then no destructor runs.
    Database::Exec(m_postgres ? QStringLiteral("BEGIN READ ONLY")
                              : QStringLiteral("PRAGMA query_only = ON"));
}

ReadOnlyScope::~ReadOnlyScope()
{
    // Errors are ignored here, so the destructor does not throw.
    QSqlQuery q(Database::Connection());
    q.exec(m_postgres ? QStringLiteral("ROLLBACK") : QStringLiteral("PRAGMA query_only = OFF"));
}

bool IsQueryStatement(const QString &sql)
{
    // Before the verb it skips whitespace, "--" line comments, block comments and opening
    // parentheses, so "(-- note\nSELECT 1)" matches.
    static const QRegularExpression lead(
        QStringLiteral("^(?:\\s+|--[^\\n]*(?:\\n|$)|/\\*.*?\\*/|\\()*(SELECT|WITH)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (!lead.match(sql).hasMatch())
        return false;
    // A ';' outside quotes may only end the statement.
    bool quoted = false;
    // A doubled quote inside a text toggles twice and leaves the state as it was; e.g. "SELECT 1;
    // DELETE FROM T" is refused, while "SELECT ';'" and "SELECT 1;" pass.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && sql[i] == QLatin1Char(';') && !sql.mid(i + 1).trimmed().isEmpty())
            return false;
    }
    return true;
}

bool Transaction::IsOpen(QSqlDatabase db)
{
    // value() reads the count without inserting one.
    return g_depth.value(db.connectionName()) > 0;
}

// bounded(5, 25) gives 5 to 24 ms, times the attempt: attempt 3 pauses 15 to 72 ms, and attempt 0
// does not pause.
void PauseBeforeRetry(int attempt)
{
    // Randomised, so that two workstations that met once do not meet again.
    QThread::msleep(ulong(QRandomGenerator::global()->bounded(5, 25) * attempt));
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    int &depth = g_depth[m_connection];
    // An inner scope left without commit marks the whole transaction failed, and the outermost
    // commit then rolls back and throws.
    if (--depth > 0) {
        g_failed[m_connection] = true;
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // A connection closed in the meantime has nothing to roll back.
    if (db.isOpen())
        db.rollback();
}

} // namespace Orb
