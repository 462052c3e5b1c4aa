#pragma once
// Qt's own texts (the standard buttons of message boxes and dialogs) in
// Chinese, whatever the desktop's language.

class QCoreApplication;

namespace Orb {

// Loads Qt's Simplified Chinese translations; false when they are not
// installed (the buttons then keep Qt's English texts).
bool InstallTranslations(QCoreApplication &app);

} // namespace Orb
