#pragma once
// One block of the backup archive: at most 16384 bytes of a file, either as a
// complete zlib stream (positive length) or stored as it is (negative length).
// Blocks are whole buffers, so they go through libdeflate, which writes and
// reads standard zlib streams: archives written with zlib restore, and any
// zlib reader inflates the blocks written here. A compressor or inflater
// keeps its libdeflate state between blocks; each worker thread owns one.

#include <QByteArray>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace Orb {

inline constexpr int kArchiveBlockSize = 16384;
// Blocks a worker takes at a time, so the hand-over costs little beside the
// work, and blocks read ahead of the one being written: a few batches per
// worker, about 1.5 MiB on two workers.
inline constexpr int kBlocksPerJob = 16;
inline constexpr int BlocksInFlight(int workers)
{
    return kBlocksPerJob * (workers == 0 ? 1 : 2 * workers + 2);
}

struct ArchiveBlock {
    bool ok = true;        // false: the compressor failed
    bool stored = false;   // the bytes are the raw file bytes
    QByteArray bytes;      // zlib stream or raw bytes
    qint64 rawSize = 0;    // file bytes the block covers
};

class BlockCompressor {
public:
    BlockCompressor() = default;
    ~BlockCompressor();
    BlockCompressor(const BlockCompressor &) = delete;
    BlockCompressor &operator=(const BlockCompressor &) = delete;

    // Compresses the raw bytes (at most kArchiveBlockSize) at the level
    // (0 stores, 1 fastest, 9 best of the usual scale) into a
    // kArchiveBlockSize buffer; when the stream does not fit, the block is
    // stored.
    ArchiveBlock compress(const QByteArray &raw, int level);

private:
    libdeflate_compressor *m_compressor = nullptr;
    int m_level = -1;
};

class BlockInflater {
public:
    BlockInflater() = default;
    ~BlockInflater();
    BlockInflater(const BlockInflater &) = delete;
    BlockInflater &operator=(const BlockInflater &) = delete;

    // Inflates one zlib stream that must end exactly at the end of the input
    // and yield between 1 and kArchiveBlockSize bytes into out (room for
    // kArchiveBlockSize bytes). The bytes it yielded; -1 on any damage
    // (including a wrong checksum).
    int inflate(const char *data, int size, char *out);

private:
    libdeflate_decompressor *m_decompressor = nullptr;
};

} // namespace Orb
