#pragma once
// A run of consecutive archive blocks of one file, as one job of a worker
// thread: the worker inflates them side by side and, when the file is being
// restored, writes them straight into it at their place, in one write. The
// reading thread then only checks the sizes, so inflating and writing both
// go on as many threads as there are workers.

#include <QByteArray>
#include <memory>
#include <vector>

namespace Orb {

class BlockInflater;

// The descriptor the workers write a restored file through: a duplicate of
// its own, so that a job still running after a failure writes into the
// abandoned file, never into one opened later under the same number.
class BlockSink {
public:
    explicit BlockSink(int fd);
    ~BlockSink();
    BlockSink(const BlockSink &) = delete;
    BlockSink &operator=(const BlockSink &) = delete;

    bool isValid() const { return m_fd >= 0; }
    // 0, or the errno of the failed write.
    int write(const char *data, qint64 size, qint64 offset) const;

private:
    int m_fd;
};

struct BlockRun {
    QByteArray data;                    // the blocks as stored, one after the other
    std::vector<qint32> lengths;        // positive: zlib stream, negative: stored
    std::shared_ptr<BlockSink> sink;    // none: the bytes come back instead
    qint64 offset = 0;                  // of the first block in the file
    bool keepBytes = false;             // the bytes come back also when written
};

struct InflatedRun {
    std::vector<int> sizes;   // bytes of each block; -1 for a damaged one
    QByteArray bytes;         // without a sink or with keepBytes: block i at i * kArchiveBlockSize
    int writeError = 0;       // errno of the failed write
};

// Every block but the last of a file is whole, so the blocks of a sound run
// lie in the file one after the other; a run with a damaged or short block
// before its end is not written at all (the reader refuses it anyway).
InflatedRun InflateRun(BlockInflater &inflater, const BlockRun &run);

} // namespace Orb
