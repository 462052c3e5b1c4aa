#pragma once
// The stored templates as the designer sees them: the directory rows of
// SYS_PRINT_NAME_TABLE (group, key, title, kind) and the body each key
// names, a template stream kept in the template folder under the key.

#include <QByteArray>
#include <QString>

namespace Orb {

// "BX" + the creation time stamp "yymmddhhnnss".
QString NewTemplateKey();
QString TemplateBodyPath(const QString &folder, const QString &key);
// False when there is no body for the key.
bool ReadTemplateBody(const QString &folder, const QString &key, QByteArray &body);
// Written whole or not at all.
bool WriteTemplateBody(const QString &folder, const QString &key, const QByteArray &body);

// Gives the row (group, key) the title and kind, appending it when the key
// is empty or names no row of the group. Returns the row's key, or an empty
// text when the row could not be written (the message is shown).
QString SaveTemplateTitle(const QString &group, const QString &kind, const QString &key,
                          const QString &title);

} // namespace Orb
