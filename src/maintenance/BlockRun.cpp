/*
 * Inflates a run of archive blocks into one buffer, each block at a full-block stride, and writes
 * the sound part through a BlockSink. The sink uses positioned writes, so separate runs can write
 * to the same file at their own offsets. BlockSink owns a duplicate of the given descriptor and
 * closes it on destruction.
 */
#include "maintenance/BlockRun.h"

#include "maintenance/BlockCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Orb {

// F_DUPFD_CLOEXEC gives a separate descriptor that child processes do not inherit; on failure m_fd
// is -1.
BlockSink::BlockSink(int fd) : m_fd(::fcntl(fd, F_DUPFD_CLOEXEC, 0)) {}

BlockSink::~BlockSink()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int BlockSink::write(const char *data, qint64 size, qint64 offset) const
{
    while (size > 0) {
        const ssize_t n = ::pwrite(m_fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write is reported as ENOSPC, so the loop cannot spin; the result is 0 or an
        // errno value.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= n;
        offset += n;
    }
    return 0;
}

InflatedRun InflateRun(BlockInflater &inflater, const BlockRun &run)
{
    InflatedRun out;
    const int count = int(run.lengths.size());
    out.sizes.reserve(count);
    out.bytes.resize(qsizetype(count) * kArchiveBlockSize);
    const char *in = run.data.constData();
    qint64 filled = 0;
    bool whole = true;   // every block but the last sound and full
    for (int i = 0; i < count; ++i) {
        const qint32 length = run.lengths[i];
        const int stored = length < 0 ? -length : length;
        char *to = out.bytes.data() + qsizetype(i) * kArchiveBlockSize;
        int size = stored;
        if (length < 0)
            std::memcpy(to, in, size_t(stored));
        else
            size = inflater.inflate(in, stored, to);
        in += stored;
        out.sizes.push_back(size);
        // With count 3, sizes 16384, 16384 and 500 keep whole true, and filled ends at 2*16384+500
        // = 33268; a short or failed block before the last makes whole false.
        whole = whole && size > 0 && (size == kArchiveBlockSize || i + 1 == count);
        filled = qint64(i) * kArchiveBlockSize + std::max(size, 0);
    }
    if (!run.sink)
        return out;
    // A damaged run writes nothing, while its sizes (-1 for a failed block) still show the caller
    // which block failed.
    if (whole)
        out.writeError = run.sink->write(out.bytes.constData(), filled, run.offset);
    if (!run.keepBytes)
        out.bytes = QByteArray();
    return out;
}

} // namespace Orb
