#pragma once
// Opens the designer for the print-table window's add and change, and
// installs it as that window's designer.

#include "report/DesignRequest.h"

namespace Orb {

// The designer, modal over the parent, on the request's group, kind and
// fields, with the template the request names open.
void OpenReportDesigner(const TDesignRequest &request, QWidget *parent);
// Makes OpenReportDesigner the print-table window's designer.
void InstallReportDesigner();

} // namespace Orb
