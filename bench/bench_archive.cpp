// Archives, reads back and restores a generated directory of mixed files (a
// real SQLite database with journal rows, random files, text files) and, in
// the same run on the same bytes, gzip -1, pigz -1 -p 2 (when installed) and
// gunzip. Every measure runs once per round, the measures taking turns so
// that a busy machine disturbs them alike; each figure is the median of the
// rounds. Also checks that the parallel archive is identical to the serial
// one and that restores come back byte for byte, and prints what the same
// blocks weighed when zlib level 1 packed them.
//
//   bench_archive [MiB] [work directory] [rounds]   (default 200 MiB under /tmp, 5)
//
// The archive and the restored files are synced before they are renamed into
// place; "gzip -1, synced" adds the same sync to gzip for comparison.

#include "maintenance/BlockCodec.h"
#include "maintenance/OrbBackupFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <vector>
#include <zlib.h>

using namespace Orb;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The database handle lives in the inner scope so that every QSqlDatabase copy is destroyed before
// removeDatabase drops the "bench" connection.
void WriteJournalDatabase(const QString &path, qint64 bytes)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // With the journal off, SQLite writes no rollback journal file next to the database, so
        // the directory holds only the database file.
        q.exec("PRAGMA journal_mode=OFF");
        q.exec("CREATE TABLE ORB_MONEY_INTO_OUT_TABLE (MONEY_ID VARCHAR(16) PRIMARY KEY, "
               "MONEY_DATE DATE, MONEY_TYPE_ID VARCHAR(16), MONEY_ACCOUNT_ID VARCHAR(16), "
               "MONEY_INTO DOUBLE PRECISION, MONEY_OUT DOUBLE PRECISION, "
               "NOTE VARCHAR(120), STATUS VARCHAR(10), CREATE_NAME VARCHAR(10))");
        db.transaction();
        q.prepare("INSERT INTO ORB_MONEY_INTO_OUT_TABLE VALUES (?,?,?,?,?,?,?,?,?)");
        // A fixed seed makes the rows the same on every run.
        QRandomGenerator random(42);
        const QStringList notes{QStringLiteral("支付办公用品费用"), QStringLiteral("收到货款"),
                                QStringLiteral("报销差旅费"), QStringLiteral("银行手续费"),
                                QStringLiteral("提取备用金")};
        // Rows are added until the file reaches the wanted size and the row count is a multiple of
        // 10000, so the last batch is always a full 10000 rows.
        for (qint64 row = 0; QFileInfo(path).size() < bytes || row % 10000 != 0; ++row) {
            // 400 rows share each date.
            const QDate date = QDate(2020, 1, 1).addDays(int(row / 400));
            // Row 401 falls on 2020-01-02 and gets "202001" followed by "0000000401", 16
            // characters, which fits VARCHAR(16).
            q.addBindValue(date.toString("yyyyMM") + QString::number(row).rightJustified(10, '0'));
            q.addBindValue(date.toString(Qt::ISODate));
            // bounded(1, 40) yields 1 to 39, so the types run from "G001001" to "G001039"; the
            // accounts below run from "G001001" to "G001005".
            q.addBindValue(QStringLiteral("G001%1").arg(random.bounded(1, 40), 3, 10, QChar('0')));
            q.addBindValue(QStringLiteral("G001%1").arg(random.bounded(1, 6), 3, 10, QChar('0')));
            // About half the rows have no income; the rest have 0.00 to 999.99. The same holds for
            // the outgoing column on the next line.
            q.addBindValue(random.bounded(2) ? random.bounded(100000) / 100.0 : 0.0);
            q.addBindValue(random.bounded(2) ? random.bounded(100000) / 100.0 : 0.0);
            q.addBindValue(notes[random.bounded(notes.size())] + QString::number(row % 97));
            // A nonzero bounded(3) occurs two times in three, so about two thirds of the rows are
            // 已审核.
            q.addBindValue(random.bounded(3) ? QStringLiteral("已审核") : QStringLiteral("未审核"));
            q.addBindValue(QStringLiteral("张三"));
            q.exec();
            // Commits every 50000 rows and opens a new transaction, so no single transaction grows
            // with the file.
            if (row % 50000 == 49999) {
                db.commit();
                db.transaction();
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
}

// Writes whole 1 MiB chunks of random 32-bit words and trims the last one; 2.5 MiB is written as
// 1, 1 and 0.5 MiB.
void WriteRandomFile(const QString &path, qint64 bytes, quint32 seed)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QRandomGenerator random(seed);
    QByteArray chunk(int(kMiB), Qt::Uninitialized);
    for (qint64 done = 0; done < bytes; done += chunk.size()) {
        random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
        f.write(chunk.constData(), std::min<qint64>(chunk.size(), bytes - done));
    }
}

void WriteTextFile(const QString &path, qint64 bytes, quint32 seed)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QRandomGenerator random(seed);
    QByteArray block;
    // Text is held in memory and flushed once it passes 1 MiB. The loop stops as soon as the
    // written and held bytes together reach the target.
    while (f.size() + block.size() < bytes) {
        block += QStringLiteral("%1 凭证%2 %3 金额 %4.%5 元 摘要：往来款项结算\r\n")
                     .arg(QDate(2024, 1, 1).addDays(random.bounded(365)).toString(Qt::ISODate))
                     .arg(random.bounded(100000))
                     .arg(random.bounded(2) ? QStringLiteral("收入") : QStringLiteral("支出"))
                     .arg(random.bounded(100000))
                     .arg(random.bounded(100), 2, 10, QChar('0'))
                     .toUtf8();
        if (block.size() > kMiB) {
            f.write(block);
            block.clear();
        }
    }
    // The last line usually overshoots the target, so only the bytes that bring the file to
    // exactly the requested size are written.
    f.write(block.left(int(bytes - f.size())));
}

// Counts only the regular files directly in dir; the generated data has no subdirectories.
qint64 DirectorySize(const QString &dir)
{
    qint64 total = 0;
    for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files))
        total += info.size();
    return total;
}

// Files are hashed in name order together with their names, so a renamed or reordered file changes
// the result; only the first 16 hex digits are kept.
QByteArray DirectoryHash(const QString &dir)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        hash.addData(info.fileName().toUtf8());
        hash.addData(&f);
    }
    return hash.result().toHex().left(16);
}

QByteArray FileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex().left(16);
}

// Bytes of the blocks of every file: packed with zlib level 1 as the archive
// did before libdeflate, and packed as it does now (stored blocks at their
// raw size in both).
struct BlockBytes {
    qint64 zlib = 0;
    qint64 now = 0;
};

// Each block of at most kArchiveBlockSize bytes is deflated on its own with a fresh zlib stream at
// level 1. The output buffer is one block long, so a block that deflates larger than that is
// counted at its raw size, matching a stored block.
BlockBytes CountBlockBytes(const QString &dir)
{
    BlockBytes sum;
    BlockCompressor compressor;
    QByteArray out(kArchiveBlockSize, Qt::Uninitialized);
    for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        for (QByteArray raw = f.read(kArchiveBlockSize); !raw.isEmpty();
             raw = f.read(kArchiveBlockSize)) {
            z_stream zs{};
            deflateInit(&zs, 1);
            zs.next_in = reinterpret_cast<Bytef *>(raw.data());
            zs.avail_in = uInt(raw.size());
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(out.size());
            // Z_STREAM_END comes back only when the whole output fit in the buffer.
            const bool fits = deflate(&zs, Z_FINISH) == Z_STREAM_END;
            sum.zlib += fits ? out.size() - qint64(zs.avail_out) : raw.size();
            deflateEnd(&zs);
            sum.now += compressor.compress(raw, 1).bytes.size();
        }
    }
    return sum;
}

// Includes the CPU time of waited-for child processes, so the gzip, pigz and gunzip shells count
// as well.
double CpuSeconds()
{
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const timeval &tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime)
           + seconds(children.ru_stime);
}

// Block bytes and one-thread compression seconds at each level, so the
// level the archive uses can be weighed against size and speed.
struct LevelBytes {
    int level;
    qint64 bytes = 0;
    double seconds = 0;
};

// All blocks are read into memory before timing, so each level's CPU seconds cover compression
// only. Each level from 1 to 6 gets a fresh compressor.
std::vector<LevelBytes> CountLevelBytes(const QString &dir)
{
    QList<QByteArray> blocks;
    for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        for (QByteArray raw = f.read(kArchiveBlockSize); !raw.isEmpty();
             raw = f.read(kArchiveBlockSize))
            blocks.append(raw);
    }
    std::vector<LevelBytes> table;
    for (int level = 1; level <= 6; ++level) {
        LevelBytes row{level};
        BlockCompressor compressor;
        const double cpu = CpuSeconds();
        for (const QByteArray &raw : blocks)
            row.bytes += compressor.compress(raw, level).bytes.size();
        row.seconds = CpuSeconds() - cpu;
        table.push_back(row);
    }
    return table;
}

// The first three fields of /proc/loadavg (the 1-, 5- and 15-minute averages), or "?" where the
// file cannot be read.
QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2)
                                       : QStringLiteral("?");
}

// True only when sh exits with status 0.
bool Shell(const QString &script)
{
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), script}) == 0;
}

// Takes the values by copy so that sorting leaves the caller's rounds in order; {3, 1, 2, 4} gives
// (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One thing timed in every round: wall and CPU seconds (children included),
// the bytes it produced and, for the restores, whether they came back whole.
struct Measure {
    const char *name;
    std::function<bool()> run;
    std::function<qint64()> outputSize;
    // check runs after the clock stops, so hashing and deleting the output are not timed.
    std::function<bool()> check;   // after the timing
    std::vector<double> wall;
    std::vector<double> cpu;
    // ok is combined across rounds, so one failed round leaves the measure marked failed.
    bool ok = true;
    double median() const { return Median(wall); }
};

void RunOnce(Measure &m)
{
    // Syncing first flushes the dirty pages left by the previous measure, so their writeback does
    // not land in this measure's time.
    Shell(QStringLiteral("sync"));
    QElapsedTimer t;
    const double cpu = CpuSeconds();
    t.start();
    // run() is called before m.ok is read, so a measure keeps running and being timed after a
    // failure.
    m.ok = m.run() && m.ok;
    m.wall.push_back(t.nsecsElapsed() / 1e9);
    m.cpu.push_back(CpuSeconds() - cpu);
    if (m.check)
        m.ok = m.check() && m.ok;
}

void PrintRow(const Measure &m, qint64 input)
{
    const double wall = m.median();
    // Throughput is the input size divided by the median wall time; the bracket shows the fastest
    // and slowest round.
    std::printf("%-26s %7.2f s  [%6.2f .. %6.2f]  %7.1f MB/s  cpu %6.2f s", m.name, wall,
                *std::min_element(m.wall.begin(), m.wall.end()),
                *std::max_element(m.wall.begin(), m.wall.end()), input / 1e6 / wall,
                Median(m.cpu));
    if (m.outputSize)
        std::printf("  output %8.2f MB", m.outputSize() / 1e6);
    std::printf("%s\n", m.ok ? "" : "  FAILED");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument is the size in MiB; without it the data is 200 MiB.
    const qint64 total = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 200) * kMiB;
    // At least one round always runs, even for a zero or negative argument.
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 5;
    // An empty second argument falls back to the system temporary directory. The QTemporaryDir
    // removes everything when main returns.
    QTemporaryDir work(argc > 2 && argv[2][0] ? QString::fromLocal8Bit(argv[2]) + "/bench-XXXXXX"
                                              : QDir::tempPath() + "/bench-archive-XXXXXX");
    const QString src = work.filePath("data");
    QDir().mkpath(src);

    std::printf("generating %lld MiB of mixed files in %s ...\n", total / kMiB,
                qPrintable(src));
    // The database takes about 40% of the total. The rest goes one third to four random files and
    // two thirds to eight text files. With 200 MiB and a database of exactly 80 MiB, the rest of
    // 120 MiB gives 10 MiB per random file and 10 MiB per text file.
    WriteJournalDatabase(src + "/OrbCashier.db", total * 4 / 10);
    const qint64 rest = total - QFileInfo(src + "/OrbCashier.db").size();
    for (int i = 0; i < 4; ++i)
        WriteRandomFile(src + QStringLiteral("/picture%1.bin").arg(i), rest / 3 / 4, 100 + i);
    for (int i = 0; i < 8; ++i)
        WriteTextFile(src + QStringLiteral("/report%1.txt").arg(i), rest * 2 / 3 / 8, 200 + i);
    // The input size used for every MB/s figure is the measured size, not the requested one.
    const qint64 bytes = DirectorySize(src);
    std::printf("%lld bytes in %d files (database %lld bytes), %d hardware threads\n",
                bytes, int(QDir(src).entryList(QDir::Files).size()),
                QFileInfo(src + "/OrbCashier.db").size(), QThread::idealThreadCount());

    const QString serialArc = work.filePath("serial.bak");
    const QString arc = work.filePath("parallel.bak");
    const QString out = work.filePath("restore");
    const QString gz = work.filePath("gz");
    const QString pgz = work.filePath("pigz");
    QDir().mkpath(gz);
    QDir().mkpath(pgz);
    TOrbBackupFile serial;
    serial.Threads = 1;
    TOrbBackupFile parallel;   // one worker per core
    const QByteArray sourceHash = DirectoryHash(src);
    // Both restore measures read the parallel archive arc, into a freshly emptied directory;
    // serialArc is only compared with it by hash afterwards.
    auto restore = [&](TOrbBackupFile &archive) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        return archive.Restore(arc, out);
    };
    // The restore is compared with the source and then deleted, so the restored files do not stay
    // on disk for the measures that follow.
    auto restoredWhole = [&] {
        const bool whole = DirectoryHash(out) == sourceHash;
        QDir(out).removeRecursively();
        return whole;
    };
    // These return closures, so the output size is read when the row is printed, after the last
    // round.
    auto size = [](const QString &file) { return [file] { return QFileInfo(file).size(); }; };
    auto dirSize = [](const QString &dir) { return [dir] { return DirectorySize(dir); }; };
    // A shell loop that compresses each file of %1 with the command %2 into %3 as its own .gz
    // file, as the archive packs every file.
    const QString each = QStringLiteral("cd '%1' && for f in *; do %2 -c \"$f\" > '%3'/\"$f\".gz; "
                                        "done");
    const bool havePigz = !QStandardPaths::findExecutable(QStringLiteral("pigz")).isEmpty();

    std::vector<Measure> measures;
    // Each entry gives name, run and, where present, outputSize and check; check is left empty
    // except for the restores and the copy.
    measures.push_back({"archive, 1 thread", [&] { return serial.Backup(src, serialArc, true); },
                        size(serialArc)});
    measures.push_back({"archive, all cores", [&] { return parallel.Backup(src, arc, true); },
                        size(arc)});
    measures.push_back({"read-back (List)", [&] {
                            QList<TArchiveEntry> entries;
                            return parallel.List(arc, &entries);
                        }, {}});
    measures.push_back({"restore, 1 thread", [&] { return restore(serial); }, {},
                        restoredWhole});
    measures.push_back({"restore, all cores", [&] { return restore(parallel); }, {},
                        restoredWhole});
    measures.push_back({"gzip -1", [&] { return Shell(each.arg(src, "gzip -1", gz)); },
                        dirSize(gz)});
    // Writes into the same gz directory as plain gzip -1 and then syncs those outputs. Only the
    // sync differs between the two measures.
    measures.push_back({"gzip -1, synced", [&] {
                            return Shell(each.arg(src, "gzip -1", gz) + " && sync " + gz + "/*");
                        }, dirSize(gz)});
    if (havePigz) {
        measures.push_back({"pigz -1 -p 2", [&] {
                                return Shell(each.arg(src, "pigz -1 -p 2", pgz));
                            }, dirSize(pgz)});
    }
    const QString gunzipped = work.filePath("gunzipped");
    // Reads the .gz files that the gzip measures earlier in the same round left in gz, so it
    // relies on their place in this list. ${f%.gz} strips the suffix, and the loop stops at the
    // first failure.
    measures.push_back({"gunzip to files, synced", [&] {
                            QDir(gunzipped).removeRecursively();
                            QDir().mkpath(gunzipped);
                            return Shell(QStringLiteral("cd '%1' && for f in *.gz; do gunzip -c "
                                                        "\"$f\" > '%2'/\"${f%.gz}\" || exit 1; "
                                                        "done && sync '%2'/*")
                                             .arg(gz, gunzipped));
                        }, {}});
    // What a restore cannot beat: the same files copied and made durable.
    const QString copied = work.filePath("copied");
    measures.push_back({"copy + sync of the files", [&] {
                            QDir(copied).removeRecursively();
                            QDir().mkpath(copied);
                            // Syncs the copied files and the directory itself, so the new
                            // directory entries are durable too.
                            return Shell(QStringLiteral("cp -- '%1'/* '%2'/ && sync '%2'/* '%2'")
                                             .arg(src, copied));
                        }, {}, [&] {
                            const bool whole = DirectoryHash(copied) == sourceHash;
                            QDir(copied).removeRecursively();
                            return whole;
                        }});
    measures.push_back({"gunzip (to /dev/null)", [&] {
                            return Shell(QStringLiteral("cd '%1' && for f in *.gz; do gunzip -c "
                                                        "\"$f\" > /dev/null || exit 1; done")
                                             .arg(gz));
                        }, {}});

    const QString loadBefore = LoadAverage();
    // Every round runs each measure once in list order, so a change in machine load falls on all
    // measures alike.
    for (int round = 0; round < rounds; ++round) {
        for (Measure &m : measures)
            RunOnce(m);
    }
    const QString loadAfter = LoadAverage();
    // Compares the two archives as the last round left them, by their truncated hashes.
    const bool same = FileHash(serialArc) == FileHash(arc);
    // Block sizes are counted after all timing, so this pass does not disturb the rounds.
    const BlockBytes blocks = CountBlockBytes(src);

    std::printf("load average before %s, after %s; median of %d rounds [min .. max]\n\n",
                qPrintable(loadBefore), qPrintable(loadAfter), rounds);
    for (const Measure &m : measures)
        PrintRow(m, bytes);
    if (!havePigz)
        std::printf("%-26s skipped: pigz is not installed\n", "pigz -1 -p 2");

    // Returns the measure with the given name; every name looked up below is added unconditionally
    // above.
    auto find = [&](const char *name) -> const Measure & {
        return *std::find_if(measures.begin(), measures.end(),
                             [&](const Measure &m) { return qstrcmp(m.name, name) == 0; });
    };
    const double archive = find("archive, all cores").median();
    const double gzip = find("gzip -1").median();
    const double gunzip = find("gunzip (to /dev/null)").median();
    const qint64 archiveSize = QFileInfo(arc).size();
    const qint64 gzSize = DirectorySize(gz);
    std::printf("\nparallel archive identical to serial: %s; restores byte for byte: %s\n",
                same ? "yes" : "NO",
                find("restore, 1 thread").ok && find("restore, all cores").ok ? "yes" : "NO");
    // A ratio above 1 means the archive finished faster than gzip -1; the size ratio is the
    // archive file against the sum of the .gz files.
    std::printf("archive vs gzip -1: %.2fx the speed (%.2fx against gzip -1 synced), "
                "%.4f of its size\n",
                gzip / archive, find("gzip -1, synced").median() / archive,
                double(archiveSize) / gzSize);
    std::printf("restore vs gunzip: %.2fx the speed (restore writes and syncs the files); "
                "%.2fx against gunzip writing and syncing the same files\n",
                gunzip / find("restore, all cores").median(),
                find("gunzip to files, synced").median() / find("restore, all cores").median());
    const double copySync = find("copy + sync of the files").median();
    std::printf("restore vs copy + sync of the same files: %.2fx the time (goal <= 1.50x: %s)\n",
                find("restore, all cores").median() / copySync,
                find("restore, all cores").median() <= 1.5 * copySync ? "met" : "NOT met");
    // On a busy machine the wall times say little; CPU seconds still compare.
    std::printf("cpu seconds: archive %.2f of gzip -1's, read-back %.2f of gunzip's\n",
                Median(find("archive, all cores").cpu) / Median(find("gzip -1").cpu),
                Median(find("read-back (List)").cpu) / Median(find("gunzip (to /dev/null)").cpu));
    std::printf("read-back vs gunzip: %.2fx the speed; archive + read-back takes %.2fx "
                "the archive alone\n",
                gunzip / find("read-back (List)").median(),
                (archive + find("read-back (List)").median()) / archive);
    // The archive size with zlib blocks replaces the libdeflate block bytes with the zlib ones and
    // keeps the rest of the file as it is.
    std::printf("block bytes at level 1: zlib %lld, libdeflate %lld (%.4f); the same archive "
                "with zlib blocks: %.2f MB\n",
                blocks.zlib, blocks.now, double(blocks.now) / blocks.zlib,
                (archiveSize - blocks.now + blocks.zlib) / 1e6);
    std::printf("\nlevel  block MB  archive/gzip -1  compress cpu s (gzip -1: %.2f)\n", Median(find("gzip -1").cpu));
    for (const LevelBytes &row : CountLevelBytes(src)) {
        // Each level's archive size is estimated the same way, by putting that level's block bytes
        // in place of the current ones, then compared with the gzip -1 output.
        std::printf("%5d  %8.2f  %15.4f  %14.2f\n", row.level, row.bytes / 1e6,
                    double(archiveSize - blocks.now + row.bytes) / gzSize, row.seconds);
    }
    // The exit code is 0 only when the archives match and every measure stayed ok in every round.
    bool allOk = same;
    for (const Measure &m : measures)
        allOk = allOk && m.ok;
    return allOk ? 0 : 1;
}
