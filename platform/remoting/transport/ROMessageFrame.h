#pragma once
// The frame around a message's values: outer header with the envelope markers,
// the envelopes' payload, and the inner header (format, kind, client id,
// attributes, library, interface, operation, fault) with the optionally
// compressed body. docs/wire.md gives it byte by byte.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/SysUtils.h"
#include "platform/remoting/ROGuid.h"
#include "platform/remoting/transport/ROCompression.h"
#include "platform/remoting/transport/ROEncryptionEnvelope.h"

namespace torvane {

// Raised for bytes that are not a well-formed frame.
class EROFrameError : public Exception {
public:
    using Exception::Exception;
};

enum class TROMessageFormat : std::uint8_t {
    Binary = 'B', // body written by the binary serializer
    SOAP = 'S',   // body is a SOAP document written by the XML serializer
};

enum class TROMessageKind : std::uint8_t {
    Request = 1,
    Response = 2,
    Exception = 3, // a fault reply
};

using TROAttributeList = std::vector<std::pair<std::string, std::string>>;
using TROEnvelopeList = std::vector<std::shared_ptr<TROMessageEnvelope>>;

struct TROFrameHeader {
    TROMessageFormat Format = TROMessageFormat::Binary;
    TROMessageKind Kind = TROMessageKind::Request;
    TGUID ClientID;
    // A request: a fresh id for every frame sent. A reply: the id of the
    // request it answers (empty when the request could not be read).
    TGUID RequestID;
    // The sender's clock when the frame was written: milliseconds since
    // 1970-01-01 00:00 UTC.
    std::int64_t Time = 0;
    TROAttributeList Attributes;
    std::string LibraryName;
    std::string InterfaceName;
    std::string MessageName;
    std::string FaultName;    // Exception kind only
    std::string FaultMessage; // Exception kind only
};

struct TROFrameOptions {
    bool Compress = false;
    std::size_t CompressionBufferSize = 262144;
    // Kept zlib streams of the sender (a channel, a server connection); null
    // for fresh ones.
    TROZlibStreams* Streams = nullptr;
};

struct TRODecodedFrame {
    TROFrameHeader Header;
    TROBytes Body;
    bool WasCompressed = false;
};

namespace ROFrame {

constexpr std::uint8_t kMagic[4] = {'T', 'V', 'R', 'M'};
constexpr std::uint8_t kVersion = 2;
constexpr std::size_t kMaxEnvelopes = 8;
constexpr std::size_t kMaxHeaderText = 4096;
constexpr std::size_t kMaxAttributes = 256;
// The largest body either side accepts unless a message says otherwise.
constexpr std::size_t kDefaultMaxMessageSize = std::size_t(128) << 20;

// The current time as a frame carries it.
std::int64_t NowMilliseconds();

// Builds the wire bytes. Envelopes are applied in list order. A body is
// compressed when options ask for it, it has at least
// ROCompression::kMinCompressedBodySize bytes and packing makes it shorter.
TROBytes Encode(const TROFrameHeader& header, std::span<const std::uint8_t> body, const TROFrameOptions& options,
                const TROEnvelopeList& envelopes);

// Parses wire bytes. Every envelope the frame names must be among the given
// ones (matched by marker), and every given envelope must be on the frame:
// a receiver that expects an envelope refuses a message without it. Fails
// with EROEnvelopeError, EROCompressionError or EROFrameError; nothing of a
// failed frame is returned.
// streams: the receiver's kept zlib streams, or null for fresh ones.
TRODecodedFrame Decode(std::span<const std::uint8_t> wire, const TROEnvelopeList& envelopes,
                       std::size_t maxBodySize = kDefaultMaxMessageSize, TROZlibStreams* streams = nullptr);

// Reads only the readable parts of a frame that could not be decoded, for a
// fault reply: the format and client id when no envelope hides them.
bool LooksLikeFrame(std::span<const std::uint8_t> wire);

} // namespace ROFrame
} // namespace torvane
