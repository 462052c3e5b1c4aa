#include "maintenance/MaintenanceWindows.h"

#include "data/DialogRunner.h"
#include "maintenance/BackupProcedures.h"
#include "maintenance/DataRebuildForm.h"
#include "maintenance/DeleteDataForm.h"
#include "rights/WindowRegistry.h"

namespace Orb {

void RegisterMaintenanceWindows(std::function<bool()> othersOpen)
{
    SetBusinessWindowsOpen(std::move(othersOpen));
    RegisterProcedure(QStringLiteral("Backup"), [](QWidget *main) { RunBackup(main); });
    RegisterProcedure(QStringLiteral("AutoBackupOffer"),
                      [](QWidget *main) { OfferBackupAtStart(main); });
    RegisterProcedure(QStringLiteral("Restore"), [](QWidget *main) { RunRestore(main); });
    RegisterProcedure(QStringLiteral("DataRebuild"), [](QWidget *main) {
        TDataRebuildForm form(main);
        RunModal(&form);
    });
    RegisterWindow({QStringLiteral("DeleteDataForm"), QStringLiteral("系统管理"),
                    QStringLiteral("过时数据删除"),
                    [](QWidget *main) -> QWidget * { return new TDeleteDataForm(main); }});
}

} // namespace Orb
