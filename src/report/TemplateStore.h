#pragma once
// Where template bodies live: a table of the database, keyed by the
// template's PRINT_ID, so every workstation of a shared database prints from
// the same bodies and a backup carries them with the rest of the data. The
// titles are rows of SYS_PRINT_NAME_TABLE. Older installations kept each
// body as a file named after its PRINT_ID in the database folder; such a file
// is still read, and moved into the table when it is found.

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace Orb {

inline const QString kTemplateBodyTable = QStringLiteral("SYS_PRINT_BODY_TABLE");

struct TemplateBody {
    bool found = false;
    QByteArray bytes;
    QString location;   // where the body was looked for, for the message
};

// A directory row of SYS_PRINT_NAME_TABLE.
struct TemplateRow {
    QString index;   // PRINT_INDEX: the template group of a window
    QString id;      // PRINT_ID
    QString name;    // PRINT_NAME
    QString type;    // PRINT_TYPE: "M" or "MD"
};

// How many templates a window's group holds: the print-table window lists
// this many titles and refuses to add one more.
inline constexpr int kMaxGroupTemplates = 8;
QString TemplateLimitMessage();   // "不能超过8个报表"

// The directory rows of a group, in the order the print-table window lists them.
QList<TemplateRow> GroupTemplates(const QString &groupKey);
// The group's row with that key as it is now stored (another workstation
// may have renamed or deleted it since it was listed).
std::optional<TemplateRow> LocateTemplate(const QString &groupKey, const QString &printId);

// The folder file an older installation kept the body in.
QString TemplateFilePath(const QString &printId);
// "报表模板文件:" + location + line break + "没有找到报表模板文件".
QString MissingTemplateMessage(const TemplateBody &body);
// A new template key: "BX" + the time stamp yymmddhhnnss, a later second
// when a template already has that key.
QString NewTemplateId();

// The body by PRINT_ID, from the table or else from the folder file (which
// then moves into the table). Database errors propagate.
TemplateBody ReadTemplateBody(const QString &printId);
// The same on another connection of the same database (the folder file is
// not consulted there).
TemplateBody ReadTemplateBody(QSqlDatabase db, const QString &printId);

// Writes the body, replacing one stored under the key. Throws on failure.
void WriteTemplateBody(const QString &printId, const QByteArray &body);
// Inserts or updates the directory row (stamped with the user and the work
// date) and writes the body, both or neither. Throws on failure.
// A row without a key gets a new one (NewTemplateId's form), claimed inside
// the saving transaction; returns the key the row was stored under.
QString SaveTemplate(const TemplateRow &row, const QByteArray &body);
// Removes the body; a missing one is no error. Throws on failure.
void DeleteTemplateBody(const QString &printId);
// Removes the directory row and its body, both or neither. Throws on failure.
void DeleteTemplate(const QString &printId);

} // namespace Orb
