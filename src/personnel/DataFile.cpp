/*
 * Stores an employee entry's file content either as a file in a local folder or as a row of one
 * database table, depending on the engine in use, and pairs each store with the entry's title
 * update. AttachStoredFile reads or copies the source, then writes the title and the content under
 * one transaction so that a failure leaves both as they were. HasStoredFile, RemoveStoredFile and
 * CopyStoredFile find the content by record id in the same two places, and CopyStoredFile writes
 * its output through a ReplacingFile.
 */
#include "personnel/DataFile.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace Orb {

namespace {

const QString kContents = QStringLiteral("ORB_EMPLOYEE_FILE_DATA_TABLE");

bool InDatabase()
{
    return Database::Engine() == SqlEngine::Postgres;
}

QString StoredPath(const QString &recordId)
{
    // The record id passes through SafeTitle, so an id such as a/b is stored as b and cannot reach
    // outside the folder.
    return QDir(DataFileFolder()).filePath(SafeTitle(recordId));
}

// Copies the source into the replacing file, parked under a hidden name.
bool CopyInto(QFile &source, ReplacingFile &target)
{
    if (!target.open())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        // A short write fails just as a read error does; the caller tells them apart by the
        // source's error state.
        if (target.device().write(buffer, n) != n)
            return false;
    }
    return target.park();
}

void SetTitle(QSqlDatabase db, const StoredFileTable &t, const QString &recordId,
              const QString &title)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + t.titleColumn
              + QStringLiteral(" = ? WHERE ") + t.idColumn + QStringLiteral(" = ?"));
    q.addBindValue(title);
    q.addBindValue(recordId);
    if (!q.exec())
        Database::ThrowError(q, q.lastQuery());
}

AttachResult AttachToDatabase(const StoredFileTable &t, const QString &recordId,
                              const QString &title, QFile &source)
{
    // The whole content is held in memory so that it can be bound as one blob.
    const QByteArray data = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return AttachResult::Unreadable;
    QSqlDatabase db = Database::Connection();
    Transaction transaction(db);
    // Deleting first keeps one row per record id, so replacing a content needs no separate update
    // path.
    Database::Exec(db, QStringLiteral("DELETE FROM ") + kContents
                           + QStringLiteral(" WHERE RECORD_ID = ") + QuotedStr(recordId));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO ") + kContents
              + QStringLiteral("(RECORD_ID,FILE_DATA) VALUES(?,?)"));
    q.addBindValue(recordId);
    q.addBindValue(data);
    if (!q.exec())
        Database::ThrowError(q, q.lastQuery());
    SetTitle(db, t, recordId, title);
    transaction.commit();
    return AttachResult::Attached;
}

AttachResult AttachToFolder(const StoredFileTable &t, const QString &recordId,
                            const QString &title, QFile &source)
{
    ReplacingFile target(StoredPath(recordId));
    if (!CopyInto(source, target))
        return source.error() != QFileDevice::NoError ? AttachResult::Unreadable
                                                      : AttachResult::NotStored;
    QSqlDatabase db = Database::Connection();
    Transaction transaction(db);
    // The copy is finished before the transaction opens, so the slow part holds no transaction;
    // only the title write and the rename run inside it.
    SetTitle(db, t, recordId, title);
    // The content replaces the old one only once the title is written; a
    // failed rename rolls the title back.
    if (!target.commit())
        return AttachResult::NotStored;
    transaction.commit();
    return AttachResult::Attached;
}

} // namespace

StoredFileTable DocumentTable()
{
    return {QStringLiteral("ORB_EMPLOYEE_MASTER_FILE_TABLE"), QStringLiteral("FILE_RECORD_ID"),
            QStringLiteral("FILE_TITLE_NAME")};
}

StoredFileTable PictureTable()
{
    return {QStringLiteral("ORB_EMPLOYEE_MASTER_PICTURE_TABLE"),
            QStringLiteral("PICTURE_RECORD_ID"), QStringLiteral("PICTURE_TITLE_NAME")};
}

QString DataFileFolder()
{
    return QDir(ProgramDir).filePath(QStringLiteral("DataFile"));
}

bool EnsureDataFileFolder()
{
    return InDatabase() || QDir().mkpath(DataFileFolder());
}

QString SafeTitle(const QString &path)
{
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes first so that Windows paths split too: C:\docs\a.pdf gives a.pdf,
    // while a path ending in a separator gives empty text.
    name = name.section(QLatin1Char('/'), -1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

AttachResult AttachStoredFile(const StoredFileTable &t, const QString &recordId,
                              const QString &title, const QString &sourcePath)
{
    QFile source(sourcePath);
    // An id whose SafeTitle is empty, such as . or .., could name no stored file and is refused in
    // the same way as an unreadable source.
    if (SafeTitle(recordId).isEmpty() || !source.open(QIODevice::ReadOnly))
        return AttachResult::Unreadable;
    try {
        return InDatabase() ? AttachToDatabase(t, recordId, title, source)
                            : AttachToFolder(t, recordId, title, source);
    } catch (const EDBEngineError &) {
        return AttachResult::NotStored;
    }
}

bool HasStoredFile(const QString &recordId)
{
    if (InDatabase())
        return GetSqlNumber(QStringLiteral("SELECT COUNT(RECORD_ID) FROM ") + kContents
                            + QStringLiteral(" WHERE RECORD_ID = ") + QuotedStr(recordId))
               > 0;
    return QFileInfo(StoredPath(recordId)).isFile();
}

bool RemoveStoredFile(const QString &recordId)
{
    if (InDatabase())
        return ExecSql(QStringLiteral("DELETE FROM ") + kContents
                       + QStringLiteral(" WHERE RECORD_ID = ") + QuotedStr(recordId));
    const QString path = StoredPath(recordId);
    // A content that was never stored counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

CopyResult CopyStoredFile(const QString &recordId, const QString &targetPath)
{
    ReplacingFile target(targetPath);
    if (InDatabase()) {
        auto q = OpenSql(QStringLiteral("SELECT FILE_DATA FROM ") + kContents
                         + QStringLiteral(" WHERE RECORD_ID = ") + QuotedStr(recordId));
        if (!q->next())
            return CopyResult::Missing;
        const QByteArray data = q->value(0).toByteArray();
        // The blob goes out in one write; a short write or a failed commit counts as Failed.
        if (!target.open() || target.device().write(data) != data.size() || !target.commit())
            return CopyResult::Failed;
        return CopyResult::Copied;
    }
    QFile source(StoredPath(recordId));
    // A missing source is reported before the target is opened.
    if (!source.exists())
        return CopyResult::Missing;
    if (!source.open(QIODevice::ReadOnly) || !CopyInto(source, target) || !target.commit())
        return CopyResult::Failed;
    return CopyResult::Copied;
}

} // namespace Orb
