#include "platform/remoting/transport/ROCompression.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace torvane::ROCompression {

namespace {

void PutU32(TROBytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace

TROBytes CompressChunks(std::span<const std::uint8_t> data, std::size_t chunkSize, int level) {
    if (chunkSize == 0)
        throw EROCompressionError("The compression buffer size must be at least 1 byte.");
    chunkSize = std::min<std::size_t>(chunkSize, 0x7FFFFFFF);
    TROBytes out;
    out.reserve(data.size() / 2 + 64);
    for (std::size_t offset = 0; offset < data.size(); offset += chunkSize) {
        const std::size_t rawLen = std::min(chunkSize, data.size() - offset);
        uLongf packedLen = compressBound(static_cast<uLong>(rawLen));
        const std::size_t headerAt = out.size();
        out.resize(headerAt + 8 + packedLen);
        const int rc =
            compress2(out.data() + headerAt + 8, &packedLen, data.data() + offset, static_cast<uLong>(rawLen), level);
        if (rc != Z_OK)
            throw EROCompressionError(Format("Compression failed (zlib error %d).", rc));
        out.resize(headerAt + 8 + packedLen);
        TROBytes header;
        PutU32(header, static_cast<std::uint32_t>(rawLen));
        PutU32(header, static_cast<std::uint32_t>(packedLen));
        std::memcpy(out.data() + headerAt, header.data(), 8);
    }
    return out;
}

TROBytes InflateChunks(std::span<const std::uint8_t> packed, std::size_t expectedSize, std::size_t limit) {
    if (expectedSize > limit)
        throw EROCompressionError(Format(
            "The compressed message would grow to %zu bytes, more than the limit of %zu bytes.", expectedSize, limit));
    TROBytes out;
    std::size_t produced = 0;
    std::size_t pos = 0;
    while (pos < packed.size()) {
        if (packed.size() - pos < 8)
            throw EROCompressionError("The compressed message is truncated.");
        const std::uint32_t rawLen = GetU32(packed.data() + pos);
        const std::uint32_t packedLen = GetU32(packed.data() + pos + 4);
        pos += 8;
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
        out.resize(produced + rawLen);

        z_stream zs{};
        if (inflateInit(&zs) != Z_OK)
            throw EROCompressionError("The decompressor could not be started.");
        zs.next_in = const_cast<Bytef*>(packed.data() + pos);
        zs.avail_in = packedLen;
        zs.next_out = out.data() + produced;
        zs.avail_out = rawLen;
        // The output window is exactly the claimed size: a block that would
        // inflate further stops here with no room left instead of growing.
        const int rc = inflate(&zs, Z_FINISH);
        const bool ended = rc == Z_STREAM_END;
        const uLong got = zs.total_out;
        const uInt leftIn = zs.avail_in;
        inflateEnd(&zs);
        if (!ended || got != rawLen || leftIn != 0)
            throw EROCompressionError(got == rawLen && !ended
                                          ? "A compressed block inflates past its declared size; decompression stopped."
                                          : "The compressed message is damaged.");
        produced += rawLen;
        pos += packedLen;
    }
    if (produced != expectedSize)
        throw EROCompressionError("The compressed message is shorter than it declares.");
    return out;
}

} // namespace torvane::ROCompression
