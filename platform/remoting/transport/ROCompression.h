#pragma once
// zlib compression of a message body in independent chunks. Each chunk holds at
// most the message's CompressionBufferSize bytes of the original body, so
// neither side ever keeps more than one chunk's deflate state. Inflating checks
// every declared size against the bytes left and a stated limit before any
// memory is reserved, and stops as soon as output would pass the limit.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

using TROBytes = std::vector<std::uint8_t>;

// Raised for a compressed body that is damaged, truncated or larger than the
// limit; nothing of the body reaches the caller.
class EROCompressionError : public Exception {
public:
    using Exception::Exception;
};

namespace ROCompression {

// The chunked form of data (see docs/wire.md): repeated
//   u32 raw length, u32 packed length, packed bytes (one zlib stream).
// chunkSize must be at least 1.
TROBytes CompressChunks(std::span<const std::uint8_t> data, std::size_t chunkSize, int level = -1);

// Reverses CompressChunks. expectedSize is the body length the frame declares;
// limit is the largest body the receiver accepts. Fails when expectedSize is
// over the limit, when a chunk claims more than is left, when a chunk inflates
// to more or less than it claims, or when bytes are missing or left over.
TROBytes InflateChunks(std::span<const std::uint8_t> packed, std::size_t expectedSize, std::size_t limit);

} // namespace ROCompression
} // namespace torvane
