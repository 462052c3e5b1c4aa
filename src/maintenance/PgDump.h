#pragma once
// The database server's own tools: pg_dump writes the database into one
// file of its custom format, pg_restore replaces the database's objects
// from it in one transaction.

#include <QString>

namespace Orb {

struct LinkConfig;

inline const QString kPgDumpName = QStringLiteral("OrbCashier.pgdump");

bool PgDump(const LinkConfig &link, const QString &file, QString *error);
bool PgRestore(const LinkConfig &link, const QString &file, QString *error);

} // namespace Orb
