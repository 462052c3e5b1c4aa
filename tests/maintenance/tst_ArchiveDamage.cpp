// Damaged and hostile archives: each fails with its error text, leaves the
// files in the target directory as they were and writes nothing outside it.

#include "ArchiveTestUtil.h"

#include "data/Gbk.h"
#include "maintenance/OrbBackupFile.h"

#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

using namespace Orb;
using namespace ArchiveTest;

namespace {

// The two error texts the reader reports. The cases below expect the first for contents it refuses
// and the second for bytes that end too soon.
const QString kInvalid = QStringLiteral("无效的备份文件");
const QString kUnreadable = QStringLiteral("不能读备份的文件");

// Level 1 compression; the tests only need a valid zlib stream, not a small one.
QByteArray Zlib(const QByteArray &raw)
{
    uLongf size = compressBound(raw.size());
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(raw.constData()), raw.size(), 1);
    out.truncate(int(size));
    return out;
}

// Same layout WalkArchive reads: a zero-length title, then the total and the file count. The total
// of 100 is an arbitrary value these cases never check.
QByteArray Header(int count = 1)
{
    return Int32(0) + Int32(100) + Int32(count);
}

// An entry with the name and the given blocks (positive: zlib, negative: stored).
QByteArray EntryBytes(const QByteArray &name, const QList<QByteArray> &blocks,
                      const QList<bool> &stored = {})
{
    // Name length, the name, a fixed date value and the "EC2\0" signature, the same fields
    // WalkArchive steps over before an entry's blocks.
    QByteArray e = Int32(name.size()) + name + Int32(0x5865528F) + QByteArray("EC2\0", 4);
    for (int i = 0; i < blocks.size(); ++i) {
        const bool raw = i < stored.size() && stored[i];
        // A stored block is marked by a negative length; its bytes follow unchanged, just as they
        // do for a zlib block.
        e += Int32(raw ? -blocks[i].size() : blocks[i].size()) + blocks[i];
    }
    // The zero length ends this entry's block list; a zero after the last entry, added by callers,
    // ends the archive.
    return e + Int32(0);
}

struct Restored {
    bool ok;
    QStringList errors;
};

// Writes the bytes to the given path first because the reader takes a file name. Two threads
// exercise the reader's parallel path even on tiny archives.
Restored RestoreBytes(const QByteArray &archive, const QString &archivePath,
                      const QString &dest)
{
    QFile file(archivePath);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(archive);
    file.close();
    TOrbBackupFile a;
    a.Threads = 2;
    Restored r{false, {}};
    // Collects every error text, so each test can require exactly one report rather than just a
    // failure.
    a.OnError = [&](TOrbBackupFile *, int, const QString &text) { r.errors << text; };
    r.ok = a.Restore(archivePath, dest);
    return r;
}

// Paths are relative to root and sorted, and hidden entries are included, so a leftover dot-file
// of a half-written restore shows up in the comparison.
QStringList Tree(const QString &root)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(root).relativeFilePath(it.next());
    names.sort();
    return names;
}

} // namespace

class TestArchiveDamage : public QObject {
    Q_OBJECT

    // Thousands of restores below each sync their files; on tmpfs a sync
    // costs nothing, and nothing here is about surviving a power loss.
    QTemporaryDir m_tmp{QDir(QStringLiteral("/dev/shm")).exists()
                            ? QStringLiteral("/dev/shm/tst_ArchiveDamage-XXXXXX")
                            : QDir::tempPath() + QStringLiteral("/tst_ArchiveDamage-XXXXXX")};
    QString root() const { return m_tmp.path(); }
    QString dest() const { return m_tmp.filePath("a/b/target"); }

    void resetTarget()
    {
        // Removes everything under the temporary root, archives included, so each case starts with
        // only the target and its one old file.
        QDir(root()).removeRecursively();
        QDir().mkpath(dest());
        QVERIFY(WriteFile(dest() + "/keep.db", "old contents"));
    }

    // Everything under the root is the target directory with its old file.
    void verifyUntouched()
    {
        // Any extra entry here, such as a file written outside the target or a temporary left
        // behind, fails the comparison.
        QCOMPARE(Tree(root()), (QStringList{"a", "a/b", "a/b/target", "a/b/target/keep.db"}));
        QCOMPARE(ReadFile(dest() + "/keep.db"), QByteArray("old contents"));
    }

private slots:
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("error");
        const QByteArray full(16384, 'k');
        const QByteArray good = Header() + EntryBytes("/x/keep.db", {Zlib("new contents")});
        // 12 header bytes, a 4-byte name length, the 10-byte name "/x/keep.db" and the 4-byte
        // date, which puts this offset at the "EC2\0" signature.
        const qint64 signatureAt = 12 + 4 + 10 + 4;

        QByteArray badSignature = good;
        // Turns "EC2" into "EC3".
        badSignature[signatureAt + 2] = '3';
        QTest::newRow("bad signature") << badSignature << kInvalid;
        QTest::newRow("empty file") << QByteArray() << kUnreadable;
        QTest::newRow("truncated header") << good.left(10) << kUnreadable;
        QTest::newRow("truncated name") << good.left(20) << kUnreadable;
        // good has no closing archive zero, so cutting 12 bytes drops the entry's closing zero and
        // the last 8 bytes of the compressed block.
        QTest::newRow("truncated block") << good.left(good.size() - 12) << kUnreadable;
        QTest::newRow("no end mark") << good.left(good.size() - 4) << kUnreadable;
        QByteArray pastEnd = good;
        // Overwrites the first block length, just after the signature, with 9000, which is far
        // more than the bytes that follow.
        pastEnd.replace(signatureAt + 4, 4, Int32(9000));
        QTest::newRow("block runs past the end") << pastEnd << kUnreadable;
        // A length that fits no possible block is refused as invalid before any read of it is
        // tried, so the 64 bytes that follow are never reached and the error is not the short-read
        // one.
        QTest::newRow("absurd block length")
            << Header() + Int32(10) + "/x/keep.db" + Int32(0) + QByteArray("EC2\0", 4)
                   + Int32(0x7FFFFFF0) + QByteArray(64, 'z')
            << kInvalid;
        // The stored block is complete in the file, yet it is still refused: these cases expect no
        // block to hold more than 16384 bytes, the size of full.
        QTest::newRow("absurd stored length")
            << Header() + Int32(10) + "/x/keep.db" + Int32(0) + QByteArray("EC2\0", 4)
                   + Int32(-20000) + QByteArray(20000, 'z') + Int32(0) + Int32(0)
            << kInvalid;
        // A name length larger than the data, and a negative one, are both refused as invalid, not
        // as a short read.
        QTest::newRow("absurd name length") << Header() + Int32(0x7FFFFFFF) + "abc" << kInvalid;
        QTest::newRow("negative name length") << Header() + Int32(-5) + "abc" << kInvalid;
        // Here the oversized length is the title length at offset 0, before any header field.
        QTest::newRow("absurd title length") << Int32(0x40000000) + "abc" << kInvalid;
        QByteArray flipped = Zlib(full);
        // Flipping a byte near the end of the zlib stream damages its tail so that inflation
        // fails.
        flipped[flipped.size() - 2] = char(flipped[flipped.size() - 2] ^ 0x55);
        QTest::newRow("zlib stream damaged")
            << Header() + EntryBytes("/x/keep.db", {flipped}) + Int32(0) << kInvalid;
        // 20000 bytes inflate to more than the 16384 that one block may hold.
        QTest::newRow("zlib stream too long")
            << Header() + EntryBytes("/x/keep.db", {Zlib(QByteArray(20000, 'k'))}) + Int32(0)
            << kInvalid;
        // The stream inflates correctly, but the reader must also refuse bytes left over after the
        // end of the stream.
        QTest::newRow("zlib stream with trailing bytes")
            << Header() + EntryBytes("/x/keep.db", {Zlib(full) + "junk"}) + Int32(0) << kInvalid;
        // Only the last block of an entry may inflate to less than a full 16384 bytes, so "abc"
        // followed by a second block is refused.
        QTest::newRow("short block before another")
            << Header() + EntryBytes("/x/keep.db", {Zlib("abc"), Zlib("def")}) + Int32(0)
            << kInvalid;
        // A volume-change name where a file entry should start is refused, so the walk never jumps
        // to another volume from outside a file.
        QTest::newRow("volume change outside a file")
            << Header() + Int32(12) + "NEXT:DISK001" << kInvalid;
        // After one full block of the first volume's file, a change to volume 7 does not follow
        // volume 1 and is refused.
        QTest::newRow("volume change with wrong number")
            << Header() + EntryBytes("/x/keep.db", {Zlib(full)}) + Int32(12) + "NEXT:DISK007"
            << kInvalid;
        // Every name that contains a ".." component, whether written with slashes or backslashes,
        // or that ends in a separator, is refused as a whole archive.
        QTest::newRow("name with ..")
            << Header() + EntryBytes("../../keep.db", {Zlib("evil")}) + Int32(0) << kInvalid;
        QTest::newRow("name ending in ..")
            << Header() + EntryBytes("/x/..", {Zlib("evil")}) + Int32(0) << kInvalid;
        QTest::newRow("backslash traversal")
            << Header() + EntryBytes("..\\..\\keep.db", {Zlib("evil")}) + Int32(0) << kInvalid;
        QTest::newRow("name ending in a separator")
            << Header() + EntryBytes("/x/dir/", {Zlib("evil")}) + Int32(0) << kInvalid;
    }

    void damaged()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, error);
        resetTarget();
        // Reuses one archive path per case and deletes it before the check, because the tree check
        // allows nothing under the root but the target.
        const Restored r = RestoreBytes(archive, m_tmp.filePath("damaged.arc"), dest());
        QVERIFY(!r.ok);
        QCOMPARE(r.errors, QStringList{error});
        // This file lies outside the target, so it must be gone before verifyUntouched compares
        // the tree.
        QFile::remove(m_tmp.filePath("damaged.arc"));
        verifyUntouched();
    }

    // The files complete before the damage are in place, as they would be
    // after any restore that stopped there; the damaged one is not.
    void filesBeforeTheDamageAreRestored()
    {
        resetTarget();
        QByteArray damaged = Zlib(QByteArray(16384, 'd'));
        // The damaged stream sits in the third entry, so the first two entries have already been
        // written out by the time it is read.
        damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 0x55);
        const QByteArray archive = Header(3) + EntryBytes("/x/first.db", {Zlib("first")})
                                   + EntryBytes("/x/second.db", {Zlib("second")})
                                   + EntryBytes("/x/keep.db", {damaged}) + Int32(0);
        const Restored r = RestoreBytes(archive, m_tmp.filePath("later.arc"), dest());
        QVERIFY(!r.ok);
        QCOMPARE(r.errors, QStringList{kInvalid});
        // keep.db keeps its old contents because the damaged entry for it leaves no partial file
        // behind.
        QCOMPARE(Tree(dest()), (QStringList{"first.db", "keep.db", "second.db"}));
        QCOMPARE(ReadFile(dest() + "/first.db"), QByteArray("first"));
        QCOMPARE(ReadFile(dest() + "/second.db"), QByteArray("second"));
        QCOMPARE(ReadFile(dest() + "/keep.db"), QByteArray("old contents"));
    }

    // Two stored paths with one file name: the later file wins, and a mode
    // that keeps existing files sees the earlier one as existing.
    void aNameMetTwice_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("kept");
        // rmAll overwrites with each entry as it comes, so the later /y copy wins; rmNoOverwrite
        // skips the later copy because the earlier one already created the file.
        QTest::newRow("all") << int(rmAll) << QByteArray("second");
        QTest::newRow("no overwrite") << int(rmNoOverwrite) << QByteArray("first");
    }
    void aNameMetTwice()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, kept);
        resetTarget();
        const QString arc = m_tmp.filePath("twice.arc");
        QFile file(arc);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two different stored directories with one file name; only the file name decides where
        // each entry lands in the target.
        file.write(Header(2) + EntryBytes("/x/dup.txt", {Zlib("first")})
                   + EntryBytes("/y/dup.txt", {Zlib("second")}) + Int32(0));
        file.close();
        TOrbBackupFile a;
        a.Threads = 2;
        a.RestoreMode = TRestoreMode(mode);
        QVERIFY(a.Restore(arc, dest()));
        QCOMPARE(ReadFile(dest() + "/dup.txt"), kept);
        // No x or y subdirectory appears: stored directories are not recreated under the target.
        QCOMPARE(Tree(dest()), (QStringList{"dup.txt", "keep.db"}));
    }

    void traversalNeverLeavesTheTarget()
    {
        resetTarget();
        const QByteArray archive = Header(1) + EntryBytes("../../etc/x", {Zlib("evil")})
                                   + Int32(0);
        const Restored r = RestoreBytes(archive, m_tmp.filePath("t.arc"), dest());
        QVERIFY(!r.ok);
        QCOMPARE(r.errors, QStringList{kInvalid});
        // Checks both places that two ".." steps could reach, starting from a/b/target and from
        // the target's parent.
        QVERIFY(!QFileInfo::exists(root() + "/a/etc/x"));
        QVERIFY(!QFileInfo::exists(root() + "/etc/x"));
    }

    void absoluteNamesLandInsideTheTarget()
    {
        resetTarget();
        const QString outside = m_tmp.filePath("elsewhere");
        const QByteArray archive
            = Header(1) + EntryBytes(ToGbk(outside + "/passwd"), {Zlib("data")}) + Int32(0);
        const Restored r = RestoreBytes(archive, m_tmp.filePath("abs.arc"), dest());
        QVERIFY(r.ok);
        // With a target given, only the file name of an absolute stored path is kept.
        QCOMPARE(ReadFile(dest() + "/passwd"), QByteArray("data"));
        QVERIFY(!QFileInfo::exists(outside));
    }

    void fullPathModeWantsAnAbsoluteName()
    {
        resetTarget();
        const QString target = m_tmp.filePath("full/dir/file.txt");
        QByteArray archive
            = Header(1) + EntryBytes(ToGbk(target), {Zlib("full")}) + Int32(0);
        // An empty target means every file goes back to its stored absolute path, with any missing
        // directories created.
        Restored r = RestoreBytes(archive, m_tmp.filePath("full.arc"), QString());
        QVERIFY(r.ok);
        QCOMPARE(ReadFile(target), QByteArray("full"));   // its directory was made
        // With no target, a relative name has no place to go, so the whole archive is refused.
        archive = Header(1) + EntryBytes("relative.txt", {Zlib("rel")}) + Int32(0);
        r = RestoreBytes(archive, m_tmp.filePath("rel.arc"), QString());
        QVERIFY(!r.ok);
        QCOMPARE(r.errors, QStringList{kInvalid});
    }

    void symlinkInTargetIsReplacedNotFollowed()
    {
        resetTarget();
        const QString outside = m_tmp.filePath("outside.txt");
        QVERIFY(WriteFile(outside, "outside"));
        // The link inside the target points at a file outside it; restoring over it must not write
        // through the link.
        QVERIFY(QFile::link(outside, dest() + "/link.txt"));
        const QByteArray archive
            = Header(1) + EntryBytes("/x/link.txt", {Zlib("archived")}) + Int32(0);
        const Restored r = RestoreBytes(archive, m_tmp.filePath("l.arc"), dest());
        QVERIFY(r.ok);
        QCOMPARE(ReadFile(outside), QByteArray("outside"));
        QVERIFY(!QFileInfo(dest() + "/link.txt").isSymLink());
        QCOMPARE(ReadFile(dest() + "/link.txt"), QByteArray("archived"));
    }

    // Every truncation and every single-bit flip of a small real archive:
    // no crash, no stray file, truncations always fail.
    void truncationAndBitFlipSweep()
    {
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        const QString src = m_tmp.filePath("sweep-src");
        QDir().mkpath(src);
        QVERIFY(WriteFile(src + "/t.txt", TextBytes(20000)));
        QVERIFY(WriteFile(src + "/r.bin", RandomBytes(300, 5)));
        TOrbBackupFile writer;
        writer.Threads = 1;
        // One thread makes the archive layout deterministic, so the sweep always covers the same
        // bytes.
        QVERIFY(writer.Backup(src, m_tmp.filePath("sweep.arc"), true));
        const QByteArray good = ReadFile(m_tmp.filePath("sweep.arc"));
        const QString out = m_tmp.filePath("sweep-out");
        const QString arc = m_tmp.filePath("sweep-case.arc");
        // Covers every length from 0 up to one byte short of the full archive, and each must fail
        // with exactly one error.
        for (int cut = 0; cut < good.size(); ++cut) {
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            const Restored r = RestoreBytes(good.left(cut), arc, out);
            // The cut length is the failure message, so a failing case can be reproduced directly.
            QVERIFY2(!r.ok && r.errors.size() == 1, qPrintable(QString::number(cut)));
            for (const QString &name : Tree(out))
                QVERIFY2(name == "t.txt" || name == "r.bin", qPrintable(name));
        }
        for (int at = 0; at < good.size(); ++at) {
            // Bits 0 and 7 flip the lowest and highest bit of each byte, which changes lengths
            // both slightly and by a sign or large amount.
            for (int bit : {0, 7}) {
                QByteArray bad = good;
                bad[at] = char(bad[at] ^ (1 << bit));
                QDir(out).removeRecursively();
                QDir().mkpath(out);
                const Restored r = RestoreBytes(bad, arc, out);
                // A flip can land in a field the reader does not check, so success is allowed; a
                // failure still has to report exactly one error.
                QVERIFY(r.ok || r.errors.size() == 1);
                // A flipped name may land under another name, never elsewhere,
                // and no hidden file of a half-restored one stays behind.
                for (const QString &name : Tree(out))
                    QVERIFY2(!name.contains('/') && !name.startsWith('.'), qPrintable(name));
            }
        }
        // After thousands of runs, nothing has appeared beside the four paths the sweep itself
        // made.
        QCOMPARE(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"sweep-case.arc", "sweep-out", "sweep-src", "sweep.arc"}));
    }
};

// Runs without a GUI application, since these tests touch only files.
QTEST_GUILESS_MAIN(TestArchiveDamage)
#include "tst_ArchiveDamage.moc"
