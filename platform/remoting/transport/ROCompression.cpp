/*
 * Packs a body into zlib chunks, each behind an 8-byte header, and unpacks it again. The chunk
 * functions handle the headers and size checks and pass each chunk to a pair of zlib streams,
 * which is started on first use and afterwards only reset. When the caller passes no streams, a
 * temporary pair serves that one call. Unpacking checks a header before it grows the output, then
 * requires the chunk to fill exactly the space added. Failures raise EROCompressionError.
 */
#include "platform/remoting/transport/ROCompression.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace torvane {

// A ready flag is set only after zlib's init succeeds, so the destructor ends just the streams
// that hold zlib memory.
struct TROZlibStreams::TState {
    z_stream Deflater{};
    bool DeflaterReady = false;
    int DeflaterLevel = Z_DEFAULT_COMPRESSION;
    z_stream Inflater{};
    bool InflaterReady = false;
};

TROZlibStreams::TROZlibStreams() : state_(std::make_unique<TState>()) {}

TROZlibStreams::~TROZlibStreams() {
    if (state_->DeflaterReady)
        deflateEnd(&state_->Deflater);
    if (state_->InflaterReady)
        inflateEnd(&state_->Inflater);
}

void TROZlibStreams::Deflate(std::span<const std::uint8_t> data, int level, TROBytes& out) {
    TState& s = *state_;
    z_stream& zs = s.Deflater;
    if (!s.DeflaterReady) {
        if (const int rc = deflateInit(&zs, level); rc != Z_OK)
            throw EROCompressionError(Format("Compression failed (zlib error %d).", rc));
        s.DeflaterReady = true;
        s.DeflaterLevel = level;
    } else {
        // A reset keeps the allocated memory and the compression level, which is why the level in
        // force is remembered and compared here.
        deflateReset(&zs);
        if (level != s.DeflaterLevel) {
            // Nothing is pending after a reset, so the new level holds from
            // the first byte.
            if (const int rc = deflateParams(&zs, level, Z_DEFAULT_STRATEGY); rc != Z_OK)
                throw EROCompressionError(Format("Compression failed (zlib error %d).", rc));
            s.DeflaterLevel = level;
        }
    }
    const std::size_t at = out.size();
    // The bound is the worst-case packed size, so a single deflate call with Z_FINISH can complete
    // the stream without a loop for more output space.
    const uLong bound = deflateBound(&zs, static_cast<uLong>(data.size()));
    out.resize(at + bound);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data() + at;
    zs.avail_out = static_cast<uInt>(bound);
    const int rc = deflate(&zs, Z_FINISH);
    if (rc != Z_STREAM_END) {
        // The stream is left mid-way: start the next chunk on a fresh one.
        deflateEnd(&zs);
        s.DeflaterReady = false;
        // Drops the space added for this chunk, so out keeps only what it held on entry.
        out.resize(at);
        throw EROCompressionError(Format("Compression failed (zlib error %d).", rc));
    }
    // total_out counts from the last reset, so it is this chunk's packed size alone; the unused
    // part of the bound is cut off.
    out.resize(at + zs.total_out);
}

void TROZlibStreams::InflateExactly(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out) {
    TState& s = *state_;
    z_stream& zs = s.Inflater;
    if (!s.InflaterReady) {
        if (inflateInit(&zs) != Z_OK)
            throw EROCompressionError("The decompressor could not be started.");
        s.InflaterReady = true;
    } else {
        inflateReset(&zs);
    }
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // The output window is exactly the claimed size: a block that would
    // inflate further stops here with no room left instead of growing.
    const int rc = inflate(&zs, Z_FINISH);
    const bool ended = rc == Z_STREAM_END;
    const uLong got = zs.total_out;
    const uInt leftIn = zs.avail_in;
    // With 10 bytes declared, a stream that ends after 8 or leaves packed input over is damaged.
    // One that has filled all 10 without ending gets the first message.
    if (!ended || got != out.size() || leftIn != 0)
        throw EROCompressionError(got == out.size() && !ended
                                      ? "A compressed block inflates past its declared size; decompression stopped."
                                      : "The compressed message is damaged.");
}

namespace ROCompression {

namespace {

// Lowest byte first, whatever the machine's own order: 1000 (0x3E8) is stored as E8 03 00 00.
void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace

TROBytes CompressChunks(std::span<const std::uint8_t> data, std::size_t chunkSize, int level, TROZlibStreams* streams) {
    if (chunkSize == 0)
        throw EROCompressionError("The compression buffer size must be at least 1 byte.");
    // Keeps every raw length within the 32-bit header field and zlib's 32-bit counters.
    chunkSize = std::min<std::size_t>(chunkSize, 0x7FFFFFFF);
    std::unique_ptr<TROZlibStreams> fresh;
    if (!streams) {
        fresh = std::make_unique<TROZlibStreams>();
        streams = fresh.get();
    }
    TROBytes out;
    out.reserve(data.size() / 2 + 64);
    // With 600000 bytes and a chunk size of 262144 the raw lengths are 262144, 262144 and 75712.
    // Empty data yields no chunk and an empty result.
    for (std::size_t offset = 0; offset < data.size(); offset += chunkSize) {
        const std::size_t rawLen = std::min(chunkSize, data.size() - offset);
        const std::size_t headerAt = out.size();
        // The header's place is reserved first, because the packed length is known only after
        // Deflate. It is remembered as an offset, since growing out may move its memory.
        out.resize(headerAt + 8);
        streams->Deflate(data.subspan(offset, rawLen), level, out);
        PutU32(out.data() + headerAt, static_cast<std::uint32_t>(rawLen));
        PutU32(out.data() + headerAt + 4, static_cast<std::uint32_t>(out.size() - headerAt - 8));
    }
    return out;
}

TROBytes InflateChunks(std::span<const std::uint8_t> packed, std::size_t expectedSize, std::size_t limit,
                       TROZlibStreams* streams) {
    if (expectedSize > limit)
        throw EROCompressionError(Format(
            "The compressed message would grow to %zu bytes, more than the limit of %zu bytes.", expectedSize, limit));
    std::unique_ptr<TROZlibStreams> fresh;
    if (!streams) {
        fresh = std::make_unique<TROZlibStreams>();
        streams = fresh.get();
    }
    TROBytes out;
    std::size_t produced = 0;
    std::size_t pos = 0;
    while (pos < packed.size()) {
        if (packed.size() - pos < 8)
            throw EROCompressionError("The compressed message is truncated.");
        const std::uint32_t rawLen = GetU32(packed.data() + pos);
        const std::uint32_t packedLen = GetU32(packed.data() + pos + 4);
        pos += 8;
        // produced never passes expectedSize, so the subtraction cannot wrap. Zero is refused
        // because CompressChunks never writes an empty chunk.
        if (rawLen == 0 || rawLen > expectedSize - produced)
            throw EROCompressionError(
                Format("A compressed block claims %u bytes where %zu are left of the message (limit %zu).", rawLen,
                       expectedSize - produced, limit));
        if (packedLen > packed.size() - pos)
            throw EROCompressionError("The compressed message is truncated.");
        // Deflate cannot pack more than 1032 bytes into one; a block claiming
        // more is damaged, and no memory is reserved for it.
        if (rawLen > std::uint64_t(packedLen) * 1032 + 64)
            throw EROCompressionError("The compressed message is damaged.");
        // Grow first, then take the span: a span taken before the resize could point at released
        // memory.
        out.resize(produced + rawLen);
        streams->InflateExactly(packed.subspan(pos, packedLen), std::span(out).subspan(produced, rawLen));
        produced += rawLen;
        pos += packedLen;
    }
    // The loop already refuses too much output, so this catches whole chunks missing at the end.
    // Empty input passes only when expectedSize is 0.
    if (produced != expectedSize)
        throw EROCompressionError("The compressed message is shorter than it declares.");
    return out;
}

} // namespace ROCompression
} // namespace torvane
