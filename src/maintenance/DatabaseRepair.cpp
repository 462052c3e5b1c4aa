/*
 * Repairs a damaged SQLite file by rebuilding it: DamagedTables checks each table separately and
 * then the whole file, and only when something is damaged does RepairDatabase create a staging
 * directory beside the data directory and have BuildFresh fill a new file there. BuildFresh
 * creates the tables, copies every row a scan can still read through an ATTACH in one transaction,
 * then adds indexes and the other schema objects, checks integrity and syncs; only then is the
 * fresh file swapped in over the live one. Problems with single tables become lines in the
 * returned list, while a failure of the whole run sets *error and leaves the live file alone.
 */
#include "maintenance/DatabaseRepair.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "maintenance/DatabaseRestore.h"
#include "data/ReplacingFile.h"
#include "maintenance/SqliteFile.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Orb {

namespace {

struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QString sql;
};

QList<SchemaObject> ReadSchema(SqliteFile &db, QString *error)
{
    QSqlQuery q(db.db());
    QList<SchemaObject> objects;
    // Tables sort before every other type, so the fresh file has all its tables before any index,
    // trigger or view is created; objects with no SQL, such as automatic indexes, and internal
    // sqlite_ objects are left out.
    if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                               "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
                               "ORDER BY type = 'table' DESC, rowid"))) {
        *error = q.lastError().text();
        return {};
    }
    while (q.next())
        objects << SchemaObject{q.value(0).toString(), q.value(1).toString(),
                                q.value(2).toString(), q.value(3).toString()};
    return objects;
}

QString Quoted(const QString &name)
{
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
           + QLatin1Char('"');
}

// Copies the rows a table scan can read; false when the scan broke off.
bool CopyRows(SqliteFile &db, const QString &table)
{
    QSqlQuery read(db.db());
    read.setForwardOnly(true);
    // Forward-only, so rows are read as the scan reaches them and the scan can stop partway on a
    // damaged page.
    if (!read.exec(QStringLiteral("SELECT * FROM main.") + Quoted(table)))
        return false;
    const int n = read.record().count();
    QStringList marks;
    // One placeholder per column: a three-column table gives VALUES (?,?,?).
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    QSqlQuery write(db.db());
    if (!write.prepare(QStringLiteral("INSERT INTO fresh.%1 VALUES (%2)")
                           .arg(Quoted(table), marks.join(QLatin1Char(',')))))
        return false;
    while (read.next()) {
        for (int i = 0; i < n; ++i)
            write.bindValue(i, read.value(i));
        if (!write.exec())
            return false;
    }
    // A read error after the loop means the scan broke off; rows inserted before that stay in the
    // fresh file and are committed with the rest.
    return !read.lastError().isValid();
}

// The fresh file: the tables, the readable rows, then indexes and the rest.
bool BuildFresh(const QString &liveFile, const QString &freshFile, QStringList *lines,
                const std::function<void(int, int)> &progress, QString *error)
{
    SqliteFile live(liveFile);
    if (!live.open()) {
        *error = live.lastError();
        return false;
    }
    const QList<SchemaObject> schema = ReadSchema(live, error);
    if (schema.isEmpty())
        return false;
    QList<SchemaObject> tables, rest;
    for (const SchemaObject &o : schema)
        (o.type == QLatin1String("table") ? tables : rest) << o;
    {
        // The tables are created on a connection of their own that closes at the end of this
        // block, before the file is attached to the live connection.
        SqliteFile fresh(freshFile);
        if (!fresh.open()) {
            *error = fresh.lastError();
            return false;
        }
        for (const SchemaObject &t : std::as_const(tables))
            if (!fresh.exec(t.sql))
                *lines << t.name + kStructureText;
    }
    if (!live.exec(QStringLiteral("ATTACH ") + QuotedStr(freshFile) + QStringLiteral(" AS fresh"))
        || !live.exec(QStringLiteral("BEGIN"))) {
        *error = live.lastError();
        return false;
    }
    for (int i = 0; i < tables.size(); ++i) {
        if (!CopyRows(live, tables[i].name))
            *lines << tables[i].name + kRepairFailedText;
        // Reports (done, total) as (i, count - 1): five tables give (0,4) through (4,4), and a
        // single table gives (0,0).
        progress(i, tables.size() - 1);
    }
    if (!live.exec(QStringLiteral("COMMIT")) || !live.exec(QStringLiteral("DETACH fresh"))) {
        *error = live.lastError();
        return false;
    }
    live.close();
    SqliteFile fresh(freshFile);
    fresh.open();
    for (const SchemaObject &o : std::as_const(rest))
        if (!fresh.exec(o.sql))
            *lines << o.table + kRepairFailedText;
    const QString check = fresh.integrityCheck();
    fresh.close();
    if (check != QLatin1String("ok")) {
        *error = check;
        return false;
    }
    return SyncFile(freshFile);
}

} // namespace

QStringList DamagedTables(const QString &dataDir, QString *error)
{
    SqliteFile db(QDir(dataDir).filePath(kSqliteFileName));
    if (!db.open()) {
        *error = db.lastError();
        return {};
    }
    QStringList damaged;
    for (const SchemaObject &o : ReadSchema(db, error))
        if (o.type == QLatin1String("table") && db.integrityCheck(o.name) != QLatin1String("ok"))
            damaged << o.name;
    if (damaged.isEmpty() && error->isEmpty() && db.integrityCheck() != QLatin1String("ok"))
        damaged << QString();   // damage outside every table: the free pages
    return damaged;
}

QStringList RepairDatabase(const QString &dataDir, const std::function<void(int, int)> &progress,
                           QString *error)
{
    error->clear();
    // Nothing is done when no damage is found, or when the check itself could not run.
    if (DamagedTables(dataDir, error).isEmpty() || !error->isEmpty())
        return {};
    RemoveStaleStaging(dataDir);
    const QString staging = MakeStagingDir(dataDir);
    if (staging.isEmpty()) {
        *error = QStringLiteral("不能建立临时目录：") + dataDir;
        return {};
    }
    // The guard removes the staging directory on every return; after a successful swap it holds
    // nothing.
    const auto cleanUp = qScopeGuard([&] { QDir(staging).removeRecursively(); });
    const QString fresh = QDir(staging).filePath(kSqliteFileName);
    QStringList lines;
    if (BuildFresh(QDir(dataDir).filePath(kSqliteFileName), fresh, &lines, progress, error))
        SwapInDatabase(fresh, dataDir, error);
    return lines;
}

} // namespace Orb
