/*
 * Holds the single designer hook, created empty on first use.
 */
#include "report/DesignRequest.h"

namespace Orb {

ReportDesigner &ReportDesignerHook()
{
    static ReportDesigner designer;
    return designer;
}

} // namespace Orb
