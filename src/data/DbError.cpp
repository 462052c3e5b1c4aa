/*
 * Builds the engine exceptions and turns a QSqlError from either driver into one DbErrorItem of
 * the engine codes. MapSqlError picks the mapper by engine. Each mapper tests its cases in a fixed
 * order and falls back to General with a non-zero native number, which the error translation's
 * table never matches. On PostgreSQL, a per-thread memory of the last error that was not an
 * aborted-transaction refusal lets later refusals report that cause instead.
 */
#include "data/DbError.h"

#include <QSqlError>

namespace Orb {

// The what() text is the first sub-error's message, so a handler that only knows std::exception
// still shows the engine's words; an empty list gives a fixed text.
EDBEngineError::EDBEngineError(QList<DbErrorItem> errors, const QString &sql)
    : std::runtime_error(errors.isEmpty() ? std::string("database engine error")
                                          : errors.first().message.toStdString())
    , m_errors(std::move(errors))
    , m_sql(sql)
{
}

QString EDBEngineError::message() const
{
    return m_errors.isEmpty() ? QString() : m_errors.first().message;
}

// Only the first sub-error decides. An empty list is never transient, so RetryTransaction rethrows
// it.
bool EDBEngineError::isTransient() const
{
    return !m_errors.isEmpty() && m_errors.first().transient;
}

bool EDBEngineError::isLockConflict() const
{
    return !m_errors.isEmpty() && m_errors.first().errorCode == EngineCode::Locked;
}

EDatabaseError::EDatabaseError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

EConvertError::EConvertError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

ERangeError::ERangeError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

// Every mapped case leaves nativeError at 0 and transient false; only the fallbacks set a native
// number.
DbErrorItem Item(int code, int category, int sub, const QString &message)
{
    return {code, category, sub, 0, message};
}

// The state is the five-character SQLSTATE. Where a whole class maps alike it is tested by prefix,
// so any state starting with 08 becomes ServerGone.
DbErrorItem MapPostgres(const QString &state, const QString &message)
{
    using namespace EngineCode;
    if (state == QLatin1String("23505"))
        return Item(KeyViolation, 38, 1, message);
    if (state == QLatin1String("23503"))
        return Item(ForeignKey, 38, 6, message);
    if (state == QLatin1String("22001") || state == QLatin1String("22003"))
        return Item(TooBig, 39, 45, message);
    // Only these two states are marked transient, which is what lets RetryTransaction run the
    // outermost transaction again.
    if (state == QLatin1String("40001") || state == QLatin1String("40P01")) {
        DbErrorItem item = Item(RecordChanged, 42, 11, message);
        item.transient = true;
        return item;
    }
    if (state == QLatin1String("55P03") || state == QLatin1String("57014"))
        return Item(Locked, 40, 1, message);
    if (state.startsWith(QLatin1String("53")))
        return Item(DiskFull, 39, 6, message);
    if (state == QLatin1String("42501"))
        return Item(NoPermission, 41, 2, message);
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))
        return Item(ServerGone, 42, 19, message);
    if (state == QLatin1String("3D000") || state == QLatin1String("28P01"))
        return Item(OpenError, 42, 18, message);
    // -1 marks an unmapped PostgreSQL state, so the translation's table, which needs nativeError
    // 0, never matches it.
    DbErrorItem item = Item(General, 51, 3, message);
    item.nativeError = -1;
    return item;
}

DbErrorItem MapSqlite(const QString &code, const QString &message)
{
    using namespace EngineCode;
    // The low byte of an SQLite extended result code is its primary code, so every extended code
    // of a family maps as its family does.
    const int primary = code.toInt() & 0xff;
    // Message tests come before code tests, so a constraint failure is named by its text whatever
    // its code.
    if (message.contains(QLatin1String("UNIQUE constraint failed"))
        || message.contains(QLatin1String("PRIMARY KEY")))
        return Item(KeyViolation, 38, 1, message);
    if (message.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return Item(ForeignKey, 38, 6, message);
    if (primary == 18 || message.contains(QLatin1String("too big")))
        return Item(TooBig, 39, 45, message);
    if (primary == 5 || primary == 6 || message.contains(QLatin1String("database is locked")))
        return Item(Locked, 40, 1, message);
    if (primary == 13 || message.contains(QLatin1String("database or disk is full")))
        return Item(DiskFull, 39, 6, message);
    if (primary == 8 || primary == 3 || primary == 23)
        return Item(NoPermission, 41, 2, message);
    if (primary == 14 || primary == 26 || primary == 11 || primary == 10)
        return Item(OpenError, 42, 18, message);
    DbErrorItem item = Item(General, 51, 3, message);
    // The native code is kept, or -1 when it reads as 0, so this fallback never has nativeError 0.
    item.nativeError = code.toInt() ? code.toInt() : -1;
    return item;
}

} // namespace

DbErrorItem MapSqlError(const QSqlError &error, bool postgres)
{
    QString message = error.databaseText();
    if (message.isEmpty())
        message = error.text();
    // SQLite needs no memory of earlier errors; only the PostgreSQL path below uses the
    // thread-local state.
    if (!postgres)
        return MapSqlite(error.nativeErrorCode(), message);
    // The error that aborted the transaction is the last one that was not
    // itself a refusal of the aborted transaction.
    static thread_local DbErrorItem aborting;
    static thread_local bool seen = false;
    const bool inAborted = error.nativeErrorCode() == QLatin1String("25P02")
                           || message.contains(QLatin1String("current transaction is aborted"));
    // A refusal returns the remembered cause only once one has been recorded on this thread;
    // before that it is mapped from its own state, which falls to General.
    if (inAborted && seen)
        return aborting;
    const DbErrorItem item = MapPostgres(error.nativeErrorCode(), message);
    // Refusals are never stored, so a run of them keeps returning the real cause that came before
    // them.
    if (!inAborted) {
        aborting = item;
        seen = true;
    }
    return item;
}

} // namespace Orb
