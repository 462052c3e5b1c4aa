// Restore and listing: reads the header and the entries, follows volume
// changes, checks every length against the format before trusting it, and
// inflates the blocks of a segment on worker threads a few blocks ahead
// (also those of skipped files, so a damaged archive is always noticed);
// the workers also write the blocks of a restored file (see BlockRun).
// A restored file is written out of sight beside its target, synced and
// renamed over it only when all of its data arrived, so neither a damaged
// archive nor a crash leaves a half-written file in place of a good one.
// The disk writes the data while the blocks are still being inflated; the
// finished files are synced together and only then renamed, a few dozen at
// a time, instead of a sync that stops the restore after every file.

#include "maintenance/OrbBackupFile.h"

#include "data/Gbk.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/BlockCodec.h"
#include "maintenance/BlockRun.h"
#include "maintenance/OrderedWorkQueue.h"
#include "data/ReplacingFile.h"
#include "maintenance/RestoreTarget.h"
#include "maintenance/BackupManifest.h"
#include "maintenance/FileHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <cerrno>
#include <memory>
#include <vector>

namespace Orb {

namespace {

// Files finished but not yet synced and renamed; each holds an open file.
constexpr int kFilesPerSync = 64;
// Bytes of a file written before the disk is asked to start on them.
constexpr qint64 kWritebackStep = 8 << 20;

struct FinishedFile {
    QString target;
    std::unique_ptr<ReplacingFile> temp;
};

// The file currently being unpacked; its data may span several volumes.
struct OpenEntry {
    QString target;                         // empty: the data is skipped
    qint32 fileDate = 0;
    std::unique_ptr<ReplacingFile> temp;
    std::shared_ptr<BlockSink> sink;        // the workers' way into temp
    qint64 blocksQueued = 0;                // blocks handed to the workers
    qint64 writebackFrom = 0;               // bytes the disk was told about
    TArchiveEntry listed;
    bool shortBlockSeen = false;            // only the last block may be short
    std::unique_ptr<FileHash> hash;         // listing or restoring with HashEntries
};

class ArchiveReader {
public:
    ArchiveReader(TOrbBackupFile &owner, const QString &archiveName, const QString &destDir,
                  QList<TArchiveEntry> *listing, QList<TArchiveEntry> *restored = nullptr)
        : m_owner(owner), m_archiveName(archiveName), m_destDir(destDir),
          m_listing(listing), m_restored(restored), m_queue(owner.WorkerThreads()),
          m_inFlight(BlocksInFlight(owner.WorkerThreads()))
    {
    }

    bool run();
    int error() const { return m_error; }
    QString errorFile() const { return m_errorFile; }

private:
    bool readArchive();
    bool commitFinished();
    bool readHeader();
    bool readInt(qint32 &value);
    bool readBytes(qint64 size, QByteArray &bytes);
    bool startEntry(const QByteArray &name);
    bool openTemp(OpenEntry &entry, const QString &target);
    bool finishEntry();
    bool readSegment();
    bool readRun(BlockRun &run, bool &segmentEnd);
    bool takeRun();
    bool nextVolume(const QByteArray &marker);
    bool selected(QString &target, qint32 fileDate);
    bool fail(int error, const QString &file = QString())
    {
        if (!m_error) {
            m_error = error;
            m_errorFile = file;
        }
        return false;
    }
    // A restored file that cannot be written: full disk or no right to it.
    bool failWrite(const QFileDevice &file, const QString &name)
    {
        return fail(file.error() == QFileDevice::ResourceError ? beDiskFull : beCannotWriteFile,
                    name);
    }
    bool failWrite(int error, const QString &name)
    {
        return fail(error == ENOSPC || error == EDQUOT ? beDiskFull : beCannotWriteFile, name);
    }

    TOrbBackupFile &m_owner;
    QString m_archiveName;
    QString m_destDir;
    QList<TArchiveEntry> *m_listing;
    QList<TArchiveEntry> *m_restored;
    OrderedWorkQueue<InflatedRun, BlockInflater> m_queue;
    int m_inFlight;
    int m_blocksQueued = 0;
    QFile m_in;
    int m_volume = 0;
    qint64 m_total = 0;
    qint64 m_done = 0;
    std::unique_ptr<OpenEntry> m_entry;
    std::vector<FinishedFile> m_finished;
    QSet<QString> m_finishedTargets;
    QSet<QString> m_restoredDirs;
    int m_error = 0;
    QString m_errorFile;
};

bool ArchiveReader::readInt(qint32 &value)
{
    char bytes[4];
    if (m_in.read(bytes, 4) != 4)
        return fail(beCannotReadArchive);
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

bool ArchiveReader::readBytes(qint64 size, QByteArray &bytes)
{
    bytes.resize(size);
    if (m_in.read(bytes.data(), size) != size)
        return fail(beCannotReadArchive);
    return true;
}

bool ArchiveReader::readHeader()
{
    qint32 titleLength = 0;
    qint32 total = 0;
    qint32 count = 0;
    QByteArray title;
    if (!readInt(titleLength))
        return false;
    if (titleLength < 0 || titleLength > kMaxNameLength)
        return fail(beInvalidArchive);
    if (!readBytes(titleLength, title) || !readInt(total) || !readInt(count))
        return false;
    m_total = quint32(total);
    return true;
}

// The files already complete are put in place also when a later one fails,
// as they would have been had each been renamed as soon as it was complete.
bool ArchiveReader::run()
{
    bool ok = readArchive();
    ok = commitFinished() && ok;
    if (!ok)
        return false;
    for (const QString &dir : std::as_const(m_restoredDirs)) {
        if (!SyncDirectory(dir))
            return fail(beCannotOverwrite);
    }
    m_owner.Progress(QString(), 1, 1);
    return true;
}

// All data first, then the renames: a crash never leaves a name that
// stands for data not yet on the disk.
bool ArchiveReader::commitFinished()
{
    std::vector<FinishedFile> finished = std::move(m_finished);
    m_finished.clear();
    m_finishedTargets.clear();
    for (FinishedFile &file : finished) {
        if (!file.temp->sync())
            return fail(beCannotOverwrite, file.target);
    }
    for (FinishedFile &file : finished) {
        // The directories are synced once at the end, not after every file.
        if (!file.temp->commit(false))
            return fail(beCannotOverwrite, file.target);
        m_restoredDirs.insert(QFileInfo(file.target).absolutePath());
    }
    return true;
}

bool ArchiveReader::readArchive()
{
    if (QFileInfo::exists(m_archiveName) && !IsRegularFile(m_archiveName))
        return fail(beNotRegularFile);
    m_in.setFileName(m_archiveName);
    if (!m_in.open(QIODevice::ReadOnly) || !readHeader())
        return fail(beCannotReadArchive);
    for (;;) {
        qint32 length = 0;
        QByteArray name;
        if (!readInt(length))
            return false;
        if (length < 0 || length > kMaxNameLength)
            return fail(beInvalidArchive);
        if (length > 0 && !readBytes(length, name))
            return false;
        if (name.startsWith(kNextDiskName)) {
            if (!nextVolume(name) || !readSegment())
                return false;
            continue;
        }
        if (!finishEntry())
            return false;
        if (length == 0)
            break;
        if (!startEntry(name) || !readSegment())
            return false;
    }
    return true;
}

bool ArchiveReader::selected(QString &target, qint32 fileDate)
{
    const QFileInfo info(target);
    const bool exists = info.exists() || info.isSymLink();
    const bool older = exists
                       && quint32(PackDosDateTime(info.lastModified())) < quint32(fileDate);
    bool doRestore = true;
    switch (m_owner.RestoreMode) {
    case rmAll: break;
    case rmNoOverwrite: doRestore = !exists; break;
    case rmNewer: doRestore = !exists || older; break;
    case rmExisting: doRestore = exists; break;
    case rmExistingNewer: doRestore = older; break;
    }
    if (m_owner.OnRestoreFile)
        m_owner.OnRestoreFile(&m_owner, target, fileDate, doRestore);
    return doRestore && !target.isEmpty();
}

bool ArchiveReader::startEntry(const QByteArray &name)
{
    m_entry = std::make_unique<OpenEntry>();
    if (!readInt(m_entry->fileDate))
        return false;
    const QString stored = name == kFileListName ? QString::fromLatin1(name) : FromGbk(name);
    m_entry->listed = {stored, m_entry->fileDate, 0, m_volume, {}};
    if ((m_listing || m_restored) && m_owner.HashEntries)
        m_entry->hash = std::make_unique<FileHash>(kManifestHash);
    if (m_listing || name == kFileListName)
        return true;
    QString target = RestoreTargetPath(stored, m_destDir);
    if (target.isEmpty())
        return fail(beInvalidArchive);
    // A name met twice: the first file is put in place before the second
    // is weighed against it.
    if (m_finishedTargets.contains(target) && !commitFinished())
        return false;
    if (!selected(target, m_entry->fileDate))
        return true;
    const QString dir = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(dir))
        return true;   // no directory for it: the file is skipped
    // Out of open files: the finished ones are put in place to free theirs.
    if (!openTemp(*m_entry, target)
        && (m_finished.empty() || !commitFinished() || !openTemp(*m_entry, target)))
        return fail(beCannotOverwrite);
    return true;
}

bool ArchiveReader::openTemp(OpenEntry &entry, const QString &target)
{
    auto temp = std::make_unique<ReplacingFile>(target);
    if (!temp->open())
        return false;
    auto sink = std::make_shared<BlockSink>(temp->device().handle());
    if (!sink->isValid())
        return false;
    entry.target = target;
    entry.temp = std::move(temp);
    entry.sink = std::move(sink);
    return true;
}

bool ArchiveReader::finishEntry()
{
    if (!m_entry)
        return true;
    std::unique_ptr<OpenEntry> entry = std::move(m_entry);
    if (entry->hash)
        entry->listed.Hash = entry->hash->hexResult();
    if (m_listing)
        m_listing->append(entry->listed);
    if (!entry->temp)
        return true;
    entry->sink.reset();
    QFile &file = entry->temp->device();
    const QString target = entry->target;   // the hook may change its copy
    // The workers wrote the data: the hook finds the file as if it had.
    file.seek(file.size());
    if (m_owner.OnFileRestored)
        m_owner.OnFileRestored(&m_owner, entry->target, &file);
    if (!file.flush())
        return failWrite(file, entry->target);
    if (m_restored) {
        TArchiveEntry written = entry->listed;
        written.Name = entry->target;
        if (m_owner.OnFileRestored)
            written.Hash.clear();
        m_restored->append(written);
    }
    const QDateTime stamp = UnpackDosDateTime(entry->fileDate);
    if (stamp.isValid())
        file.setFileTime(stamp, QFileDevice::FileModificationTime);
    entry->temp->startWriteback();
    m_finishedTargets.insert(target);
    m_finished.push_back({target, std::move(entry->temp)});
    return int(m_finished.size()) < kFilesPerSync || commitFinished();
}

bool ArchiveReader::readSegment()
{
    QByteArray signature;
    if (!readBytes(4, signature))
        return false;
    if (signature != kSegmentSignature)
        return fail(beInvalidArchive);
    bool segmentEnd = false;
    for (;;) {
        while (!segmentEnd && m_blocksQueued < m_inFlight) {
            BlockRun run;
            if (!readRun(run, segmentEnd))
                return false;
            if (run.lengths.empty())
                break;
            m_blocksQueued += int(run.lengths.size());
            m_queue.submit([run = std::move(run)](BlockInflater &inflater) {
                return InflateRun(inflater, run);
            });
        }
        if (m_queue.pending() == 0)
            return true;
        if (!takeRun())
            return false;
    }
}

// Up to a job's worth of the segment's blocks.
bool ArchiveReader::readRun(BlockRun &run, bool &segmentEnd)
{
    while (int(run.lengths.size()) < kBlocksPerJob) {
        qint32 length = 0;
        if (!readInt(length))
            return false;
        if (length == 0) {
            segmentEnd = true;
            break;
        }
        if (length < -kArchiveBlockSize || length > kArchiveBlockSize)
            return fail(beInvalidArchive);
        const qint64 size = length < 0 ? -qint64(length) : length;
        const qsizetype at = run.data.size();
        run.data.resize(at + size);
        if (m_in.read(run.data.data() + at, size) != size)
            return fail(beCannotReadArchive);
        run.lengths.push_back(length);
    }
    run.sink = m_entry->sink;
    run.keepBytes = m_entry->hash != nullptr;
    run.offset = m_entry->blocksQueued * kArchiveBlockSize;
    m_entry->blocksQueued += qint64(run.lengths.size());
    return true;
}

bool ArchiveReader::takeRun()
{
    const InflatedRun run = m_queue.take();
    m_blocksQueued -= int(run.sizes.size());
    OpenEntry &entry = *m_entry;
    for (size_t i = 0; i < run.sizes.size(); ++i) {
        const int size = run.sizes[i];
        if (size < 0 || entry.shortBlockSeen)
            return fail(beInvalidArchive);
        entry.shortBlockSeen = size < kArchiveBlockSize;
        if (entry.hash)
            entry.hash->addData(
                QByteArrayView(run.bytes).sliced(qsizetype(i) * kArchiveBlockSize, size));
        entry.listed.Size += size;
        m_done += size;
        if (!m_owner.Progress(entry.listed.Name, m_done, m_total))
            return false;
    }
    if (run.writeError)
        return failWrite(run.writeError, entry.target);
    if (entry.temp && entry.listed.Size - entry.writebackFrom >= kWritebackStep) {
        entry.temp->startWriteback();
        entry.writebackFrom = entry.listed.Size;
    }
    return true;
}

bool ArchiveReader::nextVolume(const QByteArray &marker)
{
    if (!m_entry)
        return fail(beInvalidArchive);   // a volume change outside a file
    const int volume = m_volume + 1;
    if (marker != kNextDiskName + VolumeDigits(volume).toLatin1())
        return fail(beInvalidArchive);
    m_in.close();
    const QString name = VolumeName(m_archiveName, volume);
    // Volumes lying beside the first one are opened without a question.
    while (!QFileInfo::exists(name) || m_owner.OnNeedDisk) {
        if (!m_owner.NeedDisk(volume))
            return false;
        if (QFileInfo::exists(name))
            break;
    }
    if (!IsRegularFile(name))
        return fail(beNotRegularFile);
    m_in.setFileName(name);
    if (!m_in.open(QIODevice::ReadOnly))
        return fail(beCannotReadArchive);
    m_volume = volume;
    return true;
}

} // namespace

bool TOrbBackupFile::Restore(const QString &archiveName, const QString &destDir,
                             QList<TArchiveEntry> *restored)
{
    m_lastError = 0;
    if (restored)
        restored->clear();
    ArchiveReader reader(*this, archiveName, destDir, nullptr, restored);
    if (reader.run())
        return true;
    if (reader.error())
        ReportError(reader.error(), reader.errorFile());
    return false;
}

bool TOrbBackupFile::List(const QString &archiveName, QList<TArchiveEntry> *entries)
{
    m_lastError = 0;
    entries->clear();
    ArchiveReader reader(*this, archiveName, QString(), entries);
    if (reader.run())
        return true;
    if (reader.error())
        ReportError(reader.error(), reader.errorFile());
    entries->clear();
    return false;
}

} // namespace Orb
