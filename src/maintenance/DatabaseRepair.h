#pragma once
// Repair of the SQLite database: every table checked on its own
// (PRAGMA integrity_check); when any is damaged, the readable rows of every
// table are copied into a fresh file, the indexes built there, and the fresh
// file swapped in as a restore does. No window.

#include <QStringList>
#include <functional>

namespace Orb {

inline const QString kRepairFailedText = QStringLiteral(" 数据文件修复失败！");
inline const QString kStructureText = QStringLiteral(" 数据文件数据结构错误，不能修复！");

// The tables of the database file in dataDir that fail their check.
QStringList DamagedTables(const QString &dataDir, QString *error);
// Repairs the database in dataDir, which no connection may have open. The
// lines name what could not be repaired; *error is set when the repair as a
// whole failed (the database then is as it was).
QStringList RepairDatabase(const QString &dataDir, const std::function<void(int, int)> &progress,
                           QString *error);

} // namespace Orb
