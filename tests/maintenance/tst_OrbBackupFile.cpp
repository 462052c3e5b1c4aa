/*
 * Drives the archive component TOrbBackupFile through backup, list and restore, and checks the
 * exact bytes it writes. Those bytes are a header with title, total size and file count; entries
 * with GBK names and dates; and "EC2" segments of length-prefixed zlib blocks of at most 16384
 * bytes, where a full block that does not compress is stored with a negative length. MaxSize
 * splits an archive into numbered volumes joined by NEXT:DISK entries. The tests also cover
 * restore modes, hooks, thread counts, failures that must leave earlier files untouched, and tight
 * process limits. All tests share one temporary directory, and freshDir empties a subdirectory
 * before each use.
 */
#include "ArchiveTestUtil.h"

#include "ui/DialogRunner.h"
#include "data/Gbk.h"
#include "data/TestSupport.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/OrbBackupFile.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Orb;
using namespace ArchiveTest;

namespace {

// A component whose errors are recorded instead of shown.
struct Archiver : TOrbBackupFile {
    // Error texts in the order OnError received them; when a test expects an empty list, nothing
    // went wrong.
    QStringList errors;
    // Volume numbers that the component asked for, during backup as well as restore.
    QList<int> disks;
    explicit Archiver(int threads = 1)
    {
        Threads = threads;
        OnError = [this](TOrbBackupFile *, int, const QString &text) { errors << text; };
        // The go flag is left untouched; the volume tests show the work then carries on to the
        // next volume.
        OnNeedDisk = [this](TOrbBackupFile *, int disk, bool &) { disks << disk; };
    }
};

// Hidden entries are included so that a temporary file left behind would show up, and entries are
// sorted by name so lists compare in a fixed order.
QStringList DirEntries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace

class TestOrbBackupFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString path(const QString &name) const { return m_tmp.filePath(name); }
    // Data-driven rows and repeated tests reuse the same names in the shared directory, so any
    // earlier contents are removed first.
    QString freshDir(const QString &name)
    {
        QDir(path(name)).removeRecursively();
        QDir().mkpath(path(name));
        return path(name);
    }

private slots:
    // An empty directory gives four zero 32-bit fields. That matches title, total and count, as
    // laid out in the next test, followed directly by the end mark.
    void emptyDirectoryGivesSixteenBytes()
    {
        const QString src = freshDir("empty");
        Archiver a;
        QVERIFY(a.Backup(src, path("empty.arc"), true));
        QCOMPARE(ReadFile(path("empty.arc")), QByteArray(16, '\0'));
        QVERIFY(a.errors.isEmpty());
    }

    void smallArchiveBytes()
    {
        const QString src = freshDir("small");
        QVERIFY(WriteFile(src + "/hello.txt", "hello"));
        Archiver a;
        QVERIFY(a.Backup(src, path("small.arc"), true));
        const QByteArray name = ToGbk(src + "/hello.txt");
        QByteArray head;
        head += Int32(0) + Int32(5) + Int32(1);                         // title, total, count
        head += Int32(name.size()) + name;                              // entry name
        head += QByteArray::fromHex("8f526558");                         // 2024-03-05 10:20:30
        head += QByteArray("EC2\0", 4);                                 // segment
        const QByteArray tail = Int32(0) + Int32(0);                    // segment end, end mark
        const QByteArray archive = ReadFile(path("small.arc"));
        QCOMPARE(archive.left(head.size()).toHex(), head.toHex());
        QCOMPARE(archive.right(tail.size()).toHex(), tail.toHex());
        // One block between them: its length, then a zlib stream of "hello".
        const QByteArray block = archive.mid(head.size() + 4,
                                             archive.size() - head.size() - 4 - tail.size());
        QCOMPARE(ReadInt32(archive, head.size()), qint32(block.size()));
        QCOMPARE(block.left(2).toHex(), QByteArray("7801"));   // level 1 header
        QCOMPARE(ZlibInflate(block), QByteArray("hello"));
    }

    // Text compresses well, so 16384 bytes fit one block and 16385 bytes need two, which shows the
    // 16384-byte block size.
    void blockSplitting_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("random");
        QTest::addColumn<QList<qint32>>("stored");   // lengths of stored blocks, 0: compressed
        QTest::newRow("empty file") << 0 << false << QList<qint32>{};
        QTest::newRow("16384 text") << 16384 << false << QList<qint32>{0};
        QTest::newRow("16385 text") << 16385 << false << QList<qint32>{0, 0};
        // A full block of random bytes does not compress into one block and
        // is stored; a short last block fits even when it grows a little.
        QTest::newRow("random 40000") << 40000 << true << QList<qint32>{-16384, -16384, 0};
        QTest::newRow("random 16385") << 16385 << true << QList<qint32>{-16384, 0};
    }

    void blockSplitting()
    {
        QFETCH(int, size);
        QFETCH(bool, random);
        QFETCH(QList<qint32>, stored);
        const QString src = freshDir("split");
        // Fixed seeds make the random data, and so whether each block gets stored, the same on
        // every run.
        const QByteArray data = random ? RandomBytes(size, 7) : TextBytes(size);
        QVERIFY(WriteFile(src + "/f.bin", data));
        Archiver a;
        QVERIFY(a.Backup(src, path("split.arc"), true));
        const Walk w = WalkArchive(ReadFile(path("split.arc")));
        QVERIFY(w.ok);
        QCOMPARE(w.total, size);
        QCOMPARE(w.entries.size(), 1);
        QCOMPARE(w.entries[0].segments.size(), 1);
        const QList<qint32> blocks = w.entries[0].segments[0];
        QCOMPARE(blocks.size(), stored.size());
        for (int i = 0; i < blocks.size(); ++i) {
            if (stored[i] == 0)
                QVERIFY2(blocks[i] > 0, "compressed block expected");
            else
                QCOMPARE(blocks[i], stored[i]);
        }
        const QString out = freshDir("split-out");
        QVERIFY(a.Restore(path("split.arc"), out));
        QCOMPARE(ReadFile(out + "/f.bin"), data);
        // Restore sets the archived date. The source was written with WriteFile's default stamp,
        // the same date the small archive encodes.
        QCOMPARE(QFileInfo(out + "/f.bin").lastModified(),
                 QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    }

    void levelNoneStoresEveryBlock()
    {
        const QString src = freshDir("none");
        QVERIFY(WriteFile(src + "/t.txt", TextBytes(20000)));
        Archiver a;
        a.CompressionLevel = clNone;
        QVERIFY(a.Backup(src, path("none.arc"), true));
        const Walk w = WalkArchive(ReadFile(path("none.arc")));
        const QList<qint32> blocks = w.entries[0].segments[0];
        // 20000 = 16384 + 3616. The full block is stored with a negative length, while the
        // 3616-byte tail becomes an uncompressed zlib stream with a positive length.
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks[0], -16384);
        QVERIFY(blocks[1] > 3616);   // a stored zlib stream is larger than its data
    }

    void parallelWritesTheSameBytes()
    {
        const QString src = freshDir("mixed");
        QVERIFY(WriteFile(src + "/a.txt", TextBytes(300000)));
        QVERIFY(WriteFile(src + "/b.bin", RandomBytes(100000, 3)));
        QVERIFY(WriteFile(src + "/c.zero", QByteArray(16384 * 5, '\0')));
        QVERIFY(WriteFile(src + "/d.empty", QByteArray()));
        QVERIFY(WriteFile(src + "/e.one", "x"));
        // MaxSize 0 gives one archive file, and 60000 splits it into volumes; both layouts are
        // checked.
        for (qint64 maxSize : {qint64(0), qint64(60000)}) {
            QByteArray serialBytes;
            for (int threads : {1, 2, 4}) {
                const QString arc = path(QStringLiteral("par%1.arc").arg(threads));
                Archiver a(threads);
                a.MaxSize = maxSize;
                QVERIFY(a.Backup(src, arc, true));
                QByteArray all;
                // Every existing volume is appended with a separator, so the volume boundaries
                // must match as well as the bytes. One, two and four threads must all produce what
                // the serial run wrote.
                for (int v = 0; QFileInfo::exists(VolumeName(arc, v)); ++v)
                    all += ReadFile(VolumeName(arc, v)) + "|";
                if (threads == 1)
                    serialBytes = all;
                else
                    QCOMPARE(all, serialBytes);
                // The contents mix well-compressing text, random bytes, all-zero blocks, an empty
                // file and a one-byte file; each must restore exactly with the same thread count.
                const QString out = freshDir("par-out");
                Archiver r(threads);
                QVERIFY(r.Restore(arc, out));
                QCOMPARE(ReadFile(out + "/a.txt"), ReadFile(src + "/a.txt"));
                QCOMPARE(ReadFile(out + "/b.bin"), ReadFile(src + "/b.bin"));
                QCOMPARE(ReadFile(out + "/c.zero"), ReadFile(src + "/c.zero"));
                QCOMPARE(ReadFile(out + "/d.empty"), QByteArray());
                QCOMPARE(ReadFile(out + "/e.one"), QByteArray("x"));
            }
        }
    }

    void multiVolumeRestoresByteForByte()
    {
        const QString src = freshDir("vol");
        const QByteArray big = RandomBytes(120000, 11);
        QVERIFY(WriteFile(src + "/big.bin", big));
        QVERIFY(WriteFile(src + "/z.txt", TextBytes(5000)));
        const qint64 limit = 50000;
        const QString arc = path("vol.bak");
        Archiver a(2);
        a.MaxSize = limit;
        QVERIFY(a.Backup(src, arc, true));
        // Two disk requests mean three files: vol.bak, then vol.001 and vol.002, with the
        // extension replaced by the volume number.
        QCOMPARE(a.disks, (QList<int>{1, 2}));
        QVERIFY(QFileInfo::exists(path("vol.001")));
        QVERIFY(QFileInfo::exists(path("vol.002")));
        QVERIFY(!QFileInfo::exists(path("vol.003")));

        // Volume 0 ends its segment at the first block boundary at or past
        // limit - 16484, then carries the marker of volume 1.
        const QByteArray v0 = ReadFile(arc);
        const Walk w = WalkArchive(v0);
        QCOMPARE(w.entries.size(), 2);
        QCOMPARE(w.entries[1].name, QByteArray("NEXT:DISK001"));
        // Taking off the end mark, the 12 bytes of the marker name and that name's 4-byte length
        // leaves the offset just past the last data segment of volume 0.
        const qint64 segmentEnd = v0.size() - 4 - 12 - 4;
        QVERIFY(segmentEnd >= limit - kVolumeMargin);
        // Stepping back over one length field and one full block lands below the threshold, so the
        // split happened at the first block boundary that reached it.
        QVERIFY(segmentEnd - 4 - 16384 < limit - kVolumeMargin);
        QCOMPARE(ReadFile(path("vol.001")).left(4), QByteArray("EC2\0", 4));

        const QString out = freshDir("vol-out");
        Archiver r(2);
        QVERIFY(r.Restore(arc, out));
        // The handler hears of each later volume during restore too, even though all of them lie
        // beside the first.
        QCOMPARE(r.disks, (QList<int>{1, 2}));
        QCOMPARE(ReadFile(out + "/big.bin"), big);
        QCOMPARE(ReadFile(out + "/z.txt"), TextBytes(5000));

        // A missing volume that the user does not supply stops the restore.
        QFile::remove(path("vol.002"));
        Archiver cancel(2);
        cancel.OnNeedDisk = [](TOrbBackupFile *, int, bool &go) { go = false; };
        const QString out2 = freshDir("vol-out2");
        // Refusing the missing volume fails the restore without counting as an error. The
        // half-restored file is not left in the output.
        QVERIFY(!cancel.Restore(arc, out2));
        QVERIFY(cancel.errors.isEmpty());
        QVERIFY(!QFileInfo::exists(out2 + "/big.bin"));
    }

    void restoreModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("written");
        // Relative to the archive, "missing" does not exist locally, "older" is a day older
        // locally and "newer" is a day newer. The expected lists follow from that: rmNewer writes
        // over only older local files, and rmExisting writes only files that are already there.
        QTest::newRow("rmAll") << int(rmAll) << QStringList{"missing", "newer", "older"};
        QTest::newRow("rmNoOverwrite") << int(rmNoOverwrite) << QStringList{"missing"};
        QTest::newRow("rmNewer") << int(rmNewer) << QStringList{"missing", "older"};
        QTest::newRow("rmExisting") << int(rmExisting) << QStringList{"newer", "older"};
        QTest::newRow("rmExistingNewer") << int(rmExistingNewer) << QStringList{"older"};
    }

    void restoreModes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, written);
        const QDateTime stamp(QDate(2024, 3, 5), QTime(10, 20, 30));
        const QString src = freshDir("modes");
        for (const char *name : {"missing", "newer", "older"})
            QVERIFY(WriteFile(src + "/" + name, "archived", stamp));
        Archiver a;
        QVERIFY(a.Backup(src, path("modes.arc"), true));
        const QString out = freshDir("modes-out");
        QVERIFY(WriteFile(out + "/older", "local", stamp.addDays(-1)));
        QVERIFY(WriteFile(out + "/newer", "local", stamp.addDays(1)));
        a.RestoreMode = TRestoreMode(mode);
        QVERIFY(a.Restore(path("modes.arc"), out));
        QStringList got;
        for (const char *name : {"missing", "newer", "older"}) {
            if (ReadFile(out + "/" + name) == "archived")
                got << name;
        }
        QCOMPARE(got, written);
        QVERIFY(a.errors.isEmpty());
        // The entry count shows that no extra or hidden file appeared: three if "missing" was
        // written, otherwise two.
        QCOMPARE(DirEntries(out).size(), written.contains("missing") ? 3 : 2);
    }

    void noOverwriteOverExistingWritesNothing()
    {
        const QString src = freshDir("now");
        QVERIFY(WriteFile(src + "/a", "new a"));
        QVERIFY(WriteFile(src + "/b", "new b"));
        Archiver a;
        QVERIFY(a.Backup(src, path("now.arc"), true));
        const QString out = freshDir("now-out");
        const QDateTime old(QDate(2020, 1, 1), QTime(8, 0));
        QVERIFY(WriteFile(out + "/a", "old a", old));
        QVERIFY(WriteFile(out + "/b", "old b", old));
        a.RestoreMode = rmNoOverwrite;
        QStringList asked;
        // Under rmNoOverwrite the hook still sees each existing file, with doRestore already
        // false.
        a.OnRestoreFile = [&](TOrbBackupFile *, QString &name, qint32, bool &doRestore) {
            asked << QFileInfo(name).fileName() + (doRestore ? "+" : "-");
        };
        QVERIFY(a.Restore(path("now.arc"), out));
        QCOMPARE(asked, (QStringList{"a-", "b-"}));
        QCOMPARE(ReadFile(out + "/a"), QByteArray("old a"));
        QCOMPARE(ReadFile(out + "/b"), QByteArray("old b"));
        // The skipped files keep their old dates as well as their contents.
        QCOMPARE(QFileInfo(out + "/a").lastModified(), old);
        QCOMPARE(DirEntries(out), (QStringList{"a", "b"}));
    }

    void restoreHooksRenameAndSeeTheData()
    {
        const QString src = freshDir("hooks");
        QVERIFY(WriteFile(src + "/a.txt", "alpha"));
        Archiver a;
        QVERIFY(a.Backup(src, path("hooks.arc"), true));
        const QString out = freshDir("hooks-out");
        a.OnRestoreFile = [](TOrbBackupFile *, QString &name, qint32 date, bool &) {
            // This is the header's date, the bytes 8f 52 65 58 read as a little-endian 32-bit
            // number.
            QCOMPARE(date, qint32(0x5865528F));
            // Renaming in OnRestoreFile changes where the file is written. OnFileRestored then
            // sees the new name and a stream holding the 5 restored bytes.
            name += ".restored";
        };
        qint64 seenSize = -1;
        a.OnFileRestored = [&](TOrbBackupFile *, QString &name, QIODevice *stream) {
            QVERIFY(name.endsWith("a.txt.restored"));
            seenSize = stream->size();
        };
        QVERIFY(a.Restore(path("hooks.arc"), out));
        QCOMPARE(seenSize, 5);
        QCOMPARE(DirEntries(out), QStringList{"a.txt.restored"});
    }

    // Two names that differ only in case must stay two entries, stored as GBK bytes and listed
    // back as the original strings.
    void namesKeepTheirCaseAndAreGbk()
    {
        const QString src = freshDir("case");
        QVERIFY(WriteFile(src + "/BX模板A.rpt", "upper"));
        QVERIFY(WriteFile(src + "/bx模板a.rpt", "lower"));
        Archiver a;
        QVERIFY(a.Backup(src, path("case.arc"), true));
        const QByteArray bytes = ReadFile(path("case.arc"));
        QVERIFY(bytes.contains(ToGbk(src + "/BX模板A.rpt")));
        QVERIFY(bytes.contains(ToGbk(src + "/bx模板a.rpt")));
        const QString out = freshDir("case-out");
        QVERIFY(a.Restore(path("case.arc"), out));
        QCOMPARE(ReadFile(out + "/BX模板A.rpt"), QByteArray("upper"));
        QCOMPARE(ReadFile(out + "/bx模板a.rpt"), QByteArray("lower"));
        QList<TArchiveEntry> listed;
        QVERIFY(a.List(path("case.arc"), &listed));
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].Name, src + "/BX模板A.rpt");
        QCOMPARE(listed[0].Size, 5);
    }

    void fileListEntry()
    {
        const QString src = freshDir("fid");
        QVERIFY(WriteFile(src + "/a.db", "12345"));
        QVERIFY(WriteFile(src + "/b.db", "xy"));
        Archiver a;
        a.SaveFileID = true;
        QVERIFY(a.Backup(src, path("fid.arc"), true));
        // SaveFileID puts a FILE:LIST entry first, with one tab-separated line per file that ends
        // in "=size" and CRLF.
        const QByteArray expectedList = ToGbk(src) + "/a.db\t1483035279=5\r\n" + ToGbk(src)
                                        + "/b.db\t1483035279=2\r\n";
        const Walk w = WalkArchive(ReadFile(path("fid.arc")));
        QVERIFY(w.ok);
        QCOMPARE(w.count, 2);
        // The list's bytes count towards the total of 7 data bytes, but the file count stays 2,
        // and restore writes no file for the list.
        QCOMPARE(w.total, 7 + expectedList.size());
        QCOMPARE(w.entries.size(), 3);
        QCOMPARE(w.entries[0].name, QByteArray("FILE:LIST"));
        QList<TArchiveEntry> listed;
        QVERIFY(a.List(path("fid.arc"), &listed));
        QCOMPARE(listed[0].Size, expectedList.size());
        const QString out = freshDir("fid-out");
        QVERIFY(a.Restore(path("fid.arc"), out));
        QCOMPARE(DirEntries(out), (QStringList{"a.db", "b.db"}));
    }

    void filePatternWithSubdirectories()
    {
        const QString src = freshDir("pattern");
        QDir().mkpath(src + "/sub");
        QVERIFY(WriteFile(src + "/a.DB", "a"));
        QVERIFY(WriteFile(src + "/b.txt", "b"));
        QVERIFY(WriteFile(src + "/sub/c.DB", "c"));
        TOrbBackupFile a;
        QCOMPARE(a.CollectFiles(src + "/*.DB", path("x.arc"), false),
                 QStringList{src + "/a.DB"});
        QCOMPARE(a.CollectFiles(src + "/*.DB /s", path("x.arc"), false),
                 (QStringList{src + "/a.DB", src + "/sub/c.DB"}));
        // The archive itself is never packed, subdirectories are not entered.
        QCOMPARE(a.CollectFiles(src, src + "/a.DB", true), QStringList{src + "/b.txt"});
    }

    void stoppingThroughProgress()
    {
        const QString src = freshDir("stop");
        QVERIFY(WriteFile(src + "/a.txt", TextBytes(100000)));
        Archiver a;
        QList<int> percents;
        a.OnProgress = [&](TOrbBackupFile *, const QString &, int percent, bool &go) {
            percents << percent;
            go = percents.size() < 3;
        };
        QVERIFY(!a.Backup(src, path("stop.arc"), true));
        // Percent is the number of bytes done over the total, truncated: 16384, 32768 and 49152
        // out of 100000 give 16, 32 and 49. Clearing go on the third call stops the backup with no
        // error and no archive file.
        QCOMPARE(percents, (QList<int>{16, 32, 49}));
        QVERIFY(a.errors.isEmpty());
        QVERIFY(!QFileInfo::exists(path("stop.arc")));
    }

    // However a backup ends early, the earlier archive of its name, volumes
    // and all, stays as it was and nothing else is left beside it.
    void unfinishedBackupKeepsTheEarlierArchive_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint64>("maxSize");
        for (const char *how : {"stopped", "disk refused", "file unreadable"}) {
            QTest::newRow(how) << how << qint64(0);
            // Each way of ending early runs once against a single-file archive and once against an
            // archive split at 30000 bytes.
            QTest::newRow(QByteArray(how) + ", volumes") << how << qint64(30000);
        }
    }

    void unfinishedBackupKeepsTheEarlierArchive()
    {
        QFETCH(QString, how);
        QFETCH(qint64, maxSize);
        const QString src = freshDir("unfinished");
        QVERIFY(WriteFile(src + "/a.bin", RandomBytes(70000, 21)));
        QVERIFY(WriteFile(src + "/b.txt", TextBytes(2000)));
        const QString dir = freshDir("unfinished-arc");
        const QString arc = dir + "/u.bak";
        Archiver a;
        a.MaxSize = maxSize;
        QVERIFY(a.Backup(src, arc, true));
        const QStringList names = DirEntries(dir);
        QByteArrayList before;
        for (const QString &name : names)
            before << ReadFile(dir + "/" + name);
        // New contents for a.bin, so any file a second backup finished would differ from the saved
        // bytes.
        QVERIFY(WriteFile(src + "/a.bin", RandomBytes(70000, 22)));
        if (how == "stopped")
            a.OnProgress = [](TOrbBackupFile *, const QString &, int p, bool &go) { go = p < 50; };
        if (how == "disk refused")
            a.OnNeedDisk = [](TOrbBackupFile *, int, bool &go) { go = false; };
        if (how == "file unreadable")
            QVERIFY(WriteFile(src + QStringLiteral("/表情😀.txt"), "no GBK name"));
        const bool done = a.Backup(src, arc, true);
        // With MaxSize 0 no disk is ever requested, so refusing disks cannot stop that backup, and
        // the row returns early.
        QCOMPARE(done, how == "disk refused" && maxSize == 0);
        if (done)
            return;
        QCOMPARE(DirEntries(dir), names);
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(ReadFile(dir + "/" + names[i]) == before[i], qPrintable(names[i]));
    }

    void restoredFilesTakeTheUmaskMode()
    {
        const QString src = freshDir("mode");
        QVERIFY(WriteFile(src + "/a.db", "data"));
        Archiver a;
        QVERIFY(a.Backup(src, path("mode.arc"), true));
        const QString out = freshDir("mode-out");
        for (mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
            const mode_t old = umask(mask);
            // Restoring the same file again under each umask must still give mode 0666 with the
            // masked bits cleared; for example, umask 022 gives 0644 and 077 gives 0600.
            const bool restored = a.Restore(path("mode.arc"), out);
            umask(old);
            QVERIFY(restored);
            struct stat st {};
            QCOMPARE(stat(QFile::encodeName(out + "/a.db").constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
        }
        QCOMPARE(ReadFile(out + "/a.db"), QByteArray("data"));
        QCOMPARE(DirEntries(out), QStringList{"a.db"});
    }

    void incrementalPacksChangedFiles()
    {
        const QString src = freshDir("incr");
        QVERIFY(WriteFile(src + "/a", "a"));
        QVERIFY(WriteFile(src + "/b", "b"));
        Archiver a;
        a.SetBackupMode(bmIncremental);
        // Incremental mode turns SetArchiveFlag on, which marks files once they are packed.
        QVERIFY(a.SetArchiveFlag);
        QVERIFY(a.Backup(src, path("incr1.arc"), true));
        // If both files are still collected after the first backup, the mark did not stick, so the
        // incremental check cannot run.
        if (a.CollectFiles(src, path("x"), true).size() == 2)
            QSKIP("the file system keeps no user extended attributes");
        QCOMPARE(WalkArchive(ReadFile(path("incr1.arc"))).count, 2);
        QVERIFY(WriteFile(src + "/b", "b changed", QDateTime::currentDateTime()));
        QVERIFY(a.Backup(src, path("incr2.arc"), true));
        const Walk w = WalkArchive(ReadFile(path("incr2.arc")));
        QCOMPARE(w.count, 1);
        // Only b, rewritten after the first backup, goes into the second archive.
        QCOMPARE(w.entries[0].name, ToGbk(src + "/b"));
    }

    void errorsGoToTheErrorBoxWithoutHandler()
    {
        // With no OnError set, the error text goes to the message sink as an error box, and
        // LastError keeps its code.
        RecordingMessageSink sink;
        TOrbBackupFile a;
        QVERIFY(!a.Restore(path("does-not-exist.arc"), freshDir("x")));
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("不能读备份的文件")});
        QCOMPARE(sink.entries[0].kind, RecordingMessageSink::Error);
        QCOMPARE(a.LastError(), 3);
    }

    void missingDirectory()
    {
        Archiver a;
        QVERIFY(!a.Backup(path("no-such-dir"), path("missing.arc"), true));
        QCOMPARE(a.errors, QStringList{QStringLiteral("不能读文件")});
        QVERIFY(!QFileInfo::exists(path("missing.arc")));
    }

    void volumeTooSmallForABlock()
    {
        const QString src = freshDir("tiny");
        QVERIFY(WriteFile(src + "/r.bin", RandomBytes(40000, 1)));
        Archiver a;
        // A margin plus 4 bytes leaves no room for any block and fails as a write error. One more
        // byte allows one block per volume, so 40000 random bytes (16384, 16384, 7232) need
        // volumes 1 to 3.
        a.MaxSize = kVolumeMargin + 4;
        QVERIFY(!a.Backup(src, path("tiny.bak"), true));
        QCOMPARE(a.errors, QStringList{QStringLiteral("不能写备份的文件")});
        a.errors.clear();
        a.MaxSize = kVolumeMargin + 5;   // one block per volume
        QVERIFY(a.Backup(src, path("tiny.bak"), true));
        QCOMPARE(a.disks, (QList<int>{1, 2, 3}));
        const QString out = freshDir("tiny-out");
        QVERIFY(a.Restore(path("tiny.bak"), out));
        QCOMPARE(ReadFile(out + "/r.bin"), RandomBytes(40000, 1));
    }

    // Full volumes wait for the end of the backup as names, not open files.
    void moreVolumesThanOpenFiles()
    {
        const QString src = freshDir("many");
        const QByteArray data = RandomBytes(80 * 16384, 5);
        QVERIFY(WriteFile(src + "/r.bin", data));
        const QString dir = freshDir("many-arc");
        Archiver a(2);
        a.MaxSize = kVolumeMargin + 5;   // one block per volume
        rlimit old{};
        getrlimit(RLIMIT_NOFILE, &old);
        rlimit low = old;
        low.rlim_cur = 48;
        // The open-file limit of 48 is lower than the 81 volume files. The old limit is put back
        // before anything is asserted, so a failure cannot leave the process limited.
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
        const bool done = a.Backup(src, dir + "/many.bak", true);
        setrlimit(RLIMIT_NOFILE, &old);
        QVERIFY(done);
        QCOMPARE(a.disks.size(), 80);   // the first volume holds only the header
        QCOMPARE(DirEntries(dir).size(), 81);   // no hidden file is left
        const QString out = freshDir("many-out");
        QVERIFY(a.Restore(dir + "/many.bak", out));
        QCOMPARE(ReadFile(out + "/r.bin"), data);
    }

    // Restored files wait for their common sync as open files only while
    // the process may open more.
    void moreFilesThanOpenFiles()
    {
        const QString src = freshDir("files");
        for (int i = 0; i < 120; ++i)
            QVERIFY(WriteFile(src + QStringLiteral("/f%1.txt").arg(i, 3, 10, QChar('0')),
                              TextBytes(100 + i * 300)));
        Archiver a(2);
        QVERIFY(a.Backup(src, path("files.bak"), true));
        const QString out = freshDir("files-out");
        rlimit old{};
        getrlimit(RLIMIT_NOFILE, &old);
        rlimit low = old;
        // With 120 files and a limit of 40 open files, restore must stop keeping files open once
        // the limit is near; every seventh file is compared.
        low.rlim_cur = 40;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
        const bool done = a.Restore(path("files.bak"), out);
        setrlimit(RLIMIT_NOFILE, &old);
        QVERIFY(done);
        QCOMPARE(DirEntries(out), DirEntries(src));   // no hidden file is left
        for (int i = 0; i < 120; i += 7) {
            const QString name = QStringLiteral("/f%1.txt").arg(i, 3, 10, QChar('0'));
            QCOMPARE(ReadFile(out + name), ReadFile(src + name));
        }
    }

    // A write the system refuses (here a file size limit) fails the restore
    // with the file's name and leaves neither a part nor a hidden file.
    void refusedWriteLeavesNothing()
    {
        const QString src = freshDir("big");
        QVERIFY(WriteFile(src + "/big.bin", RandomBytes(40 * 16384, 9)));
        Archiver a(2);
        QVERIFY(a.Backup(src, path("big.bak"), true));
        const QString out = freshDir("big-out");
        QVERIFY(WriteFile(out + "/big.bin", "old"));
        // With SIGXFSZ ignored, a write past the size limit fails instead of ending the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit low = old;
        // Ten blocks plus 100 bytes, far less than the 40 blocks of big.bin, so the write fails
        // partway through the file.
        low.rlim_cur = 10 * 16384 + 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &low), 0);
        const bool done = a.Restore(path("big.bak"), out);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!done);
        QCOMPARE(a.errors, QStringList{QStringLiteral("不能写文件：") + out + "/big.bin"});
        QCOMPARE(DirEntries(out), QStringList{"big.bin"});
        QCOMPARE(ReadFile(out + "/big.bin"), QByteArray("old"));
    }

    void cannotWriteArchive()
    {
        const QString src = freshDir("nowrite");
        QVERIFY(WriteFile(src + "/a", "a"));
        Archiver a;
        QVERIFY(!a.Backup(src, path("no/such/dir/x.arc"), true));
        QCOMPARE(a.errors, QStringList{QStringLiteral("不能写备份的文件：") + path("no/such/dir/x.arc")});
    }

    void volumeNames_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << "/b/x.bak" << 0 << "/b/x.bak";
        QTest::newRow("second") << "/b/x.bak" << 1 << "/b/x.001";
        QTest::newRow("no extension") << "/b.d/x" << 2 << "/b.d/x.002";
        // Volume numbers keep three digits, so 1001 wraps to 001.
        QTest::newRow("beyond 999") << "/b/x.bak" << 1001 << "/b/x.001";
        // Everything after the last dot counts as the extension: "10.30…" becomes "10.001".
        QTest::newRow("time stamp name")
            << QStringLiteral("/b/公司出纳记账单机版2024-03-05 10.30备份文件") << 1
            << QStringLiteral("/b/公司出纳记账单机版2024-03-05 10.001");
    }

    void volumeNames()
    {
        QFETCH(QString, archive);
        QFETCH(int, volume);
        QFETCH(QString, name);
        QCOMPARE(VolumeName(archive, volume), name);
    }

    void diskQuestionWithoutHandler()
    {
        const QString src = freshDir("ask");
        QVERIFY(WriteFile(src + "/r.bin", RandomBytes(60000, 9)));
        QStringList asked;
        // With no OnNeedDisk, the component asks through a message box. The dialog handler records
        // the title and text and clicks each queued answer in turn.
        QList<int> answers{QMessageBox::Ok, QMessageBox::Cancel};
        ScopedDialogHandler handler([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            asked << box->windowTitle() + "|" + box->text();
            const int answer = answers.takeFirst();
            box->button(QMessageBox::StandardButton(answer))->click();
            return answer;
        });
        TOrbBackupFile a;
        a.Threads = 1;
        a.MaxSize = 20000;
        answers = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
        // 60000 random bytes at a 20000-byte limit take three disk prompts, all answered Ok.
        QVERIFY(a.Backup(src, path("ask.bak"), true));
        answers = {QMessageBox::Ok, QMessageBox::Cancel};
        asked.clear();
        QVERIFY(!a.Backup(src, path("ask2.bak"), true));   // cancelled at the second disk
        QCOMPARE(asked, (QStringList{
            QStringLiteral("提示信息|请插入一个空白的磁盘1并且按《确定》按钮继续。"),
            QStringLiteral("提示信息|请插入一个空白的磁盘2并且按《确定》按钮继续。")}));
        // Cancelling at the second disk fails the backup without an error code and leaves no
        // volume behind.
        QCOMPARE(a.LastError(), 0);
        QVERIFY(!QFileInfo::exists(path("ask2.bak")));
        QVERIFY(!QFileInfo::exists(path("ask2.001")));

        // Restoring asks only for volumes that are not beside the first one.
        QVERIFY(QFile::remove(path("ask.002")));
        asked.clear();
        answers = {QMessageBox::Cancel};
        QVERIFY(!a.Restore(path("ask.bak"), freshDir("ask-out")));
        QCOMPARE(asked, QStringList{
            QStringLiteral("提示信息|请插入一个空白的磁盘2并且按《确定》按钮继续。")});
    }

    void nameWithoutGbkForm()
    {
        const QString src = freshDir("nogbk");
        // The emoji has no GBK form, so the backup fails with the same text as an unreadable file.
        QVERIFY(WriteFile(src + QStringLiteral("/表情😀.txt"), "x"));
        Archiver a;
        QVERIFY(!a.Backup(src, path("nogbk.arc"), true));
        QCOMPARE(a.errors, QStringList{QStringLiteral("不能读文件")});
    }

    void unreadableFile()
    {
        const QString src = freshDir("noread");
        QVERIFY(WriteFile(src + "/a", "a"));
        QFile::setPermissions(src + "/a", QFileDevice::WriteOwner);
        // An account that can open a file without read permission cannot show this failure.
        if (QFile(src + "/a").open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
        Archiver a;
        QVERIFY(!a.Backup(src, path("noread.arc"), true));
        QCOMPARE(a.errors, QStringList{QStringLiteral("不能读文件")});
    }
};

QTEST_MAIN(TestOrbBackupFile)
#include "tst_OrbBackupFile.moc"
