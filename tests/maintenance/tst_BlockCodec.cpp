// The blocks are plain zlib streams in both directions: archives whose
// blocks zlib wrote (every archive made before libdeflate) restore byte for
// byte, and every block written now inflates with zlib itself.

#include "ArchiveTestUtil.h"

#include "data/Gbk.h"
#include "maintenance/OrbBackupFile.h"

#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

using namespace Orb;
using namespace ArchiveTest;

namespace {

// What the writer did before libdeflate: one zlib call per block into a
// 16384-byte buffer, the raw bytes stored when the stream does not fit.
QByteArray ZlibBlock(const QByteArray &raw, int level, bool *stored)
{
    // Deflate must finish into this fixed 16384-byte buffer in one call. A chunk that zlib cannot
    // shrink, such as a full chunk of random bytes, does not reach Z_STREAM_END and is reported as
    // stored.
    QByteArray out(16384, '\0');
    z_stream zs{};
    deflateInit(&zs, level);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    zs.avail_in = uInt(raw.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    *stored = deflate(&zs, Z_FINISH) != Z_STREAM_END;
    // avail_out counts the unused tail of the buffer, so this keeps only the bytes deflate
    // actually wrote.
    out.truncate(out.size() - int(zs.avail_out));
    deflateEnd(&zs);
    // A stored block carries the raw chunk, not the partial stream, so the reader never sees a
    // truncated zlib stream.
    return *stored ? raw : out;
}

// Text, random bytes (stored blocks) and zeros, with a short last block.
QByteArray Mixed()
{
    // The total is 40000 + 40000 + 30000 + 4 = 110004 bytes. In 16384-byte chunks that is six full
    // chunks and a last one of 11700 bytes. The chunk at 49152..65535 lies wholly in the random
    // part, so at least one chunk is stored.
    return TextBytes(40000) + RandomBytes(40000, 4) + QByteArray(30000, '\0') + "tail";
}

} // namespace

// Both tests write into the one m_tmp, which lives as long as the test object. Each data row
// therefore reuses the same paths.
class TestBlockCodec : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void zlibWrittenArchivesRestore_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("threads");
        // Four levels times two thread counts give eight rows. Level 0 still emits zlib streams,
        // which carry stored-deflate overhead.
        for (int level : {0, 1, 6, 9}) {
            for (int threads : {1, 2}) {
                QTest::addRow("zlib level %d, %d thread(s)", level, threads)
                    << level << threads;
            }
        }
    }

    void zlibWrittenArchivesRestore()
    {
        QFETCH(int, level);
        QFETCH(int, threads);
        const QByteArray data = Mixed();
        // The stored name is a full path, yet the check below expects mixed.bin directly under the
        // output folder.
        const QByteArray name = ToGbk(m_tmp.filePath("src/mixed.bin"));
        // The archive header is built by hand. The offset arithmetic in the other test assumes
        // each Int32 takes four bytes.
        QByteArray archive = Int32(0) + Int32(data.size()) + Int32(1) + Int32(name.size())
                             + name + Int32(0x5865528F) + QByteArray("EC2\0", 4);
        int storedBlocks = 0;
        for (int at = 0; at < data.size(); at += 16384) {
            bool stored = false;
            const QByteArray block = ZlibBlock(data.mid(at, 16384), level, &stored);
            storedBlocks += stored;
            // The sign of the length word marks the block. A negative length means raw bytes
            // follow, a positive length means a zlib stream follows.
            archive += Int32(stored ? -block.size() : block.size()) + block;
        }
        // The archive ends with two zero words after the last block.
        archive += Int32(0) + Int32(0);
        // This guard makes sure each row exercises the stored-block path as well as the zlib path.
        QVERIFY(storedBlocks > 0);
        const QString arc = m_tmp.filePath("zlib.arc");
        QVERIFY(WriteFile(arc, archive));
        const QString out = m_tmp.filePath("zlib-out");
        // The output folder is shared by every data row, so the previous row's restore is removed
        // first.
        QDir(out).removeRecursively();
        TOrbBackupFile reader;
        reader.Threads = threads;
        QStringList errors;
        // Restore returning true is not enough on its own; any reported error also fails the row.
        reader.OnError = [&](TOrbBackupFile *, int, const QString &text) { errors << text; };
        QVERIFY(reader.Restore(arc, out));
        QCOMPARE(errors, QStringList());
        QCOMPARE(ReadFile(out + "/mixed.bin"), data);
    }

    void blocksWrittenNowInflateWithZlib_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("clFastest") << int(clFastest);
        QTest::newRow("clNone") << int(clNone);
        QTest::newRow("clDefault") << int(clDefault);
        QTest::newRow("clMax") << int(clMax);
    }

    void blocksWrittenNowInflateWithZlib()
    {
        QFETCH(int, level);
        const QString src = m_tmp.filePath("src");
        QDir().mkpath(src);
        const QByteArray data = Mixed();
        QVERIFY(WriteFile(src + "/mixed.bin", data));
        TOrbBackupFile writer;
        writer.Threads = 2;
        writer.CompressionLevel = TCompressionLevel(level);
        const QString arc = m_tmp.filePath("now.arc");
        QVERIFY(writer.Backup(src, arc, true));
        const QByteArray archive = ReadFile(arc);
        const Walk walk = WalkArchive(archive);
        QVERIFY(walk.ok);
        QCOMPARE(walk.entries.size(), 1);
        // Walk the blocks again, this time with their bytes.
        qint64 at = 12 + 4 + walk.entries[0].name.size() + 4 + 4;
        QByteArray unpacked;
        int compressed = 0;
        // Each value is one block's length word. A negative value means the bytes were stored raw,
        // so they are copied rather than inflated.
        for (qint32 length : walk.entries[0].segments.value(0)) {
            const QByteArray block = archive.mid(at + 4, qAbs(length));
            at += 4 + qAbs(length);
            compressed += length > 0;
            unpacked += length > 0 ? ZlibInflate(block) : block;
        }
        QCOMPARE(unpacked, data);
        // Even at clNone one block must be a zlib stream. At the other levels at least four blocks
        // must be.
        QVERIFY(compressed >= (level == clNone ? 1 : 4));
    }
};

QTEST_GUILESS_MAIN(TestBlockCodec)
#include "tst_BlockCodec.moc"
