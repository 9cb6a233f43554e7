#pragma once

#include <QByteArray>

#include <functional>

namespace bazarnova {

// One zlib stream (RFC 1950, level 1) made on several cores: the input is cut into
// blocks, each block is deflated on its own with the previous 32 KiB as its dictionary
// and ends on a byte boundary, and the blocks' Adler-32 values are combined, as pigz
// does. Any zlib reader inflates the result; the blocks leave the compressor in order.
class ParallelDeflate {
public:
    static constexpr qsizetype kBlockSize = 1 << 20;

    // Fills the buffer with the next input bytes; returns how many (0 at the end), or -1.
    using Reader = std::function<qint64(char *buffer, qint64 size)>;
    // Takes the next piece of the stream, in order; false stops the work.
    using Writer = std::function<bool(const char *bytes, qint64 size)>;

    // threads: the compressing threads (at least one); at most threads + 2 blocks
    // are held at once (about 8 MiB at two threads).
    explicit ParallelDeflate(int threads);

    // False when the reader or the writer failed, or zlib did.
    bool run(const Reader &read, const Writer &write);

private:
    int m_threads;
};

} // namespace bazarnova
