#pragma once
// The database link OrbCashierLink and the one connection OrbCashierDataBase.
// The alias file maps the link to an SQLite data directory or a PostgreSQL
// server; every statement runs through the local-SQL adapter of its engine.

#include "data/DbError.h"
#include "data/LocalSql.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class QSqlQuery;

namespace Orb {

inline const QString kLinkName = QStringLiteral("OrbCashierLink");
inline const QString kSqliteFileName = QStringLiteral("OrbCashier.sqlite");

struct LinkConfig {
    QString driver;        // "QSQLITE" or "QPSQL"
    QString dataDir;       // the data directory (DataBaseDir)
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;

    bool isPostgres() const { return driver == QLatin1String("QPSQL"); }
};

// The alias file: $XDG_CONFIG_HOME/ORBSOFTWARE/OrbCashierLink.ini.
QString AliasFilePath();
bool ReadLink(LinkConfig *config);
bool WriteLink(const LinkConfig &config, QString *error = nullptr);
// "host=…;port=…;user=…;password=…;database=…" into the PostgreSQL fields.
LinkConfig ParsePostgresLink(const QString &text);

class Database {
public:
    // Opens the connection OrbCashierDataBase for the link (replacing an open
    // one) and creates the schema when missing. Throws EDatabaseError.
    static void Open(const LinkConfig &config);
    static void Close();
    static bool IsOpen();
    static QSqlDatabase Connection();
    static SqlEngine Engine();
    static const LinkConfig &Link();
    // On SQLite a mark that differs whenever the database may have changed
    // since it was taken (a row written by this connection, a commit by any
    // other); empty when not known, as on PostgreSQL.
    static QString ChangeMark();

    // A second, independent connection on the same link (workers, tests).
    static QSqlDatabase OpenExtraConnection(const QString &name);

    // Runs a statement of the standard dialect; throws EDBEngineError.
    static QSqlQuery Exec(const QString &sql);
    static QSqlQuery Exec(QSqlDatabase db, const QString &sql);
    // Runs a statement both engines read as written, with its ? values bound
    // in order; throws EDBEngineError.
    static QSqlQuery ExecBound(QSqlDatabase db, const QString &sql,
                               const QVariantList &values = {});
    // The same for a statement whose rows are read once, front to back: the
    // query keeps no row it has passed (a month of matches or a year of
    // entries is not held twice in memory).
    static QSqlQuery ReadBound(QSqlDatabase db, const QString &sql,
                               const QVariantList &values = {});
    // Prepares a translated statement with :NAME parameters for binding.
    static QSqlQuery Prepare(const QString &sql);
    static void ExecPrepared(QSqlQuery &query);
    static QString Translate(const QString &sql);

    [[noreturn]] static void ThrowError(const QSqlQuery &query, const QString &sql);
};

// How the outermost scope begins on SQLite. Immediate takes the write lock at
// once (BEGIN IMMEDIATE), so a read-then-write sequence cannot be overtaken by
// another process; PostgreSQL begins the same way in both modes.
enum class TransactionMode { Deferred, Immediate };

// One transaction on the connection. Nested scopes join the outer one; the
// outermost commits. A scope left without commit() rolls everything back.
class Transaction {
public:
    Transaction();
    explicit Transaction(QSqlDatabase db, TransactionMode mode = TransactionMode::Deferred);
    ~Transaction();
    void commit();
    // Whether a transaction scope is open on the connection.
    static bool IsOpen(QSqlDatabase db);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QString m_connection;
    bool m_done = false;
};

// Statements on the connection cannot write while it lives (a read-only
// transaction on PostgreSQL, query_only on SQLite): the engine itself refuses
// a write hidden in a query.
class ReadOnlyScope {
public:
    ReadOnlyScope();
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope &) = delete;
    ReadOnlyScope &operator=(const ReadOnlyScope &) = delete;

private:
    bool m_postgres;
};

// One statement that reads: it begins with SELECT or WITH (after blanks,
// comments and opening parentheses) and no second statement follows.
bool IsQueryStatement(const QString &sql);

inline constexpr int kTransactionAttempts = 5;
void PauseBeforeRetry(int attempt);

// Runs body, which opens the transaction, again from its start when the engine
// gave up on it (a deadlock or a serialization failure), at most
// kTransactionAttempts times in all. Inside a caller's transaction the error
// goes through: only the outermost transaction can be run again.
template <class Body>
auto RetryTransaction(QSqlDatabase db, Body body) -> decltype(body())
{
    const bool outermost = !Transaction::IsOpen(db);
    for (int attempt = 1;; ++attempt) {
        try {
            return body();
        } catch (const EDBEngineError &e) {
            if (!outermost || attempt >= kTransactionAttempts || !e.isTransient())
                throw;
        }
        PauseBeforeRetry(attempt);
    }
}

} // namespace Orb
