#pragma once
// Where an export goes when the documents folder cannot take it: a directory
// of the user's own, never the shared temporary directory, where other users
// could read the figures or plant a file under the expected name.

#include <QString>

namespace Orb {

// "<XDG_RUNTIME_DIR>/OrbCashier/exports" when the session has a runtime
// directory, else "<cache>/OrbCashier/exports" (~/.cache by default); made
// if missing and kept at owner-only access (0700). Empty, with *refusal set,
// when no such directory can be had.
QString PrivateExportDir(QString *refusal);

// The same place for another use ("views": stored documents copied out to be
// opened by the desktop); empty when it cannot be had.
QString PrivateUserDir(const QString &name);

} // namespace Orb
