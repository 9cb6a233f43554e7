#include "data/ParallelDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace bazarnova {

namespace {

constexpr qsizetype kWindow = 32 * 1024; // deflate looks back this far

// One block of input, preceded by the window of input before it.
struct Block {
    std::vector<unsigned char> bytes; // window, then the block's own bytes
    qsizetype window = 0;
    bool last = false;
    const unsigned char *data() const { return bytes.data() + window; }
    uInt size() const { return static_cast<uInt>(qsizetype(bytes.size()) - window); }
};

struct Packed {
    bool ok = false;
    std::vector<unsigned char> bytes;
    uLong adler = 1;
    uLong length = 0;
};

// Raw deflate of one block, primed with the window before it; a block that is not the
// last ends byte-aligned (an empty stored block) so that the next one can follow it.
Packed pack(const std::shared_ptr<const Block> &block)
{
    Packed packed;
    packed.length = block->size();
    packed.adler = adler32_z(1, block->data(), block->size());
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return packed;
    const std::unique_ptr<z_stream, int (*)(z_stream *)> guard(&stream, deflateEnd);
    if (block->window > 0
        && deflateSetDictionary(&stream, block->bytes.data(), static_cast<uInt>(block->window)) != Z_OK)
        return packed;
    packed.bytes.resize(deflateBound(&stream, block->size()) + 16);
    stream.next_in = const_cast<unsigned char *>(block->data());
    stream.avail_in = block->size();
    stream.next_out = packed.bytes.data();
    stream.avail_out = static_cast<uInt>(packed.bytes.size());
    const int status = deflate(&stream, block->last ? Z_FINISH : Z_SYNC_FLUSH);
    if (block->last ? status != Z_STREAM_END : (status != Z_OK || stream.avail_in != 0))
        return packed;
    packed.bytes.resize(packed.bytes.size() - stream.avail_out);
    packed.ok = true;
    return packed;
}

} // namespace

ParallelDeflate::ParallelDeflate(int threads) : m_threads(std::max(1, threads)) {}

bool ParallelDeflate::run(const Reader &read, const Writer &write)
{
    static const unsigned char header[2] = {0x78, 0x01}; // deflate, 32 KiB window, fastest
    if (!write(reinterpret_cast<const char *>(header), 2))
        return false;

    auto readBlock = [&](const Block *previous) -> std::shared_ptr<Block> {
        auto block = std::make_shared<Block>();
        if (previous) {
            block->window = std::min<qsizetype>(kWindow, previous->size());
            block->bytes.assign(previous->data() + previous->size() - block->window,
                                previous->data() + previous->size());
        }
        block->bytes.resize(block->window + kBlockSize);
        qsizetype filled = 0;
        while (filled < kBlockSize) { // a reader may return less than asked before the end
            const qint64 got =
                read(reinterpret_cast<char *>(block->bytes.data() + block->window + filled), kBlockSize - filled);
            if (got < 0)
                return nullptr;
            if (got == 0)
                break;
            filled += got;
        }
        block->bytes.resize(block->window + filled);
        return block;
    };

    std::deque<std::future<Packed>> inFlight;
    uLong adler = 1;
    auto writeOldest = [&]() {
        Packed packed = inFlight.front().get();
        inFlight.pop_front();
        if (!packed.ok)
            return false;
        adler = adler32_combine(adler, packed.adler, static_cast<z_off_t>(packed.length));
        return write(reinterpret_cast<const char *>(packed.bytes.data()), qint64(packed.bytes.size()));
    };
    auto drain = [&]() {
        for (auto &left : inFlight)
            left.wait(); // no thread may outlive the buffers it reads
        return false;
    };

    std::shared_ptr<Block> current = readBlock(nullptr);
    if (!current)
        return false;
    while (true) {
        // The block after this one tells whether this one is the last.
        std::shared_ptr<Block> next = current->size() == 0 ? nullptr : readBlock(current.get());
        if (current->size() != 0 && !next)
            return drain();
        current->last = !next || next->size() == 0;
        std::shared_ptr<const Block> job = current;
        inFlight.push_back(std::async(std::launch::async, [job] { return pack(job); }));
        if (qsizetype(inFlight.size()) > m_threads && !writeOldest())
            return drain();
        if (current->last)
            break;
        current = std::move(next);
    }
    while (!inFlight.empty())
        if (!writeOldest())
            return drain();

    const unsigned char trailer[4] = {static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
                                      static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)};
    return write(reinterpret_cast<const char *>(trailer), 4);
}

} // namespace bazarnova
