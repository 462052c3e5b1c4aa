#pragma once
// The menu's backup and restore: where archives go (the workstation setting
// "OrbCashierData"), the backup with its progress window and the copy of the
// electronic documents, the offer at start, and the restore.

#include <QString>
#include <functional>

class QWidget;

namespace Orb {

inline const QString kBackupValueName = QStringLiteral("OrbCashierData");

QString GetBackupLocation(const QString &valueName, bool ask);
QString CheckBackupLocation(const QString &valueName, const QString &location, bool offerNew);
bool RunBackup(QWidget *mainWindow);
void OfferBackupAtStart(QWidget *mainWindow);
bool RunRestore(QWidget *mainWindow);

inline const QString kCloseOthersText = QStringLiteral("请先关闭其它的窗口");
// How the procedures learn whether a business window is open (the main
// window's controller answers).
void SetBusinessWindowsOpen(std::function<bool()> test);
bool BusinessWindowsOpen();

} // namespace Orb
