#pragma once
// The templates a new installation prints with at once: one list per
// window that enrolment registers a template for (journal list, day and
// month ledgers, statistics, employee list). Each is a title, the company
// and page lines, a caption row, one detail row of the window's fields and
// a total row for the amounts.

#include "report/TemplateStore.h"

#include <QByteArray>
#include <QList>

namespace Orb {

struct BuiltInTemplate {
    TemplateRow row;
    QByteArray body;   // the template stream
};

QList<BuiltInTemplate> BuiltInTemplates();

// Gives every built-in row without a body its body, and with addMissingRows
// registers the rows that are missing (enrolment); rows and bodies found are
// kept as they are, and a row the user deleted stays deleted otherwise.
// Throws on failure.
void InstallBuiltInTemplates(bool addMissingRows = true);

} // namespace Orb
