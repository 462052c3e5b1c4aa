/*
 * One set of picker callbacks, created on the first call and shared.
 */
#include "forms/PersonPickers.h"

namespace Orb {

TPersonPickers &PersonPickers()
{
    static TPersonPickers pickers;
    return pickers;
}

} // namespace Orb
