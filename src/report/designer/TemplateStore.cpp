/*
 * Makes template keys, reads and writes template bodies as files named by key in a folder, and
 * writes the title rows of SYS_PRINT_NAME_TABLE. SaveTemplateTitle either updates the row that a
 * group and key name or inserts a row under a fresh time-stamped key. It returns the key the body
 * should then be written under.
 */
#include "report/designer/TemplateStore.h"

#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "maintenance/ReplacingFile.h"

#include <QDir>
#include <QFile>

namespace Orb {

QString NewTemplateKey()
{
    // Keys have one-second resolution, so two keys made in the same second are equal;
    // SaveTemplateTitle checks for that before inserting.
    return QStringLiteral("BX") + Now().toString(QStringLiteral("yyMMddhhmmss"));
}

QString TemplateBodyPath(const QString &folder, const QString &key)
{
    return QDir(folder).filePath(key);
}

bool ReadTemplateBody(const QString &folder, const QString &key, QByteArray &body)
{
    QFile file(TemplateBodyPath(folder, key));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // After a failed open the caller's body is left as it was.
    body = file.readAll();
    return true;
}

bool WriteTemplateBody(const QString &folder, const QString &key, const QByteArray &body)
{
    ReplacingFile file(TemplateBodyPath(folder, key));
    // The short-circuit reaches commit only after the open succeeded and every byte of the body
    // was written.
    return file.open() && file.device().write(body) == body.size() && file.commit();
}

namespace {

bool RowExists(const QString &group, const QString &key)
{
    return GetSqlNumber(QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE "
                                       "PRINT_INDEX = %1 AND PRINT_ID = %2")
                            .arg(QuotedStr(group), QuotedStr(key)))
           > 0;
}

bool KeyTaken(const QString &key)
{
    return GetSqlNumber(QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE "
                                       "PRINT_ID = %1")
                            .arg(QuotedStr(key)))
           > 0;
}

} // namespace

QString SaveTemplateTitle(const QString &group, const QString &kind, const QString &key,
                          const QString &title)
{
    // The stamp uses the work date when one is set, and today otherwise.
    const QDate day = WorkDate.isEmpty() ? Now().date() : QDate::fromString(WorkDate, Qt::ISODate);
    const QString stamp = DateLiteral(day);
    bool written = false;
    QString row = key;
    // An empty key and a key the group lacks both lead to a new row, and the given key is then
    // discarded.
    if (!key.isEmpty() && RowExists(group, key)) {
        written = ExecSql(QStringLiteral("UPDATE SYS_PRINT_NAME_TABLE SET PRINT_NAME = %1, "
                                         "PRINT_TYPE = %2, EDIT_NAME = %3, EDIT_DATE = %4 "
                                         "WHERE PRINT_INDEX = %5 AND PRINT_ID = %6")
                              .arg(QuotedStr(title), QuotedStr(kind),
                                   QuotedStr(LogonUserName), stamp, QuotedStr(group),
                                   QuotedStr(key)));
    } else {
        row = NewTemplateKey();
        if (KeyTaken(row)) {
            ShowWarning(QStringLiteral("报表模板记录编号重复"));
            return QString();
        }
        written = ExecSql(QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE(PRINT_INDEX,PRINT_ID,"
                                         "PRINT_NAME,PRINT_TYPE,CREATE_NAME,CREATE_DATE) "
                                         "VALUES(%1,%2,%3,%4,%5,%6)")
                              .arg(QuotedStr(group), QuotedStr(row), QuotedStr(title),
                                   QuotedStr(kind), QuotedStr(LogonUserName), stamp));
    }
    // Both paths end here, so a failed update and a failed insert give the same warning.
    if (!written) {
        ShowWarning(QStringLiteral("报表模板标题保存过程发生错误"));
        return QString();
    }
    return row;
}

} // namespace Orb
