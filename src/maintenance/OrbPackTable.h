#pragma once
// TOrbPackTable reclaims the space of deleted rows: VACUUM of the SQLite
// file, or of every table on the database server, SYS_BACK_TABLE left out
// there. The connection must have no statement running.

#include <QSqlDatabase>

namespace Orb {

class TOrbPackTable {
public:
    explicit TOrbPackTable(QSqlDatabase db);
    QSqlDatabase DataBase;

    // Errors propagate as EDBEngineError.
    void PackAll();
    void PackTable(const QString &table);
};

} // namespace Orb
