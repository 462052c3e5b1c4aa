#pragma once
// Qt's own texts (the standard buttons of message boxes and dialogs) in
// Chinese, whatever the desktop's language.

class QCoreApplication;

namespace Orb {

// Loads Qt's Simplified Chinese translations and makes Chinese the default
// locale of dates and numbers; false when the translations are not installed
// (the buttons then keep Qt's English texts).
bool InstallTranslations(QCoreApplication &app);

// Before the application object exists: the system locale Qt reads for the
// dates in its own dialogs (the file dialog's 修改日期) becomes Chinese,
// unless the user fixed every category with LC_ALL. The C library's locale
// stays the user's.
void UseChineseDates();

} // namespace Orb
