#include "app/WindowCatalog.h"

#include "app/OrbMain.h"
#include "cashier/CashierWindows.h"
#include "maintenance/MaintenanceWindows.h"
#include "rights/WindowRegistry.h"

#include <QApplication>

namespace Orb {

namespace {

bool BusinessWindowOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (auto *main = w->findChild<TOrbMain *>(QString(), Qt::FindDirectChildrenOnly))
            return main->ChildCount() > 0;
    return false;
}

} // namespace

void RegisterAllWindows()
{
    RegisterRightsWindows();
    RegisterCashierWindows();
    RegisterMaintenanceWindows(BusinessWindowOpen);
}

} // namespace Orb
