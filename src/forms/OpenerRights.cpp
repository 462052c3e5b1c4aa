#include "forms/OpenerRights.h"

#include "forms/OrbBaseForm.h"
#include "rights/ActionRights.h"

namespace Orb {

void GiveOpenerRights(TOrbBaseForm *popup, const TOrbBaseForm *opener)
{
    popup->CopyRights(opener);
    // An opener that checks no rights hands none to check.
    SetWindowRights(popup, GoverningRights(opener) ? &popup->Rights : nullptr);
}

} // namespace Orb
