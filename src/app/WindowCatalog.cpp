#include "app/WindowCatalog.h"

#include "app/UserForm.h"
#include "cashier/CashierWindows.h"
#include "rights/WindowRegistry.h"

namespace Orb {

void RegisterAllWindows()
{
    RegisterRightsWindows();
    RegisterCashierWindows();
    // Open to system users only: the menu command tests that instead of rights.
    RegisterWindow({QStringLiteral("UserForm"), QString(), QStringLiteral("用户管理"),
                    [](QWidget *main) -> QWidget * { return new TUserForm(main); }});
}

} // namespace Orb
