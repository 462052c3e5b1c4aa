#include "maintenance/MaintenanceWindows.h"

#include "ui/DialogRunner.h"
#include "maintenance/BackupProcedures.h"
#include "maintenance/DataRebuildForm.h"
#include "maintenance/DeleteDataForm.h"
#include "rights/WindowRegistry.h"

#include <QCoreApplication>
#include <QWidget>

namespace Orb {

namespace {

// The book under the connection was replaced and the user disabled: nothing
// more can be done in this run, so it ends with exit 0 as closing the main
// window does, and the next start opens the restored book with a logon of
// its own users.
void EndAfterRestore(QWidget *main)
{
    if (main)
        main->close();
    QCoreApplication::quit();
}

} // namespace

void RegisterMaintenanceWindows(std::function<bool()> othersOpen)
{
    SetBusinessWindowsOpen(std::move(othersOpen));
    RegisterProcedure(QStringLiteral("Backup"), [](QWidget *main) { RunBackup(main); });
    RegisterProcedure(QStringLiteral("AutoBackupOffer"),
                      [](QWidget *main) { OfferBackupAtStart(main); });
    RegisterProcedure(QStringLiteral("Restore"), [](QWidget *main) {
        if (RunRestore(main))
            EndAfterRestore(main);
    });
    RegisterProcedure(QStringLiteral("DataRebuild"), [](QWidget *main) {
        TDataRebuildForm form(main);
        RunModal(&form);
    });
    RegisterWindow({QStringLiteral("DeleteDataForm"), QStringLiteral("系统管理"),
                    QStringLiteral("过时数据删除"),
                    [](QWidget *main) -> QWidget * { return new TDeleteDataForm(main); }});
}

} // namespace Orb
