/*
 * Stores report templates in the database: a directory table holds each title by group and key,
 * and a separate body table holds the bytes. Reads go through OpenSql and GetSqlRow or through
 * prepared queries. Writes run inside Transaction objects, so a row and its body are committed
 * together. ReadTemplateBody looks in the table first, then in the folder file, and moves a file
 * it finds into the table. SaveTemplate claims a new key inside its own transaction whenever the
 * row it is given has none.
 */
#include "report/TemplateStore.h"

#include "data/Database.h"
#include "data/KeyClaim.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"

#include <QFile>
#include <QSqlQuery>

namespace Orb {

namespace {

// Throws when the connection is closed. Otherwise it prepares the engine-translated SQL and, on
// failure, reports the untranslated text.
QSqlQuery Prepared(QSqlDatabase db, const QString &sql)
{
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("数据库没有连接"));
    QSqlQuery q(db);
    if (!q.prepare(Database::Translate(sql)))
        Database::ThrowError(q, sql);
    return q;
}

QString WorkDateLiteral()
{
    // An empty or malformed WorkDate falls back to Today(), so the date literal always holds a
    // valid date.
    const QDate work = QDate::fromString(WorkDate, Qt::ISODate);
    return DateLiteral(work.isValid() ? work : Today());
}

// A body found only as a folder file goes into the table; the file is
// removed once the table holds it. When the table cannot take it, the file
// stays and is read again next time.
void MoveFileIntoTable(const QString &printId, const QByteArray &bytes)
{
    try {
        Transaction t;
        WriteTemplateBody(printId, bytes);
        t.commit();
    } catch (const std::exception &) {
        // Any std::exception from the write is swallowed here, and the file is left in place.
        return;
    }
    QFile::remove(TemplateFilePath(printId));
}

} // namespace

QString TemplateLimitMessage()
{
    return QStringLiteral("不能超过%1个报表").arg(kMaxGroupTemplates);
}

QList<TemplateRow> GroupTemplates(const QString &groupKey)
{
    // PRINT_ID after the kind keeps the order of equal kinds the same on
    // every engine: the first titles are the ones shown.
    auto q = OpenSql(QStringLiteral("SELECT PRINT_INDEX,PRINT_ID,PRINT_NAME,PRINT_TYPE FROM "
                                    "SYS_PRINT_NAME_TABLE WHERE PRINT_INDEX = ")
                     + QuotedStr(groupKey) + QStringLiteral(" ORDER BY PRINT_TYPE,PRINT_ID"));
    QList<TemplateRow> rows;
    while (q->next())
        rows.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                     q->value(3).toString().trimmed()});
    return rows;
}

std::optional<TemplateRow> LocateTemplate(const QString &groupKey, const QString &printId)
{
    const QVariant row =
        GetSqlRow(QStringLiteral("SELECT PRINT_NAME,PRINT_TYPE FROM SYS_PRINT_NAME_TABLE WHERE "
                                 "PRINT_INDEX = %1 AND PRINT_ID = %2")
                      .arg(QuotedStr(groupKey), QuotedStr(printId)));
    // A null result means that no row with this group and key exists now.
    if (row.isNull())
        return std::nullopt;
    const QVariantList values = row.toList();
    // QVariantList::value returns an empty QVariant for a missing column, so a short row yields
    // empty strings and does not fail.
    return TemplateRow{groupKey, printId, values.value(0).toString(),
                       values.value(1).toString().trimmed()};
}

QString TemplateFilePath(const QString &printId)
{
    // An empty printId would give the folder itself, which is why ReadTemplateBody skips the file
    // lookup for an empty key.
    return DataBaseDir + QLatin1Char('/') + printId;
}

QString MissingTemplateMessage(const TemplateBody &body)
{
    return QStringLiteral("报表模板文件:") + body.location + QLatin1Char('\n')
           + QStringLiteral("没有找到报表模板文件");
}

// Two templates saved within one second would share the stamp, and the
// second save would overwrite the first: the next free second is taken.
QString NewTemplateId()
{
    QDateTime stamp = Now();
    for (;;) {
        const QString id = QStringLiteral("BX") + stamp.toString(QStringLiteral("yyMMddhhmmss"));
        // Each pass checks the whole table for the candidate key. When second s is taken, s+1 is
        // tried, then s+2, and the loop ends only when a free key is found.
        if (GetSqlNumber(QStringLiteral("SELECT COUNT(PRINT_ID) FROM SYS_PRINT_NAME_TABLE WHERE "
                                        "PRINT_ID = ")
                         + QuotedStr(id))
            == 0)
            return id;
        stamp = stamp.addSecs(1);
    }
}

TemplateBody ReadTemplateBody(QSqlDatabase db, const QString &printId)
{
    TemplateBody body;
    // The location is set before the lookup so that a later MissingTemplateMessage can name the
    // folder path even when only the table was searched.
    body.location = TemplateFilePath(printId);
    const QString sql =
        QStringLiteral("SELECT PRINT_BODY FROM ") + kTemplateBodyTable
        + QStringLiteral(" WHERE PRINT_ID = :PRINT_ID");
    QSqlQuery q = Prepared(db, sql);
    q.bindValue(QStringLiteral(":PRINT_ID"), printId);
    if (!q.exec())
        Database::ThrowError(q, sql);
    // Only the first matching row is used. When there is none, found stays false and bytes stays
    // empty.
    if (q.next()) {
        body.found = true;
        body.bytes = q.value(0).toByteArray();
    }
    return body;
}

TemplateBody ReadTemplateBody(const QString &printId)
{
    TemplateBody body = ReadTemplateBody(Database::Connection(), printId);
    if (body.found || printId.isEmpty())
        return body;
    QFile file(body.location);
    // A file that cannot be opened gives the same not-found result as a missing one.
    if (!file.open(QIODevice::ReadOnly))
        return body;
    body.bytes = file.readAll();
    // found is true only when readAll finished without a file error.
    body.found = file.error() == QFileDevice::NoError;
    file.close();
    // The bytes returned are the file's whether or not the move into the table succeeds.
    if (body.found)
        MoveFileIntoTable(printId, body.bytes);
    return body;
}

void WriteTemplateBody(const QString &printId, const QByteArray &body)
{
    // The delete and the insert run under one Transaction that is committed only after the insert
    // executes.
    Transaction t;
    DeleteTemplateBody(printId);
    const QString sql = QStringLiteral("INSERT INTO ") + kTemplateBodyTable
                        + QStringLiteral("(PRINT_ID,PRINT_BODY,EDIT_NAME,EDIT_DATE) "
                                         "VALUES(:PRINT_ID,:PRINT_BODY,:EDIT_NAME,")
                        + WorkDateLiteral() + QLatin1Char(')');
    QSqlQuery q = Prepared(Database::Connection(), sql);
    q.bindValue(QStringLiteral(":PRINT_ID"), printId);
    q.bindValue(QStringLiteral(":PRINT_BODY"), body);
    q.bindValue(QStringLiteral(":EDIT_NAME"), LogonUserName);
    Database::ExecPrepared(q);
    t.commit();
}

QString SaveTemplate(const TemplateRow &given, const QByteArray &body)
{
    Transaction t(Database::Connection(), TransactionMode::Immediate);
    TemplateRow row = given;
    // Only an empty id claims a new key. A given id is used as it is, whether or not a row with
    // that id exists.
    if (row.id.isEmpty()) {
        LockKeyClaims(Database::Connection(), QStringLiteral("SYS_PRINT_NAME_TABLE"));
        row.id = ClaimStampKey(Database::Connection(), QStringLiteral("SYS_PRINT_NAME_TABLE"),
                               QStringLiteral("PRINT_ID"), NewTemplateId(), 16);
    }
    const QString key = QStringLiteral(" WHERE PRINT_ID = ") + QuotedStr(row.id);
    // Existence is checked by PRINT_ID alone, so an existing row stored under another group is
    // moved to row.index by the UPDATE.
    const bool exists =
        GetSqlNumber(QStringLiteral("SELECT COUNT(PRINT_ID) FROM SYS_PRINT_NAME_TABLE") + key) > 0;
    if (exists)
        ExecSqlOrThrow(QStringLiteral("UPDATE SYS_PRINT_NAME_TABLE SET PRINT_INDEX = %1,"
                                      "PRINT_NAME = %2,PRINT_TYPE = %3,EDIT_NAME = %4,"
                                      "EDIT_DATE = %5")
                           .arg(QuotedStr(row.index), QuotedStr(row.name), QuotedStr(row.type),
                                QuotedStr(LogonUserName), WorkDateLiteral())
                       + key);
    else
        ExecSqlOrThrow(QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE(PRINT_INDEX,PRINT_ID,"
                                      "PRINT_NAME,PRINT_TYPE,CREATE_NAME,CREATE_DATE,EDIT_NAME,"
                                      "EDIT_DATE) VALUES(%1,%2,%3,%4,%5,%6,%5,%6)")
                           .arg(QuotedStr(row.index), QuotedStr(row.id), QuotedStr(row.name),
                                QuotedStr(row.type), QuotedStr(LogonUserName),
                                WorkDateLiteral()));
    // The body is written inside the outer transaction, so a failed body write also drops the row
    // change once t is not committed.
    WriteTemplateBody(row.id, body);
    t.commit();
    return row.id;
}

void DeleteTemplateBody(const QString &printId)
{
    // A key with no body deletes nothing and raises no error.
    ExecSqlOrThrow(QStringLiteral("DELETE FROM ") + kTemplateBodyTable
                   + QStringLiteral(" WHERE PRINT_ID = ") + QuotedStr(printId));
}

void DeleteTemplate(const QString &printId)
{
    Transaction t;
    ExecSqlOrThrow(QStringLiteral("DELETE FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = ")
                   + QuotedStr(printId));
    DeleteTemplateBody(printId);
    t.commit();
}

} // namespace Orb
