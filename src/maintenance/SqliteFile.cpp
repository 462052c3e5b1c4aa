/*
 * Wraps one named QSqlDatabase connection to a SQLite file, keeping the text of the latest failure
 * in m_error for lastError().
 */
#include "maintenance/SqliteFile.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace Orb {

namespace {

QAtomicInt g_serial;

} // namespace

SqliteFile::SqliteFile(const QString &path)
    : m_name(QStringLiteral("OrbSqliteFile%1").arg(g_serial.fetchAndAddRelaxed(1)))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    // A locked file is retried for up to 2000 ms before a statement fails as busy.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
}

SqliteFile::~SqliteFile()
{
    close();
    // The handle is released before removeDatabase, which expects no QSqlDatabase still referring
    // to the connection.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool SqliteFile::open()
{
    if (m_db.open())
        return true;
    m_error = m_db.lastError().text();
    return false;
}

void SqliteFile::close()
{
    if (m_db.isOpen())
        m_db.close();
}

bool SqliteFile::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    m_error = q.lastError().text();
    return false;
}

QString SqliteFile::value(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        m_error = q.lastError().text();
        return QString();
    }
    // No row also gives empty text, but leaves m_error as it was.
    return q.next() ? q.value(0).toString() : QString();
}

QString SqliteFile::integrityCheck(const QString &table)
{
    QSqlQuery q(m_db);
    const QString sql = table.isEmpty()
                            ? QStringLiteral("PRAGMA integrity_check")
                            : QStringLiteral("PRAGMA integrity_check(\"%1\")").arg(table);
    if (!q.exec(sql))
        return q.lastError().text();
    if (!q.next())
        return q.lastError().isValid() ? q.lastError().text() : QStringLiteral("no result");
    return q.value(0).toString();
}

bool SqliteFile::useRollbackJournal()
{
    const QString mode = value(QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return true;
    if (m_error.isEmpty())
        m_error = QStringLiteral("journal_mode=") + mode;
    return false;
}

} // namespace Orb
