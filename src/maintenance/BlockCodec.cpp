/*
 * Compresses and inflates single archive blocks with libdeflate, each object keeping its
 * compressor or decompressor across calls. A compressor is rebuilt only when the level changes;
 * the inflater is created on first use.
 */
#include "maintenance/BlockCodec.h"

#include <libdeflate.h>

namespace Orb {

BlockCompressor::~BlockCompressor()
{
    libdeflate_free_compressor(m_compressor);
}

ArchiveBlock BlockCompressor::compress(const QByteArray &raw, int level)
{
    ArchiveBlock block;
    block.rawSize = raw.size();
    // When libdeflate rejects the level, m_compressor stays null and the block is marked not ok;
    // the next call tries to allocate again.
    if (!m_compressor || m_level != level) {
        libdeflate_free_compressor(m_compressor);
        m_compressor = libdeflate_alloc_compressor(level);
        m_level = level;
        if (!m_compressor) {
            block.ok = false;
            return block;
        }
    }
    // The output room is one block, so a stream longer than kArchiveBlockSize makes libdeflate
    // return 0.
    QByteArray out(kArchiveBlockSize, Qt::Uninitialized);
    const size_t produced = libdeflate_zlib_compress(m_compressor, raw.constData(),
                                                     size_t(raw.size()), out.data(),
                                                     size_t(out.size()));
    if (produced == 0) {
        // The stream did not fit into one block: keep the bytes as they are.
        block.stored = true;
        block.bytes = raw;
    } else {
        out.truncate(int(produced));
        block.bytes = out;
    }
    return block;
}

BlockInflater::~BlockInflater()
{
    libdeflate_free_decompressor(m_decompressor);
}

int BlockInflater::inflate(const char *data, int size, char *out)
{
    if (!m_decompressor)
        m_decompressor = libdeflate_alloc_decompressor();
    if (!m_decompressor || size <= 0)
        return -1;
    size_t used = 0;
    size_t produced = 0;
    // A stream that inflates to more than a block reports insufficient space.
    const libdeflate_result rc = libdeflate_zlib_decompress_ex(
        m_decompressor, data, size_t(size), out, size_t(kArchiveBlockSize), &used, &produced);
    // Bytes left after the stream (used short of size) or an empty result count as damage, the
    // same as a failed inflate.
    if (rc != LIBDEFLATE_SUCCESS || used != size_t(size) || produced < 1)
        return -1;
    return int(produced);
}

} // namespace Orb
