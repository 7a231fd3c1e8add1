#pragma once
// zlib compression of a message body in independent chunks. Each chunk holds at
// most the message's CompressionBufferSize bytes of the original body, so
// neither side ever keeps more than one chunk's deflate state. Inflating checks
// every declared size against the bytes left and a stated limit before any
// memory is reserved, and stops as soon as output would pass the limit.
#include <cstddef>
#include <cstdint>
#include <memory>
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

// A deflate and an inflate stream kept between messages: setting a zlib
// stream up costs far more than packing a small body, so a channel and each
// server connection keep theirs and only reset them for the next chunk. The
// bytes are the same as with fresh streams. One user at a time.
class TROZlibStreams {
public:
    TROZlibStreams();
    ~TROZlibStreams();
    TROZlibStreams(const TROZlibStreams&) = delete;
    TROZlibStreams& operator=(const TROZlibStreams&) = delete;

    // Appends one zlib stream (RFC 1950) of data, packed at level, to out.
    void Deflate(std::span<const std::uint8_t> data, int level, TROBytes& out);
    // Inflates the one zlib stream of packed into exactly out (its size is the
    // declared raw length); raises when it ends early, would grow further or
    // leaves packed bytes unused.
    void InflateExactly(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

namespace ROCompression {

// A body shorter than this is sent plain: packing and unpacking it costs
// 6-11 us even with kept streams and saves under 750 bytes, and the frame
// fits one network packet either way (bench_remoting, BM_CompressBody).
constexpr std::size_t kMinCompressedBodySize = 1024;
// A body of at least this size is packed at zlib's fastest level: there the
// per-byte cost rules, and level 1 packs three times as fast as the default
// at about four fifths of its ratio (bench_remoting, BM_Compress5MiB).
constexpr std::size_t kFastLevelBodySize = 65536;
constexpr int kFastLevel = 1;
constexpr int kDefaultLevel = -1;

// The chunked form of data (see docs/wire.md): repeated
//   u32 raw length, u32 packed length, packed bytes (one zlib stream).
// chunkSize must be at least 1. streams: kept streams to use, or null for
// fresh ones.
TROBytes CompressChunks(std::span<const std::uint8_t> data, std::size_t chunkSize, int level = kDefaultLevel,
                        TROZlibStreams* streams = nullptr);

// Reverses CompressChunks. expectedSize is the body length the frame declares;
// limit is the largest body the receiver accepts. Fails when expectedSize is
// over the limit, when a chunk claims more than is left, when a chunk inflates
// to more or less than it claims, or when bytes are missing or left over.
TROBytes InflateChunks(std::span<const std::uint8_t> packed, std::size_t expectedSize, std::size_t limit,
                       TROZlibStreams* streams = nullptr);

} // namespace ROCompression
} // namespace torvane
