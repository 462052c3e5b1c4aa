#pragma once
// Keys made of the creation time stamp or of a serial are claimed inside the
// transaction that inserts the row: the claimer holds the write lock (SQLite's
// immediate transaction, an advisory lock per table on PostgreSQL) while it
// reads the largest key and writes the next one, so two workstations never
// collide and nobody waits for the clock.

#include <QSqlDatabase>
#include <QString>

namespace Orb {

// Serialises the key claims on one table until the transaction ends. Call it
// inside the inserting transaction, before reading the largest key.
void LockKeyClaims(QSqlDatabase db, const QString &table);

// The first text after every text that starts with the key: its last
// character raised by one. Empty when that cannot be formed (the range stays
// open then).
QString KeyRangeEnd(const QString &key);

// The stamp key itself when no stored key of `field` starts with it, else the
// stamp followed by the next free suffix ("0001", "0002", … as wide as the
// column leaves room for, at most four digits), so keys of one second still
// sort in the order they were claimed. A column without room for a suffix
// takes the next free second instead. `width` is the column's width.
QString ClaimStampKey(QSqlDatabase db, const QString &table, const QString &field,
                      const QString &stampKey, int width);

} // namespace Orb
