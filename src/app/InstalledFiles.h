#pragma once
// Where the program finds the files it ships (font aliases, help book):
// <prefix>/share/orbcashier beside an installed binary in <prefix>/bin, else
// the source tree the build was made from (./run.sh, the tests).

#include <QString>

namespace Orb {

// A shipped file or directory: `installed` under <prefix>/share/orbcashier
// when this binary is installed, else `inSource` under the source tree.
// Empty when missing. Usable before the application object exists.
QString SharedFile(const QString &installed, const QString &inSource);

} // namespace Orb
