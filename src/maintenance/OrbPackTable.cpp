/*
 * Reclaims the space of deleted rows: one VACUUM of the whole file on SQLite, or on PostgreSQL one
 * VACUUM for each table the connection lists.
 */
#include "maintenance/OrbPackTable.h"

#include "data/Database.h"

#include <QSqlQuery>

namespace Orb {

TOrbPackTable::TOrbPackTable(QSqlDatabase db) : DataBase(db) {}

void TOrbPackTable::PackAll()
{
    // Any driver but QPSQL is taken to be the single SQLite file.
    if (DataBase.driverName() != QLatin1String("QPSQL")) {
        // One file: SQLite rewrites it whole, there is no table by table.
        Database::Exec(DataBase, QStringLiteral("VACUUM"));
        return;
    }
    const QStringList tables = DataBase.tables(QSql::Tables);
    for (const QString &table : tables) {
        const QString name = table.toUpper();
        // SYS_BACK_TABLE is skipped under either spelling, with or without .DB, compared in upper
        // case.
        if (name != QLatin1String("SYS_BACK_TABLE") && name != QLatin1String("SYS_BACK_TABLE.DB"))
            PackTable(table);
    }
}

void TOrbPackTable::PackTable(const QString &table)
{
    Database::Exec(DataBase, QStringLiteral("VACUUM ") + table);
}

} // namespace Orb
