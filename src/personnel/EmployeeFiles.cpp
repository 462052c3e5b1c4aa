/*
 * Holds the window-free operations on an employee's documents and pictures. The two
 * EmployeeFileKind values are built once and describe each kind's table, columns, captions and
 * wording. AttachEntryFile validates a chosen file and stores it against an already saved entry.
 * ExportEntryFile and ViewEntryFile copy the stored content out. DeleteEmployeeFileRows removes an
 * employee's entry rows inside the caller's transaction and collects the record ids whose contents
 * RemoveEmployeeContents removes after the commit, together with the contents of entries left
 * without an employee.
 */
#include "personnel/EmployeeFiles.h"

#include "forms/ExportDir.h"

#include "cashier/JournalSteps.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/OrbFun.h"
#include "forms/DesktopOpener.h"
#include "forms/ShowPictureForm.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace Orb {

namespace {

EmployeeFileKind MakeKind(bool pictures)
{
    EmployeeFileKind k;
    k.pictures = pictures;
    k.table = pictures ? PictureTable() : DocumentTable();
    k.orderColumn = pictures ? QStringLiteral("PICTURE_ORDER") : QStringLiteral("FILE_ORDER");
    k.listCaption = pictures ? QStringLiteral("员工图片资料保存浏览窗口")
                             : QStringLiteral("员工电子文档保存浏览窗口");
    k.editorCaption = pictures ? QStringLiteral("员工图片资料保存窗口")
                               : QStringLiteral("员工电子文档保存窗口");
    // The document form name differs from the list's object name, so the two kinds keep their grid
    // layouts under different form names.
    k.formName = pictures ? QStringLiteral("SelectEmployeePictureForm")
                          : QStringLiteral("SelectClientFileForm");
    k.layoutTable = pictures ? QStringLiteral("SYS_SELECT_EMPLOYEE_PICTURE_TABLE")
                             : QStringLiteral("SYS_SELECT_EMPLOYEE_FILE_TABLE");
    k.word = pictures ? QStringLiteral("图片文件") : QStringLiteral("电子文档");
    return k;
}

bool PictureFormatAccepted(const QString &title)
{
    // The suffix is compared upper-cased. "scan.jpg" passes as JPG, while "scan.png" and a title
    // without an extension are refused.
    const QString suffix = QFileInfo(title).suffix().toUpper();
    return suffix == QLatin1String("BMP") || suffix == QLatin1String("JPG")
           || suffix == QLatin1String("JPEG");
}

// The query must select the id first and the title second. Only rows with a non-empty title,
// meaning entries that have content, give an id.
QStringList Ids(const QString &sql)
{
    QStringList ids;
    auto q = OpenSql(sql);
    while (q->next())
        if (!FieldText(q->value(1)).isEmpty())
            ids << FieldText(q->value(0));
    return ids;
}

} // namespace

const EmployeeFileKind &DocumentKind()
{
    // Each kind is built on first use and then lives for the whole program, so forms can keep a
    // reference to it.
    static const EmployeeFileKind kind = MakeKind(false);
    return kind;
}

const EmployeeFileKind &PictureKind()
{
    static const EmployeeFileKind kind = MakeKind(true);
    return kind;
}

QString ReplaceQuestion(const EmployeeFileKind &kind, const QString &title)
{
    return QStringLiteral("以前保存的") + kind.word + QStringLiteral("“") + title
           + QStringLiteral("”将被新选的") + kind.word + QStringLiteral("替换，是否继续");
}

QString AttachEntryFile(const EmployeeFileKind &kind, TOrbQuery *entries, const QString &path)
{
    const QString title = SafeTitle(path);
    // The checks run in order: a name, then the picture format, then the data folder. Each stops
    // before anything is stored.
    if (title.isEmpty())
        return QStringLiteral("必须选择要保存的") + kind.word;
    if (kind.pictures && !PictureFormatAccepted(title))
        return QStringLiteral("图片格式必须是: BMP 、JPG 或 JPEG 格式");
    if (!EnsureDataFileFolder())
        return QStringLiteral("文件夹 ") + DataFileFolder() + QStringLiteral(" 建立过程发生错误");
    const QString recordId = entries->text(kind.table.idColumn);
    // This is read before attaching, because a successful attach sets the title. An entry that had
    // no file and fails to attach is removed.
    const bool hadFile = !entries->text(kind.table.titleColumn).isEmpty();
    if (AttachStoredFile(kind.table, recordId, title, path) == AttachResult::Attached) {
        // Reopens in both outcomes, so the grid shows the stored title or the removed row.
        ReopenAtSameRow(entries);
        return {};
    }
    // An entry made only to carry this file goes again.
    if (!hadFile)
        ExecSql(QStringLiteral("DELETE FROM ") + kind.table.table + QStringLiteral(" WHERE ")
                + kind.table.idColumn + QStringLiteral(" = ") + QuotedStr(recordId));
    ReopenAtSameRow(entries);
    return kind.word + QStringLiteral("保存过程发生错误");
}

QString ExportEntryFile(const EmployeeFileKind &kind, const QString &recordId,
                        const QString &title, const QString &path)
{
    // Both export and view map the copy result to the same messages. Only a completed copy gets
    // past the switch.
    switch (CopyStoredFile(recordId, path)) {
    case CopyResult::Missing:
        return QStringLiteral("“") + title + QStringLiteral("”") + kind.word
               + QStringLiteral("不存在");
    case CopyResult::Failed:
        return kind.word + QStringLiteral("复制错误");
    case CopyResult::Copied:
        break;
    }
    return kind.word + QStringLiteral("成功导出到：") + path;
}

QString ViewEntryFile(const EmployeeFileKind &kind, const QString &recordId, const QString &title,
                      QWidget *parent)
{
    // Copied out to the user's own directory: in the shared temporary one
    // others could read it or plant a file under the name first.
    const QString dir = PrivateUserDir(QStringLiteral("views"));
    if (dir.isEmpty())
        return QStringLiteral("无法使用本用户的临时目录，") + kind.word + QStringLiteral("不能打开");
    // The file keeps its title, passed through SafeTitle, so the desktop program or picture window
    // recognises its type by the extension.
    const QString path = QDir(dir).filePath(SafeTitle(title));
    switch (CopyStoredFile(recordId, path)) {
    case CopyResult::Missing:
        return QStringLiteral("“") + title + QStringLiteral("”") + kind.word
               + QStringLiteral("不存在");
    case CopyResult::Failed:
        return kind.word + QStringLiteral("复制错误");
    case CopyResult::Copied:
        break;
    }
    if (kind.pictures)
        ShowPictureFile(QStringLiteral("图片显示窗口"), path, parent);
    else
        OpenWithDesktop(path);
    return {};
}

QString DeleteEmployeeFileRows(const QString &employeeRecordId, QStringList *contents)
{
    const QString owner = QuotedStr(employeeRecordId);
    // Documents are handled before pictures. The first failure returns at once, so the picture
    // rows stay in place if the document delete fails.
    for (const EmployeeFileKind *kind : {&DocumentKind(), &PictureKind()}) {
        const StoredFileTable &t = kind->table;
        *contents << Ids(QStringLiteral("SELECT ") + t.idColumn + QLatin1Char(',') + t.titleColumn
                         + QStringLiteral(" FROM ") + t.table
                         + QStringLiteral(" WHERE EMPLOYEE_RECORD_ID = ") + owner);
        // Only PostgreSQL keeps the content in ORB_EMPLOYEE_FILE_DATA_TABLE. It is deleted before
        // the entry rows because the subquery finds the ids through them. On other engines this
        // step counts as done.
        const bool contentsGone =
            Database::Engine() != SqlEngine::Postgres
            || ExecSql(QStringLiteral("DELETE FROM ORB_EMPLOYEE_FILE_DATA_TABLE WHERE RECORD_ID "
                                      "IN (SELECT ")
                       + t.idColumn + QStringLiteral(" FROM ") + t.table
                       + QStringLiteral(" WHERE EMPLOYEE_RECORD_ID = ") + owner
                       + QLatin1Char(')'));
        if (!contentsGone
            || !ExecSql(QStringLiteral("DELETE FROM ") + t.table
                        + QStringLiteral(" WHERE EMPLOYEE_RECORD_ID = ") + owner))
            return kind->pictures ? QStringLiteral("该员工的图片记录删除过程发生错误")
                                  : QStringLiteral("该员工的电子文档记录删除过程发生错误");
    }
    return {};
}

void RemoveEmployeeContents(const QStringList &contents)
{
    QStringList gone = contents;
    // Also collects the ids of entries whose employee no longer exists in ORB_EMPLOYEE_TABLE, so
    // contents left by earlier deletes are removed too.
    for (const EmployeeFileKind *kind : {&DocumentKind(), &PictureKind()}) {
        const StoredFileTable &t = kind->table;
        gone << Ids(QStringLiteral("SELECT ") + t.idColumn + QLatin1Char(',') + t.titleColumn
                    + QStringLiteral(" FROM ") + t.table
                    + QStringLiteral(" WHERE NOT(EMPLOYEE_RECORD_ID IN( SELECT EMPLOYEE_RECORD_ID "
                                     "FROM ORB_EMPLOYEE_TABLE))"));
    }
    for (const QString &id : gone)
        RemoveStoredFile(id);
}

} // namespace Orb
