#pragma once
// The documents and pictures of an employee without a window: attaching a
// chosen file to an entry, exporting and viewing it, and removing the rows
// and contents that go with an employee.

#include "personnel/DataFile.h"

#include <QStringList>

class QWidget;

namespace Orb {

class TOrbQuery;

struct EmployeeFileKind {
    bool pictures = false;
    StoredFileTable table;
    QString orderColumn;     // FILE_ORDER, PICTURE_ORDER
    QString listCaption;     // 员工电子文档保存浏览窗口 …
    QString editorCaption;
    QString formName;        // the list's grid layout name
    QString layoutTable;
    QString word;            // 电子文档, 图片文件
};
const EmployeeFileKind &DocumentKind();
const EmployeeFileKind &PictureKind();

// "以前保存的电子文档“x”将被新选的电子文档替换，是否继续".
QString ReplaceQuestion(const EmployeeFileKind &kind, const QString &title);

// Attaches the chosen file to the query's current entry, which must be
// stored: checks the name (and a picture's format), stores the content
// and sets the title together, and shows the entry as stored. A failure
// removes an entry that had no file yet. Returns the refusal to show, or
// empty text when attached.
QString AttachEntryFile(const EmployeeFileKind &kind, TOrbQuery *entries, const QString &path);

// Writes the entry's content to the path; the message to show.
QString ExportEntryFile(const EmployeeFileKind &kind, const QString &recordId,
                        const QString &title, const QString &path);
// Copies the content into the temporary folder under its title and opens
// it (a document with the desktop's program, a picture in 图片显示窗口);
// the refusal to show, or empty text.
QString ViewEntryFile(const EmployeeFileKind &kind, const QString &recordId, const QString &title,
                      QWidget *parent);

// Removes the rows of the employee's documents and pictures with their
// contents (on PostgreSQL), in the caller's transaction; the record ids of
// the local contents to remove once it commits go to `contents`. Returns
// the refusal, or empty text.
QString DeleteEmployeeFileRows(const QString &employeeRecordId, QStringList *contents);
// Removes the local contents of entries whose employee is gone, and the listed ones.
void RemoveEmployeeContents(const QStringList &contents);

} // namespace Orb
