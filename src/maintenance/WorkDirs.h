#pragma once
// Directories a backup or a restore works in beside its target: named
// "<prefix><pid>-XXXXXX", so that what a killed run left behind is known by
// its name and removed by the next run once its process is gone.

#include <QString>

namespace Orb {

// Makes "<parent>/<prefix><pid>-XXXXXX"; empty when it cannot be made.
QString MakeWorkDir(const QString &parent, const QString &prefix);

// Removes the work directories of the prefix in parent whose process has
// ended (and those of older versions, which carry no process id).
void RemoveStaleWorkDirs(const QString &parent, const QString &prefix);

} // namespace Orb
