/*
 * Turns a remote-call header and body into wire bytes and back. Encode writes the inner frame,
 * lets each envelope wrap it in turn and puts a plain outer header naming those envelopes in
 * front; Decode reads that header, takes the envelopes off in reverse and parses what remains. The
 * fields carry no tags, so the layout is fixed by the matching order of Writer calls in Encode and
 * Reader calls in Decode, and a change to one must be mirrored in the other. Bad input ends in an
 * exception, not in a partial result.
 */
#include "platform/remoting/transport/ROMessageFrame.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace torvane::ROFrame {

namespace {

// Appends fields to a byte vector it does not own. Integers go out lowest byte first whatever the
// host order: U32(0x01020304) appends 04 03 02 01.
class Writer {
public:
    explicit Writer(TROBytes& out) : out_(out) {}
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I64(std::int64_t v) {
        for (int i = 0; i < 8; ++i)
            out_.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    }
    void Raw(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    // A text is a four-byte length followed by its bytes, with no terminator: "ab" becomes 02 00
    // 00 00 61 62. The limit is the one Reader::Text enforces, so an overlong name fails at the
    // sender and not at the receiver.
    void Text(const std::string& text) {
        if (text.size() > kMaxHeaderText)
            throw EROFrameError(Format("A message header text is longer than %zu bytes.", kMaxHeaderText));
        U32(static_cast<std::uint32_t>(text.size()));
        Raw({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }

private:
    TROBytes& out_;
};

// Walks over bytes it does not own, which must outlive it and the spans that Raw and Rest return.
// pos_ never passes the end, because every advance is preceded by a Need check; this also keeps
// the subtraction in Left from wrapping.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    std::size_t Left() const { return in_.size() - pos_; }
    std::size_t Pos() const { return pos_; }
    void Need(std::size_t n) const {
        if (Left() < n)
            throw EROFrameError("The message is truncated.");
    }
    std::uint8_t U8() {
        Need(1);
        return in_[pos_++];
    }
    std::uint32_t U32() {
        Need(4);
        const std::uint8_t* p = in_.data() + pos_;
        pos_ += 4;
        // Each byte is widened to 32 unsigned bits before the shift; as a plain int, a top byte of
        // 0x80 or more would be shifted into the sign bit.
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    std::int64_t I64() {
        Need(8);
        std::uint64_t v = 0;
        // Starts at the highest byte, stored last, and shifts it up as the lower ones follow.
        for (int i = 7; i >= 0; --i)
            v = v << 8 | in_[pos_ + static_cast<std::size_t>(i)];
        pos_ += 8;
        return static_cast<std::int64_t>(v);
    }
    std::span<const std::uint8_t> Raw(std::size_t n) {
        Need(n);
        auto s = in_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    std::string Text() {
        const std::uint32_t n = U32();
        // The length comes from the message, so it is checked against both the fixed limit and the
        // bytes left before a string is built from it.
        if (n > kMaxHeaderText || n > Left())
            throw EROFrameError(Format("The message header holds an invalid text length (%u).", n));
        auto s = Raw(n);
        return std::string(reinterpret_cast<const char*>(s.data()), s.size());
    }
    std::span<const std::uint8_t> Rest() { return Raw(Left()); }

private:
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
};

bool ValidFormat(std::uint8_t v) {
    return v == std::uint8_t(TROMessageFormat::Binary) || v == std::uint8_t(TROMessageFormat::SOAP);
}

// A range test is enough because the kinds are numbered 1 to 3 without a gap; a new kind outside
// that run needs a change here.
bool ValidKind(std::uint8_t v) {
    return v >= std::uint8_t(TROMessageKind::Request) && v <= std::uint8_t(TROMessageKind::Exception);
}

} // namespace

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    // This is wall-clock time, so two calls can go backwards when the system clock is set.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TROBytes Encode(const TROFrameHeader& header, std::span<const std::uint8_t> body, const TROFrameOptions& options,
                const TROEnvelopeList& envelopes) {
    if (envelopes.size() > kMaxEnvelopes)
        throw EROFrameError(Format("A message carries at most %zu envelopes.", kMaxEnvelopes));
    // The size travels in a 32-bit field, and the cast further down would silently cut a larger
    // value.
    if (body.size() > 0xFFFFFFFFu)
        throw EROFrameError("The message body is larger than 4 GiB.");
    if (header.Attributes.size() > kMaxAttributes)
        throw EROFrameError(Format("A message carries at most %zu attributes.", kMaxAttributes));

    // Inner frame.
    TROBytes inner;
    // Only a first guess that saves reallocations: a body of 1000 bytes reserves 564, and the
    // vector grows if that is too little.
    inner.reserve(64 + body.size() / 2);
    Writer w(inner);
    w.U8(std::uint8_t(header.Format));
    w.U8(std::uint8_t(header.Kind));
    w.Raw(header.ClientID.ToBytes());
    w.Raw(header.RequestID.ToBytes());
    w.I64(header.Time);
    w.U32(static_cast<std::uint32_t>(header.Attributes.size()));
    for (const auto& [name, value] : header.Attributes) {
        w.Text(name);
        w.Text(value);
    }
    w.Text(header.LibraryName);
    w.Text(header.InterfaceName);
    w.Text(header.MessageName);
    if (header.Kind == TROMessageKind::Exception) {
        w.Text(header.FaultName);
        w.Text(header.FaultMessage);
    }
    TROBytes packed;
    bool compressed = false;
    if (options.Compress && body.size() >= ROCompression::kMinCompressedBodySize) {
        const int level =
            body.size() >= ROCompression::kFastLevelBodySize ? ROCompression::kFastLevel : ROCompression::kDefaultLevel;
        packed = ROCompression::CompressChunks(body, options.CompressionBufferSize, level, options.Streams);
        // Packed data that came out no shorter is dropped and the body goes out as it is, with
        // flag 0.
        compressed = packed.size() < body.size();
    }
    w.U8(compressed ? 1 : 0);
    // The unpacked size is written in both cases; Decode checks it against its limit before
    // inflating.
    w.U32(static_cast<std::uint32_t>(body.size()));
    w.Raw(compressed ? std::span<const std::uint8_t>(packed) : body);

    // Outer header; it is the additional authenticated data of every envelope.
    TROBytes outer;
    Writer o(outer);
    o.Raw(kMagic);
    o.U8(kVersion);
    o.U8(static_cast<std::uint8_t>(envelopes.size()));
    for (const auto& envelope : envelopes) {
        // The marker's length is stored in one byte, hence the limit of 255.
        const std::string marker = envelope->EnvelopeMarker();
        if (marker.empty() || marker.size() > 255)
            throw EROFrameError("An envelope marker must have 1 to 255 characters.");
        o.U8(static_cast<std::uint8_t>(marker.size()));
        o.Raw({reinterpret_cast<const std::uint8_t*>(marker.data()), marker.size()});
    }
    // Taken before the payload is appended, so it covers the magic, version, count and markers
    // only. Decode must hand Unwrap the same bytes.
    const TROBytes aad = outer;
    TROBytes payload = std::move(inner);
    for (const auto& envelope : envelopes)
        payload = envelope->Wrap(payload, aad);
    outer.insert(outer.end(), payload.begin(), payload.end());
    return outer;
}

bool LooksLikeFrame(std::span<const std::uint8_t> wire) {
    // Six bytes are the shortest outer header: four of magic, the version and the envelope count.
    // The version itself is not judged here.
    return wire.size() >= 6 && std::memcmp(wire.data(), kMagic, 4) == 0;
}

TRODecodedFrame Decode(std::span<const std::uint8_t> wire, const TROEnvelopeList& envelopes, std::size_t maxBodySize,
                       TROZlibStreams* streams) {
    Reader outer(wire);
    if (!LooksLikeFrame(wire))
        throw EROFrameError("The data is not a remote-call message.");
    outer.Raw(4);
    if (const std::uint8_t version = outer.U8(); version != kVersion)
        throw EROFrameError(Format("The message has an unknown frame version (%u).", version));
    const std::uint8_t count = outer.U8();
    if (count > kMaxEnvelopes)
        throw EROFrameError("The message names too many envelopes.");
    std::vector<const TROMessageEnvelope*> applied;
    // The frame's own order of markers is kept in applied, so the receiver's list may be ordered
    // differently from the sender's.
    for (std::uint8_t i = 0; i < count; ++i) {
        const std::uint8_t len = outer.U8();
        auto bytes = outer.Raw(len);
        const std::string marker(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const auto it = std::find_if(envelopes.begin(), envelopes.end(),
                                     [&](const auto& e) { return e->EnvelopeMarker() == marker; });
        if (it == envelopes.end())
            throw EROEnvelopeError(Format("The message is wrapped in an unknown envelope \"%s\".", marker.c_str()));
        applied.push_back(it->get());
    }
    // The loop above refuses envelopes the receiver does not know; this one refuses frames that
    // lack one it expects. With A and B configured, a frame naming only A passes the first loop
    // and fails here on B.
    for (const auto& envelope : envelopes) {
        if (std::find(applied.begin(), applied.end(), envelope.get()) == applied.end())
            throw EROEnvelopeError(
                Format("The message is not wrapped in the \"%s\" envelope.", envelope->EnvelopeMarker().c_str()));
    }
    // The outer header exactly as received: one marker of 3 characters gives 4 + 1 + 1 + 1 + 3 =
    // 10 bytes.
    const auto aad = wire.first(outer.Pos());
    const auto sealed = outer.Rest();
    TROBytes inner(sealed.begin(), sealed.end());
    // The envelope applied last is the outermost, so it comes off first: markers A, B mean B is
    // unwrapped, then A. Without envelopes inner is already the plain inner frame.
    for (auto it = applied.rbegin(); it != applied.rend(); ++it)
        inner = (*it)->Unwrap(inner, aad);

    TRODecodedFrame frame;
    TROFrameHeader& h = frame.Header;
    Reader r(inner);
    const std::uint8_t format = r.U8();
    if (!ValidFormat(format))
        throw EROFrameError(Format("The message has an unknown format (%u).", format));
    h.Format = TROMessageFormat(format);
    const std::uint8_t kind = r.U8();
    if (!ValidKind(kind))
        throw EROFrameError(Format("The message has an unknown kind (%u).", kind));
    h.Kind = TROMessageKind(kind);
    // FromBytes gets a bare pointer without a length; Raw(16) has made sure that the 16 bytes
    // exist.
    h.ClientID = TGUID::FromBytes(r.Raw(16).data());
    h.RequestID = TGUID::FromBytes(r.Raw(16).data());
    h.Time = r.I64();
    const std::uint32_t attributes = r.U32();
    if (attributes > kMaxAttributes)
        throw EROFrameError(Format("The message carries too many attributes (%u).", attributes));
    for (std::uint32_t i = 0; i < attributes; ++i) {
        std::string name = r.Text();
        std::string value = r.Text();
        // Order and repeated names are kept as sent; nothing is merged.
        h.Attributes.emplace_back(std::move(name), std::move(value));
    }
    h.LibraryName = r.Text();
    h.InterfaceName = r.Text();
    h.MessageName = r.Text();
    // The two fault texts are present for this kind only, so reading them for another kind would
    // shift every field after them.
    if (h.Kind == TROMessageKind::Exception) {
        h.FaultName = r.Text();
        h.FaultMessage = r.Text();
    }
    const std::uint8_t flags = r.U8();
    if (flags > 1)
        throw EROFrameError(Format("The message has unknown body flags (%u).", flags));
    const std::uint32_t bodySize = r.U32();
    // Tested on the declared size, before memory is spent on the body. A body of exactly
    // maxBodySize passes.
    if (bodySize > maxBodySize)
        throw EROFrameError(
            Format("The message body of %u bytes is larger than the limit of %zu bytes.", bodySize, maxBodySize));
    auto rest = r.Rest();
    frame.WasCompressed = flags == 1;
    if (frame.WasCompressed) {
        frame.Body = ROCompression::InflateChunks(rest, bodySize, maxBodySize, streams);
    } else {
        // The body is the last field, so the rest must match exactly: 10 declared with 12 left is
        // refused just like 10 declared with 8 left.
        if (rest.size() != bodySize)
            throw EROFrameError("The message body is not as long as it declares.");
        frame.Body.assign(rest.begin(), rest.end());
    }
    return frame;
}

} // namespace torvane::ROFrame
