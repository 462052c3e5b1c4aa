#pragma once
// A private connection to one SQLite file, outside the connection
// OrbCashierDataBase: the snapshot a backup takes, the staged database a
// restore checks, the live file a restore or repair replaces.

#include <QSqlDatabase>
#include <QString>

namespace Orb {

class SqliteFile {
public:
    explicit SqliteFile(const QString &path);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool open();
    void close();
    QSqlDatabase db() const { return m_db; }
    // Runs one statement; false with lastError() set on failure.
    bool exec(const QString &sql);
    // The first column of the first row, or empty text.
    QString value(const QString &sql);
    QString lastError() const { return m_error; }

    // "ok", or the first problem PRAGMA integrity_check reports (on one
    // table when a name is given).
    QString integrityCheck(const QString &table = QString());
    // Rollback journal mode: the file stands alone, without -wal and -shm.
    // Needs the only connection to the file.
    bool useRollbackJournal();

private:
    QString m_name;
    QSqlDatabase m_db;
    QString m_error;
};

} // namespace Orb
