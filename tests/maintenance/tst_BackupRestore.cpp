// Backup and restore of the database: what comes back, what a damaged
// archive or a stale -wal leaves, and a backup taken while another
// connection writes.

#include "MaintenanceFixture.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"

#include "data/RunTime.h"
#include "data/Settings.h"
#include "data/TestSupport.h"
#include "forms/DirOpenForm.h"
#include "maintenance/BackupManifest.h"
#include "maintenance/BackupProcedures.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseRestore.h"
#include "maintenance/DeleteData.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/OrbBackupFile.h"
#include "maintenance/SqliteFile.h"
#include "rights/WindowRegistry.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

using namespace Orb;
using namespace MaintenanceTest;

namespace {

// QTemporaryDir template under /dev/shm when that directory exists; otherwise under the system
// temporary directory. XXXXXX is replaced with random characters.
QString ShmTemplate(const char *name)
{
    return QDir(QStringLiteral("/dev/shm")).exists()
               ? QStringLiteral("/dev/shm/%1-XXXXXX").arg(QLatin1String(name))
               : QDir::tempPath() + QStringLiteral("/%1-XXXXXX").arg(QLatin1String(name));
}

// Returns an empty array for a missing file, whereas ArchiveTest::ReadFile returns "<missing>".
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

struct Outcome {
    bool ok;
    // Filled from RestoreDatabase when it reports a text; otherwise from the archive component's
    // last OnError text, which may also be empty.
    QString error;    // ours, or the archive component's
};

Outcome Restore(const QString &archiveName)
{
    // Taken before the close so that the same link is reopened afterwards, whether the restore
    // succeeds or fails.
    const LinkConfig link = Database::Link();
    // The live files must be released before the restore can replace them, and tests that expect a
    // refusal check that the reopened book is unchanged.
    Database::Close();
    TOrbBackupFile archive;
    QString componentError;
    archive.OnError = [&](TOrbBackupFile *, int, const QString &t) { componentError = t; };
    QString error;
    const bool ok = RestoreDatabase(archive, archiveName, link, &error);
    // Reopens even after a failure, so Dump afterwards shows what a user would find left behind.
    Database::Open(link);
    return {ok, error.isEmpty() ? componentError : error};
}

QString Backup(const QString &archiveName)
{
    TOrbBackupFile archive;
    QString error;
    if (!BackupDatabase(archive, archiveName, &error))
        return error.isEmpty() ? QStringLiteral("archive error") : error;
    return QString();
}

QStringList StagingLeft(const QString &dataDir)
{
    // Staging directories are siblings of the data directory, with a leading dot, hence the Hidden
    // flag; any name found here is a leftover.
    return QDir(QFileInfo(dataDir).absolutePath())
        .entryList({QStringLiteral("*orb-staging*")}, QDir::Dirs | QDir::Hidden);
}

} // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    QTemporaryDir m_out{ShmTemplate("tst_BackupRestore")};
    // The test functions run in declaration order, and each one that restores A restores B before
    // it ends, so every function starts with the book in the B state.
    QString m_archiveA;   // the book as filled
    QString m_archiveB;   // after the changes below
    // Dumps taken right after the backups; the tests compare against them to tell A, B or an
    // untouched book apart.
    QString m_dumpA, m_dumpB;

    void change()
    {
        ExecSqlOrThrow("DELETE FROM ORB_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID='E2'");
        ExecSqlOrThrow("UPDATE ORB_INTO_OUT_MONEY_TABLE SET MONEY_INTO_NUMBER=1 "
                       "WHERE MONEY_RECORD_ID='R1'");
        // A short body replaces the 20018-byte one, so a restore of A must bring back both the
        // length and the bytes.
        WriteTemplate("template version 2");
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        FillBook();
        // 20000 bytes plus the 18 of "template version 1" gives the 20018 that the listing test
        // expects for BX0001.
        WriteTemplate(QByteArray(20000, 'x') + "template version 1");
        m_dumpA = Dump();
        m_archiveA = m_out.filePath("A备份文件");
        QCOMPARE(Backup(m_archiveA), QString());
        change();
        m_dumpB = Dump();
        m_archiveB = m_out.filePath("B备份文件");
        QCOMPARE(Backup(m_archiveB), QString());
    }

    void archiveHoldsDatabaseTemplateAndManifest()
    {
        TOrbBackupFile archive;
        QList<TArchiveEntry> entries;
        // The manifest is listed by its file name only; its stored path is stripped so the
        // comparison is independent of where the test data directory lives.
        QVERIFY(archive.List(m_archiveA, &entries));
        QStringList names;
        for (const TArchiveEntry &e : entries)
            names << QFileInfo(e.Name).fileName();
        // The manifest comes first: a reader knows it by its place.
        QCOMPARE(names, (QStringList{"OrbCashier.manifest", "BX0001", "OrbCashier.sqlite"}));
        QCOMPARE(entries[1].Size, 20018);
        // The manifest and the listing hash as any XXH3-128 does, in the
        // order xxh128sum prints it.
        QTemporaryDir out(ShmTemplate("manifest"));
        QVERIFY(archive.Restore(m_archiveA, out.path()));
        QList<ManifestEntry> listed;
        HashKind kind;
        // Reads the manifest restored from archive A into the temporary directory, so the check
        // covers the bytes that were actually archived.
        QVERIFY(ReadManifest(out.filePath(kManifestName), &listed, &kind));
        QVERIFY(ReadAll(out.filePath(kManifestName)).startsWith("ORB-MANIFEST 2\n"));
        const QByteArray body = ReadAll(out.filePath("BX0001"));
        XXH128_canonical_t canonical;
        // The canonical form stores the 128-bit hash big-endian, which gives the hex in the order
        // xxh128sum prints it.
        XXH128_canonicalFromHash(&canonical, XXH3_128bits(body.constData(), size_t(body.size())));
        const QByteArray expected =
            QByteArray(reinterpret_cast<const char *>(canonical.digest), 16).toHex();
        // The manifest lists only the template and the database, not itself; listed[1] is BX0001.
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[1].name, QStringLiteral("BX0001"));
        QCOMPARE(listed[1].hash, expected);
        // With HashEntries set, List also hashes each entry's contents, and that hash must match
        // the manifest's.
        archive.HashEntries = true;
        QVERIFY(archive.List(m_archiveA, &entries));
        QCOMPARE(entries[1].Hash, expected);
        FileHash abc(HashKind::Xxh128);
        abc.addData(QByteArrayView("abc"));
        // Pins FileHash to a fixed digest for "abc", independent of any archive.
        QCOMPARE(abc.hexResult(), QByteArray("06b05ab6733a618578af5f94892f3950"));
    }

    void restoreBringsEverythingBack()
    {
        QCOMPARE(Dump(), m_dumpB);
        const Outcome r = Restore(m_archiveA);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(Dump(), m_dumpA);
        // A successful restore leaves no staging directory beside the data directory.
        QVERIFY(StagingLeft(Database::Link().dataDir).isEmpty());
        QVERIFY(Restore(m_archiveB).ok);
        QCOMPARE(Dump(), m_dumpB);
    }

    // Each damage fails with its reason and leaves the live book as it was.
    void damagedArchiveLeavesLiveData_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated") << "truncate" << "不能读备份的文件";
        QTest::newRow("not an archive") << "text" << "无效的备份文件";
        // The file is never written, so the restore fails on a missing path; the empty reason
        // means only the failure itself is checked.
        QTest::newRow("missing") << "missing" << "";
        QTest::newRow("manifest mismatch") << "manifest" << "备份文件中的文件与清单不符：BX0001";
        QTest::newRow("no database") << "nodb" << "备份文件中没有数据库文件";
        QTest::newRow("not our database") << "foreign" << "备份的数据库文件缺少数据表：SYS_ID_TABLE";
        // Without a manifest nothing vouches for the file: it is checked whole.
        QTest::newRow("damaged database, no manifest") << "damaged db" << "备份的数据库文件损坏：*";
    }
    void damagedArchiveLeavesLiveData()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        const QString bad = m_out.filePath("bad-" + damage);
        const QByteArray whole = ReadAll(m_archiveA);
        // Two thirds of the bytes cut the archive inside its data, after the header and names.
        if (damage == "truncate")
            WriteAll(bad, whole.left(whole.size() * 2 / 3));
        else if (damage == "text")
            WriteAll(bad, QByteArray("这不是备份文件\r\n").repeated(40));
        else if (damage != "missing")
            WriteAll(bad, craftedArchive(damage));
        const Outcome r = Restore(bad);
        QVERIFY(!r.ok);
        // A reason ending in '*' is checked as a prefix, because the database's own message
        // follows it.
        if (reason.endsWith('*'))
            QVERIFY2(r.error.startsWith(reason.chopped(1)), qPrintable(r.error));
        else if (!reason.isEmpty())
            QCOMPARE(r.error, reason);
        QCOMPARE(Dump(), m_dumpB);
        SqliteFile live(QDir(Database::Link().dataDir).filePath(kSqliteFileName));
        QVERIFY(live.open());
        // The live file is opened apart from the reopened connection and checked whole, not just
        // through the rows Dump reads.
        QCOMPARE(live.integrityCheck(), QStringLiteral("ok"));
        QVERIFY(StagingLeft(Database::Link().dataDir).isEmpty());
    }

    // Single-bit flips anywhere in the archive: refused with the live book
    // untouched, or (a flip in a field nothing reads back, such as a file
    // date) restored exactly.
    void flippedBitsNeverRestoreAlteredData()
    {
        const QByteArray whole = ReadAll(m_archiveA);
        const QString flipped = m_out.filePath("flipped");
        auto *random = QRandomGenerator::global();
        int refused = 0;
        for (int i = 0; i < 40; ++i) {
            QByteArray bytes = whole;
            const qsizetype at = random->bounded(qsizetype(bytes.size()));
            // One random byte and one random bit per round; the positions vary between runs, and
            // the failure message prints the byte.
            bytes[at] = char(bytes[at] ^ (1 << random->bounded(8)));
            WriteAll(flipped, bytes);
            const Outcome r = Restore(flipped);
            const QString now = Dump();
            QVERIFY2(r.ok ? now == m_dumpA : now == m_dumpB,
                     qPrintable(QStringLiteral("byte %1: %2").arg(at).arg(r.error)));
            if (r.ok)
                QVERIFY(Restore(m_archiveB).ok);
            refused += !r.ok;
        }
        // At most 9 of the 40 flips may land in fields that nothing checks; any more would mean
        // damage is getting through unnoticed.
        QVERIFY(refused > 30);
    }

    // Every 61st bit of the archive's first and last 4 KB (the header,
    // the manifest, the names and the end): restored only as it was backed
    // up, else refused with the live book and its directory as they were.
    void flipsInTheHeadAndTailOfASmallArchive()
    {
        const QByteArray whole = ReadAll(m_archiveA);
        const QString flipped = m_out.filePath("flipped-edge");
        const QString dataDir = Database::Link().dataDir;
        const QStringList files = QDir(dataDir).entryList(QDir::Files | QDir::Hidden);
        // For an archive of at least 8192 bytes this gives two 4096-byte windows; a smaller
        // archive is split in half.
        const qsizetype edge = std::min<qsizetype>(4096, whole.size() / 2);
        int tried = 0;
        // A step of 61 is 5 mod 8, so successive steps move through all eight bit positions. Two
        // windows of 4096 bytes hold 65536 bits, which gives about 1075 tries.
        for (qsizetype bit = 0; bit < 2 * edge * 8; bit += 61) {
            // Bits past the head map into the tail. With a 10000-byte archive and edge 4096, bit
            // 65000 is byte 8125, which becomes 10000 - 8192 + 8125 = 9933.
            const qsizetype byte = bit / 8 < edge ? bit / 8 : whole.size() - 2 * edge + bit / 8;
            QByteArray bytes = whole;
            bytes[byte] = char(bytes[byte] ^ (1 << (bit % 8)));
            WriteAll(flipped, bytes);
            const Outcome r = Restore(flipped);
            const QString now = Dump();
            QVERIFY2(r.ok ? now == m_dumpA : now == m_dumpB,
                     qPrintable(QStringLiteral("byte %1 bit %2: %3").arg(byte).arg(bit % 8).arg(r.error)));
            // Even a refused restore must leave the same set of files in the data directory,
            // hidden -wal and -shm files included.
            QCOMPARE(QDir(dataDir).entryList(QDir::Files | QDir::Hidden), files);
            if (r.ok)
                QVERIFY(Restore(m_archiveB).ok);
            ++tried;
        }
        // Only reached when both windows are full 4096 bytes, so this also checks that the archive
        // is at least 8 KB.
        QVERIFY(tried > 1000);
        QVERIFY(StagingLeft(dataDir).isEmpty());
    }

    // The manifest still checks every file: under a damaged stored name,
    // where it is found by its mark and does not become a file of the book,
    // and in the archive of an earlier version, which lists SHA-256.
    void manifestChecksEveryFile_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::newRow("damaged name") << "renamed manifest";
        QTest::newRow("earlier version") << "sha-256 manifest";
    }
    void manifestChecksEveryFile()
    {
        QFETCH(QString, manifest);
        // Each manifest form is tried once with a file changed after the manifest was written,
        // which must be refused, and once intact, which must restore A.
        for (const bool alsoChanged : {true, false}) {
            const QString name = m_out.filePath("crafted-" + QString::number(alsoChanged));
            WriteAll(name, craftedArchive(alsoChanged ? manifest + ", changed file" : manifest));
            const Outcome r = Restore(name);
            QCOMPARE(r.ok, !alsoChanged);
            if (alsoChanged)
                QCOMPARE(r.error, QStringLiteral("备份文件中的文件与清单不符：BX0001"));
            QCOMPARE(Dump(), alsoChanged ? m_dumpB : m_dumpA);
            // The renamed manifest is recognised as the manifest and never copied into the book's
            // data directory.
            QVERIFY(!QFileInfo::exists(QDir(Database::Link().dataDir).filePath("OrbGashier.manifest")));
            if (!alsoChanged)
                QVERIFY(Restore(m_archiveB).ok);
        }
    }

    // A pipe would block the open and a device read without end.
    void onlyARegularFileIsRestored()
    {
        const QString fifo = m_out.filePath("pipe");
        // A FIFO, a character device and a directory each have to be refused before any read; the
        // cases expect one shared error text.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString &name : {fifo, QStringLiteral("/dev/zero"), m_out.path()}) {
            const Outcome r = Restore(name);
            QVERIFY(!r.ok);
            QCOMPARE(r.error, QStringLiteral("备份文件不是普通文件"));
        }
        QCOMPARE(Dump(), m_dumpB);
    }

    // What a killed backup or restore left is removed by the next run once
    // its process is gone; a running one's is left alone.
    void leftoversOfKilledRunsAreRemoved()
    {
        const QString location = m_out.filePath("leftovers");
        QDir().mkpath(location);
        // A pid that the test expects no process to hold; this leftover must be removed.
        const QString dead = location + "/.orb-backup-2147480000-aaaaaa";
        // A name without a pid field; it is also expected to be removed.
        const QString old = location + "/.orb-backup-Xy12Zq";
        // The parent process is certainly alive while the test runs, so its leftover must stay.
        const QString running = location + QStringLiteral("/.orb-backup-%1-bbbbbb").arg(::getppid());
        for (const QString &dir : {dead, old, running}) {
            QDir().mkpath(dir);
            WriteAll(dir + "/OrbCashier.sqlite", "copy");
        }
        QCOMPARE(Backup(location + "/备份文件"), QString());
        QCOMPARE(QDir(location).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{".orb-backup-" + QString::number(::getppid()) + "-bbbbbb", "备份文件"}));
        const QString dataDir = Database::Link().dataDir;
        const QString parent = QFileInfo(dataDir).absolutePath();
        // Same naming as restore staging: a hidden sibling of the data directory with a pid that
        // the test expects no process to hold.
        const QString staging = parent + "/." + QFileInfo(dataDir).fileName() + ".orb-staging-2147480000-cccccc";
        QDir().mkpath(staging);
        QVERIFY(Restore(m_archiveB).ok);
        QVERIFY(StagingLeft(dataDir).isEmpty());
    }

    void archiveWithoutManifestRestores()
    {
        QTemporaryDir dir(ShmTemplate("old-archive"));
        QStringList files;
        QString error;
        // Copies the database files without a manifest; the later row deletion happens after this
        // copy, so the restore must bring the rows back.
        QVERIFY(SnapshotDatabase(Database::Link(), dir.path(), &files, &error));
        ExecSqlOrThrow("DELETE FROM ORB_MONEY_DAY_TABLE");
        TOrbBackupFile archive;
        const QString name = m_out.filePath("old备份文件");
        // A plain archive of the snapshot with no manifest entry, as earlier archives were made.
        QVERIFY(archive.Backup(dir.path(), name, true));
        QVERIFY(Restore(name).ok);
        // The book was in the B state when snapshotted, so the restore returns exactly B.
        QCOMPARE(Dump(), m_dumpB);
    }

    // Another program still on the database: the restore waits for it a
    // moment, then gives up and leaves the data as it is.
    void restoreRefusedWhileTheDatabaseIsInUse()
    {
        SqliteFile user(QDir(Database::Link().dataDir).filePath(kSqliteFileName));
        QVERIFY(user.open());
        // The open transaction plus the read below hold a read lock on the file, which the restore
        // has to wait on and then give up on.
        QVERIFY(user.exec("BEGIN"));
        QCOMPARE(user.value("SELECT COUNT(*) FROM ORB_EMPLOYEE_TABLE"), QString("1"));
        const Outcome r = Restore(m_archiveA);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith("数据库正在使用，不能恢复："), qPrintable(r.error));
        user.exec("ROLLBACK");
        user.close();
        QCOMPARE(Dump(), m_dumpB);
    }

    // A crash leaves a -wal that belongs to the old file; neither a good nor
    // a bad restore may let it reach the new one.
    void staleWalNeverMeetsTheNewDatabase()
    {
        const QString dataDir = Database::Link().dataDir;
        const QString live = QDir(dataDir).filePath(kSqliteFileName);
        {
            SqliteFile writer(live);
            QVERIFY(writer.open());
            // With automatic checkpoints off, the new row stays in the -wal file and is not yet in
            // the main file.
            QVERIFY(writer.exec("PRAGMA wal_autocheckpoint=0"));
            QVERIFY(writer.exec("INSERT INTO ORB_EMPLOYEE_TABLE(EMPLOYEE_RECORD_ID,EMPLOYEE_ID) "
                                "VALUES('E9','009')"));
            // A copy of the files as a killed process leaves them.
            Database::Close();
            // The copies are taken while the writer is still open, so they hold the -wal as a
            // killed process would leave it.
            QVERIFY(QFile::copy(live, live + ".crash"));
            QVERIFY(QFile::copy(live + "-wal", live + "-wal.crash"));
        }
        for (const char *suffix : {"", "-wal"}) {
            QFile::remove(live + suffix);
            QVERIFY(QFile::rename(live + suffix + ".crash", live + suffix));
        }
        // Without -shm, the next open rebuilds the index from the -wal and so sees E9.
        QFile::remove(live + "-shm");
        QVERIFY(QFileInfo(live + "-wal").size() > 0);
        Database::Open(m_db->link());
        const QString withWal = Dump();
        QVERIFY(withWal.contains("E9"));
        // Relies on bad-truncate, which damagedArchiveLeavesLiveData wrote earlier in this run.
        QVERIFY(!Restore(m_out.filePath("bad-truncate")).ok);
        // The failed restore must leave the old file and its -wal together.
        QCOMPARE(Dump(), withWal);
        QVERIFY(Restore(m_archiveB).ok);
        // E9 is gone, so the old -wal was not replayed onto the restored file.
        QCOMPARE(Dump(), m_dumpB);
        SqliteFile check(live);
        QVERIFY(check.open());
        QCOMPARE(check.integrityCheck(), QStringLiteral("ok"));
    }

    void backupWhileAnotherConnectionWrites()
    {
        const QString live = QDir(Database::Link().dataDir).filePath(kSqliteFileName);
        std::atomic<bool> stop{false};
        std::atomic<int> written{0};
        QThread *writer = QThread::create([&] {
            SqliteFile db(live);
            db.open();
            for (int i = 0; !stop; ++i) {
                // BEGIN IMMEDIATE takes the write lock at the start, so each pair of inserts
                // commits as one unit or not at all.
                db.exec("BEGIN IMMEDIATE");
                db.exec(QStringLiteral("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,"
                                       "MONEY_ACCOUNT_ID,MONEY_DATE) VALUES('W%1','A1',"
                                       "'2012-01-01')").arg(i));
                db.exec(QStringLiteral("INSERT INTO ORB_MONEY_DAY_TABLE(MONEY_ACCOUNT_ID,"
                                       "MONEY_DAY_DATE) VALUES('W%1','2012-01-01')").arg(i));
                if (db.exec("COMMIT"))
                    ++written;
            }
        });
        writer->start();
        // Waits until the writer is clearly running, so the backup overlaps with live commits.
        while (written < 20)
            QThread::msleep(1);
        const QString name = m_out.filePath("busy备份文件");
        const QString error = Backup(name);
        stop = true;
        writer->wait();
        delete writer;
        QCOMPARE(error, QString());
        QTemporaryDir out(ShmTemplate("busy-out"));
        TOrbBackupFile archive;
        QVERIFY(archive.Restore(name, out.path()));
        SqliteFile copy(out.filePath(kSqliteFileName));
        QVERIFY(copy.open());
        QCOMPARE(copy.integrityCheck(), QStringLiteral("ok"));
        const QString journal = copy.value("SELECT count(*) FROM ORB_INTO_OUT_MONEY_TABLE "
                                           "WHERE MONEY_RECORD_ID LIKE 'W%'");
        QVERIFY(journal.toInt() >= 20);
        // Equal counts show the copy caught each transaction whole, with both rows or neither.
        QCOMPARE(copy.value("SELECT count(*) FROM ORB_MONEY_DAY_TABLE "
                            "WHERE MONEY_ACCOUNT_ID LIKE 'W%'"), journal);
        // Removes the writer's rows so that later tests still start from the B dump.
        ExecSqlOrThrow("DELETE FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID LIKE 'W%'");
        ExecSqlOrThrow("DELETE FROM ORB_MONEY_DAY_TABLE WHERE MONEY_ACCOUNT_ID LIKE 'W%'");
    }

    // The menu's backup: the stored location confirmed, the archive named by
    // company, edition and minute, a second backup in that minute kept beside
    // the first, and a location equal to the data directory turned to the
    // program's.
    void menuBackupNamesAndKeepsBoth()
    {
        SetFixedNow(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 31)));
        CompanyTitle = QStringLiteral("东方公司");
        ProgramDir = m_out.filePath("program");
        QDir().mkpath(ProgramDir);
        const QString location = m_out.filePath("backups") + '/';
        QDir().mkpath(location);
        // The location is stored with a trailing separator, which the confirmation text repeats as
        // it is.
        WriteRegistryText(kBackupValueName, location);
        RecordingMessageSink sink;
        QVERIFY(RunBackup(nullptr));
        // Still the same minute, 14:05, so the name repeats and the second archive gets "(2)"
        // rather than replacing the first.
        SetFixedNow(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 58)));
        QVERIFY(RunBackup(nullptr));
        const QString name = location + "东方公司出纳记账单机版2026-03-09 14.05备份文件";
        QCOMPARE(sink.texts(), (QStringList{"是否备份文件保存到:\r" + location + " ?",
                                            "数据库成功备份到：" + name + ".orbbak",
                                            "是否备份文件保存到:\r" + location + " ?",
                                            "数据库成功备份到：" + name + "(2).orbbak"}));
        QCOMPARE(QDir(location).entryList(QDir::Files | QDir::Hidden | QDir::Dirs
                                          | QDir::NoDotAndDotDot),
                 (QStringList{QFileInfo(name).fileName() + "(2).orbbak",
                              QFileInfo(name).fileName() + ".orbbak"}));
        sink.clear();
        // A location equal to the data directory is not used; the archive goes to ProgramDir
        // instead.
        WriteRegistryText(kBackupValueName, Database::Link().dataDir + '/');
        QVERIFY(RunBackup(nullptr));
        QCOMPARE(sink.last(), "数据库成功备份到：" + ProgramDir + '/'
                                  + "东方公司出纳记账单机版2026-03-09 14.05备份文件.orbbak");
        // An invalid date ends the fixed clock for the tests that follow.
        SetFixedNow(QDateTime());
    }

    void menuBackupRefusesAMissingLocation()
    {
        WriteRegistryText(kBackupValueName, m_out.filePath("gone") + '/');
        RecordingMessageSink sink;
        QVERIFY(!RunBackup(nullptr));
        // A missing directory is refused with the path in the message and no archive written.
        QCOMPARE(sink.last(), "指定保存数据备份文件的路径是:" + m_out.filePath("gone")
                                  + "\n\r此路径不存在,不能保存数据备份文件");
    }

    // The menu's restore: the file chosen, the question, the restore, and
    // the user disabled until the program starts again.
    void menuRestoreDisablesTheUser()
    {
        LogonUserID = QStringLiteral("A01");
        LogonSysUser = true;
        RecordingMessageSink sink;
        ScopedDialogHandler chooser(OrbTest::UserSteps([this](QDialog *d) {
            auto *files = qobject_cast<QFileDialog *>(d);
            QVERIFY(files);
            // The archives' filter shows today's names and those from before
            // the extension, and nothing else.
            const QString filter = files->nameFilters().first();
            // Takes the text between the parentheses of "description (patterns)" and splits it
            // into the separate patterns.
            const QStringList patterns =
                filter.section('(', 1).chopped(1).split(' ', Qt::SkipEmptyParts);
            for (const char *name : {"东方公司出纳记账单机版2026-03-09 14.05备份文件.orbbak",
                                     "东方公司出纳记账单机版2026-03-09 14.05备份文件(2).orbbak",
                                     "东方公司出纳记账单机版2026-03-09 14.05备份文件",
                                     "东方公司出纳记账单机版2026-03-09 14.05备份文件(2)",
                                     "东方公司出纳记账单机版2026-03-09 14.05删除前备份文件.orbbak"})
                QVERIFY2(QDir::match(patterns, QString::fromUtf8(name)), name);
            QVERIFY(!QDir::match(patterns, QStringLiteral("合同.pdf")));
            files->selectFile(m_archiveA);
            static_cast<QDialog *>(files)->accept();
        }));
        QVERIFY(RunRestore(nullptr));
        QCOMPARE(sink.texts(),
                 (QStringList{"如果进行恢复操作，备份文件以后进行的数据库操作的数据会丢失，\r\n"
                              "是否用文件：\"" + m_archiveA + "\" 恢复数据库 ?",
                              "备份的数据库文件已成功恢复,请关闭软件后再打开软件"}));
        // After the restore the logon is replaced by the fixed id the test expects, and the
        // system-user flag is cleared.
        QCOMPARE(LogonUserID, QStringLiteral("7u906894zdcx"));
        QVERIFY(!LogonSysUser);
        // The restore leaves the connection closed, so the test reopens it itself.
        QVERIFY(!Database::IsOpen());
        Database::Open(m_db->link());
        QCOMPARE(Dump(), m_dumpA);
        QVERIFY(Restore(m_archiveB).ok);
    }

    // From the menu, a restore closes the main window after its message, so
    // the run ends with exit 0 and no window meets the closed connection.
    void menuRestoreEndsTheProgram()
    {
        LogonUserID = QStringLiteral("A01");
        LogonSysUser = true;
        ClearWindowRegistry();
        RegisterMaintenanceWindows([] { return false; });
        RecordingMessageSink sink;
        ScopedDialogHandler chooser(OrbTest::UserSteps([this](QDialog *d) {
            auto *files = static_cast<QFileDialog *>(d);
            files->selectFile(m_archiveA);
            static_cast<QDialog *>(files)->accept();
        }));
        QWidget main;
        main.show();
        // Runs the registered Restore procedure with a main window, which hides the window after
        // the success message.
        FindProcedure("Restore")(&main);
        QCOMPARE(sink.last(), QString("备份的数据库文件已成功恢复,请关闭软件后再打开软件"));
        QVERIFY(!main.isVisible());
        ClearWindowRegistry();
        Database::Open(m_db->link());
        QCOMPARE(Dump(), m_dumpA);
        QVERIFY(Restore(m_archiveB).ok);
    }

    // A failed restore says where it failed and goes on with the old book.
    void menuRestoreFailureKeepsWorking()
    {
        const QString bad = m_out.filePath("menu-bad");
        WriteAll(bad, ReadAll(m_archiveA).left(5000));
        RecordingMessageSink sink;
        ScopedDialogHandler chooser(OrbTest::UserSteps([&](QDialog *d) {
            auto *files = static_cast<QFileDialog *>(d);
            files->selectFile(bad);
            static_cast<QDialog *>(files)->accept();
        }));
        QVERIFY(!RunRestore(nullptr));
        // mid(1) skips the confirmation question; then come the reader's error and the general
        // failure message.
        QCOMPARE(sink.texts().mid(1),
                 (QStringList{"不能读备份的文件", "备份的数据库文件恢复失败"}));
        // Unlike a successful restore, a failed one reopens the old book, so work can go on.
        QVERIFY(Database::IsOpen());
        QCOMPARE(Dump(), m_dumpB);
    }

    // At start a deleted location is replaced by a new one, which is kept;
    // the electronic documents are copied beside the archive when asked.
    void offerAtStartPicksANewLocationAndCopiesDocuments()
    {
        SetFixedNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        CompanyTitle = QStringLiteral("东方公司");
        ProgramDir = m_out.filePath("program2");
        QDir().mkpath(ProgramDir + "/DataFile");
        WriteAll(ProgramDir + "/DataFile/合同.pdf", "%PDF-1.4");
        WriteRegistryText(kBackupValueName, m_out.filePath("deleted") + '/');
        const QString fresh = m_out.filePath("fresh");
        QDir().mkpath(fresh);
        RecordingMessageSink sink;
        ScopedDialogHandler picker(OrbTest::UserSteps([&](QDialog *d) {
            auto *form = qobject_cast<TDirOpenForm *>(d);
            QVERIFY(form);
            form->Edit1->setText(fresh);
            form->button_ok->click();
        }));
        // The messages expected below show the order: backup question, replacement of the missing
        // location, documents question, then the result.
        OfferBackupAtStart(nullptr);
        const QString stamp = "东方公司出纳记账单机版2026-03-10 09.00";
        QCOMPARE(sink.texts(),
                 (QStringList{"是否备份数据 ?",
                              "指定保存数据备份文件的路径是:" + m_out.filePath("deleted")
                                  + "\n\r此路径不存在,是否选择新的保存数据备份文件的路径 ?",
                              "是否备份电子文件 ?",
                              "数据库成功备份到：" + fresh + "/" + stamp + "备份文件.orbbak"}));
        // The chosen directory is stored with a trailing separator for the next start.
        QCOMPARE(ReadRegistryText(kBackupValueName), fresh + '/');
        // Documents are copied from ProgramDir/DataFile into a directory named with the same stamp
        // as the archive.
        QCOMPARE(ReadAll(fresh + "/" + stamp + "电子文档备份文件/合同.pdf"), QByteArray("%PDF-1.4"));
        SetFixedNow(QDateTime());
    }

    void cleanupTestCase() { m_db.reset(); }

private:
    // The manifest as the earlier versions wrote it, of the files it lists.
    static void WriteSha256Manifest(const QString &dir)
    {
        QList<ManifestEntry> listed;
        HashKind kind;
        QVERIFY(ReadManifest(QDir(dir).filePath(kManifestName), &listed, &kind));
        QByteArray text = "ORB-MANIFEST 1\n";
        for (const ManifestEntry &e : listed) {
            const QByteArray bytes = ReadAll(QDir(dir).filePath(e.name));
            // Version 1 lines are "hex-sha256 size name", written here for each file the current
            // manifest lists.
            text += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + ' '
                    + QByteArray::number(bytes.size()) + ' ' + e.name.toUtf8() + '\n';
        }
        WriteAll(QDir(dir).filePath(kManifestName), text);
    }

    // The A archive rebuilt from its files with one change.
    QByteArray craftedArchive(const QString &damage)
    {
        QTemporaryDir files(ShmTemplate("crafted"));
        TOrbBackupFile archive;
        // The return value is not checked: a failed unpack would show up as a wrong outcome in the
        // test that uses the archive.
        archive.Restore(m_archiveA, files.path());
        if (damage == "manifest")
            WriteAll(files.filePath("BX0001"), "changed after the manifest was written");
        if (damage.startsWith("renamed manifest"))
            QFile::rename(files.filePath(kManifestName), files.filePath("OrbGashier.manifest"));
        if (damage == "renamed manifest, changed file")
            WriteAll(files.filePath("BX0001"), "changed after the manifest was written");
        if (damage.startsWith("sha-256 manifest"))
            WriteSha256Manifest(files.path());
        if (damage == "sha-256 manifest, changed file")
            WriteAll(files.filePath("BX0001"), "changed after the manifest was written");
        if (damage == "nodb") {
            QFile::remove(files.filePath(kSqliteFileName));
            QFile::remove(files.filePath(kManifestName));
        }
        if (damage == "damaged db") {
            // Its second page, a table's root, overwritten.
            QFile::remove(files.filePath(kManifestName));
            QFile db(files.filePath(kSqliteFileName));
            db.open(QIODevice::ReadWrite);
            // Offset 4096 is the start of the second page for a 4096-byte page size; 0xFF bytes
            // make it unreadable as a b-tree page.
            db.seek(4096);
            db.write(QByteArray(4096, char(0xFF)));
        }
        if (damage == "foreign") {
            // Removing the manifest forces the restore to check the database itself, which then
            // fails on the missing tables.
            QFile::remove(files.filePath(kManifestName));
            QFile::remove(files.filePath(kSqliteFileName));
            SqliteFile other(files.filePath(kSqliteFileName));
            other.open();
            other.exec("CREATE TABLE NOTES(TEXT VARCHAR(10))");
        }
        const QString name = m_out.filePath("crafted.tmp");
        // Puts either manifest name first, matching the position the reader expects, whichever
        // name is present.
        archive.FirstFiles = {kManifestName, QStringLiteral("OrbGashier.manifest")};
        archive.Backup(files.path(), name, true);
        return ReadAll(name);
    }
};

// The network edition: the server's database through pg_dump and
// pg_restore, in the same archive with the templates and the manifest.
class TestPostgresBackup : public QObject {
    Q_OBJECT
private slots:
    void backupRestoreOnTheServer()
    {
        OrbTest::TestDatabase db(SqlEngine::Postgres);
        QVERIFY(db.ok());
        // The template lives in the data directory, which for a server link has to be created
        // here.
        QDir().mkpath(db.link().dataDir);
        FillBook();
        WriteTemplate("server template");
        const QString before = Dump();
        QTemporaryDir out(ShmTemplate("pg-backup"));
        const QString name = out.filePath("pg备份文件");
        QCOMPARE(Backup(name), QString());
        // Changes the rows and the template after the backup, so a restore that skipped either one
        // would fail the comparison.
        ExecSqlOrThrow("DELETE FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID='R1'");
        ExecSqlOrThrow("UPDATE ORB_EMPLOYEE_TABLE SET EMPLOYEE_NAME='李四'");
        WriteTemplate("changed");
        const Outcome r = Restore(name);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(Dump(), before);
    }

    // The statements of the deletion in the server's dialect, then every
    // table vacuumed outside the transaction.
    void deleteByYearOnTheServer()
    {
        OrbTest::TestDatabase db(SqlEngine::Postgres);
        QVERIFY(db.ok());
        FillBook();
        // Each account has four dates; deleting by 2010 takes those in 2009 and 2010 and leaves
        // the 2011-01-02 row, so 2 rows remain.
        RunDeleteData(DeleteDataStatements(TDeleteChoice::Year, "2010"));
        QCOMPARE(GetSqlText("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QString("2"));
        QCOMPARE(GetSqlText("SELECT COUNT(*) FROM ORB_MONEY_DAY_TABLE"), QString("2"));
        // Month rows of 2010 and the years before it go with their days.
        QCOMPARE(GetSqlText("SELECT COUNT(*) FROM ORB_MONEY_MONTH_TABLE"), QString("2"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestBackupRestore test;
    // PostgreSQL results are OR-ed into this status, so a failure in either class gives a nonzero
    // exit code.
    int status = QTest::qExec(&test, argc, argv);
    if (OrbTest::PostgresAvailable()) {
        TestPostgresBackup server;
        status |= QTest::qExec(&server, argc, argv);
    } else {
        // The server cases are skipped with a warning, and the exit status covers only the SQLite
        // cases.
        qWarning("PostgreSQL test cluster not reachable: PostgreSQL cases skipped");
    }
    return status;
}

#include "tst_BackupRestore.moc"
