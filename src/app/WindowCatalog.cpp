/*
 * Registers the windows the menu can open. Each business area registers its own group, and the
 * user-management window is registered here directly. The maintenance group is given
 * BusinessWindowOpen as its test, and the report designer is installed last.
 */
#include "app/WindowCatalog.h"

#include "app/OrbMain.h"
#include "app/UserForm.h"
#include "cashday/CashCountForm.h"
#include "cashday/DayCloseForm.h"
#include "cashier/CashierWindows.h"
#include "cashday/DayReportForm.h"
#include "cheques/ChequeRegisterForm.h"
#include "maintenance/MaintenanceWindows.h"
#include "report/designer/ReportDesigner.h"
#include "personnel/PersonnelWindows.h"
#include "reconcile/BankReconcileForm.h"
#include "rights/WindowRegistry.h"

#include <QApplication>

namespace Orb {

namespace {

// Finds the first top-level widget with a direct TOrbMain child and reports whether that main
// window has any child windows open. Gives false when no such main window exists.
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
    RegisterChequeWindows();
    RegisterDayReportWindows();
    RegisterDayCloseWindows();
    RegisterCashCountWindows();
    RegisterBankReconcileWindows();
    RegisterPersonnelWindows();
    // Open to system users only: the menu command tests that instead of rights.
    RegisterWindow({QStringLiteral("UserForm"), QString(), QStringLiteral("用户管理"),
                    [](QWidget *main) -> QWidget * { return new TUserForm(main); }});
    RegisterMaintenanceWindows(BusinessWindowOpen);
    // The print-table window opens the designer for add and change.
    InstallReportDesigner();
}

} // namespace Orb
