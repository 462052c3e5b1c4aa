#include "app/WindowCatalog.h"

#include "cashier/CashierWindows.h"
#include "rights/WindowRegistry.h"

namespace Orb {

void RegisterAllWindows()
{
    RegisterRightsWindows();
    RegisterCashierWindows();
}

} // namespace Orb
