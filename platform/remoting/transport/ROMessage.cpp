/*
 * Carries one request or reply through its life: initialise, write values, finalise, encode, then
 * decode the answer and read its values. A state field guards the order, so a value call in the
 * wrong phase raises EROMessageError instead of touching a stale body. The concrete message
 * supplies the serializer and body bytes, while this base owns the header, attributes, envelopes
 * and the id of the request awaiting its reply. The header of a frame that was read stays in
 * place, because a reply without an explicit request is built from it.
 */
#include "platform/remoting/transport/ROMessage.h"

#include <mutex>
#include <utility>

#include "platform/remoting/ROClassRegistry.h"

namespace torvane {

namespace {

// A response or fault answers the request it names: same client, request id,
// interface and operation.
TROFrameHeader ReplyHeader(const TGUID& clientID, const TROFrameHeader& request) {
    // Returns a new header by value because callers may pass the very header they are about to
    // overwrite. The library name and attributes are left unset.
    TROFrameHeader h;
    h.ClientID = clientID;
    h.RequestID = request.RequestID;
    h.InterfaceName = request.InterfaceName;
    h.MessageName = request.MessageName;
    return h;
}

} // namespace

const TROClassInfo& EROSessionNotFound::ClassInfo() {
    static const TROClassInfo info = TROClassInfo::MakeException("EROSessionNotFound", &EROException::ClassInfo(),
                                                                 &TROCreateException<EROSessionNotFound>);
    return info;
}

const TROClassInfo& EROStaleRequest::ClassInfo() {
    static const TROClassInfo info = TROClassInfo::MakeException("EROStaleRequest", &EROException::ClassInfo(),
                                                                 &TROCreateException<EROStaleRequest>);
    return info;
}

void RegisterMessageLayerFaults() {
    // Messages may be created on several threads at once; the flag lets one of them register while
    // the others wait.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterExceptionClass(EROSessionNotFound::ClassInfo());
        RegisterExceptionClass(EROStaleRequest::ClassInfo());
    });
}

TROMessageEnvelopes::Item& TROMessageEnvelopes::Add() {
    // Each item has its own heap allocation, so the returned reference stays valid when the vector
    // grows, until Clear.
    items_.push_back(std::make_unique<Item>());
    return *items_.back();
}

TROEnvelopeList TROMessageEnvelopes::List() const {
    TROEnvelopeList list;
    // An item whose Envelope is not set yet is skipped: three items with the second one empty give
    // a list of two.
    for (const auto& item : items_)
        if (item->Envelope)
            list.push_back(item->Envelope);
    return list;
}

TROMessage::TROMessage() { RegisterMessageLayerFaults(); }

TROMessage::~TROMessage() = default;

void TROMessage::SetAttributes(const TROTransportChannel* channel, const std::vector<std::string>& names,
                               const std::vector<std::string>& values) {
    // Checked before the list is touched, so a mismatch leaves the channel's attributes unchanged.
    if (names.size() != values.size())
        throw EROMessageError("Attribute names and values differ in number.");
    TROAttributeList& list = attributes_[channel];
    for (std::size_t i = 0; i < names.size(); ++i) {
        bool replaced = false;
        // Names match without regard to ASCII case and the first spelling is kept: setting "Lang"
        // to "en" and then "LANG" to "de" leaves one entry, "Lang" with "de".
        for (auto& [name, value] : list)
            if (SameTextAscii(name, names[i])) {
                value = values[i];
                replaced = true;
            }
        if (!replaced)
            list.emplace_back(names[i], values[i]);
    }
}

void TROMessage::UnsetAttributes(const TROTransportChannel* channel) { attributes_.erase(channel); }

TROAttributeList TROMessage::AttributesFor(const TROTransportChannel* channel) const {
    const auto it = attributes_.find(channel);
    return it == attributes_.end() ? TROAttributeList{} : it->second;
}

// The caller must have assigned header_ first: kind and format are filled into it here, and
// StartWriting may read it to begin the body. Any earlier body is dropped.
void TROMessage::BeginWrite(TROMessageKind kind) {
    ClearBody();
    body_.clear();
    header_.Kind = kind;
    header_.Format = Format();
    state_ = State::Writing;
    StartWriting();
}

void TROMessage::InitializeRequestMessage(const TROTransportChannel* channel, const std::string& libraryName,
                                          const std::string& interfaceName, const std::string& messageName) {
    TROFrameHeader h;
    h.ClientID = clientID_;
    // Copied now, so attributes changed later affect the next request initialised, not this one.
    h.Attributes = AttributesFor(channel);
    h.LibraryName = libraryName;
    h.InterfaceName = interfaceName;
    h.MessageName = messageName;
    header_ = std::move(h);
    BeginWrite(TROMessageKind::Request);
    if (OnInitializeMessage) {
        // Called through a copy, so a handler that replaces or clears OnInitializeMessage does not
        // destroy the function that is running. The message is already in the writing state, so
        // the handler may write values of its own.
        const TROInitializeMessageEvent handler = OnInitializeMessage;
        handler(*this, interfaceName, messageName);
    }
}

void TROMessage::InitializeResponseMessage(const TROMessage* request) {
    if (!request)
        request = this;
    // Uses the client id that arrived with the request, not this message's own clientID_. When
    // request is this message, the old header is read in full before the new one replaces it.
    header_ = ReplyHeader(request->receivedClientID_, request->header_);
    BeginWrite(TROMessageKind::Response);
}

void TROMessage::InitializeExceptionMessage(const std::string& faultClassName, const std::string& faultText,
                                            EROException* fault, const TROMessage* request) {
    if (!request)
        request = this;
    TROFrameHeader h = ReplyHeader(request->receivedClientID_, request->header_);
    h.FaultName = faultClassName;
    h.FaultMessage = faultText;
    header_ = std::move(h);
    BeginWrite(TROMessageKind::Exception);
    // Must follow BeginWrite, since WritingSerializer refuses any state but writing. Without a
    // fault object the reply carries just the class name and text in its header.
    if (fault)
        fault->WriteToSerializer(WritingSerializer());
}

void TROMessage::InitializeExceptionMessage(const TROFrameHeader& request, const std::string& faultClassName,
                                            const std::string& faultText) {
    // Here the client id comes from the given header, because this message may not have read the
    // request itself.
    TROFrameHeader h = ReplyHeader(request.ClientID, request);
    h.FaultName = faultClassName;
    h.FaultMessage = faultText;
    header_ = std::move(h);
    BeginWrite(TROMessageKind::Exception);
}

TROSerializer& TROMessage::Serializer() {
    TROSerializer* s = ActiveSerializer();
    // The state is checked as well as the pointer, so a serializer still present after Finalize
    // cannot add to a finished body.
    if (!s || (state_ != State::Writing && state_ != State::Reading))
        throw EROMessageError("The message is neither being written nor read.");
    return *s;
}

TROSerializer& TROMessage::WritingSerializer() {
    if (state_ != State::Writing)
        throw EROMessageError("The message is not being written: initialise a request or reply first.");
    return Serializer();
}

TROSerializer& TROMessage::ReadingSerializer() {
    if (state_ != State::Reading)
        throw EROMessageError("The message holds no received values to read.");
    return Serializer();
}

// ---- named values

void TROMessage::WriteInteger(std::string_view name, int32_t value) {
    WritingSerializer().WriteInteger(name, -1, value);
}
void TROMessage::WriteInt64(std::string_view name, int64_t value) { WritingSerializer().WriteInt64(name, -1, value); }
void TROMessage::WriteBoolean(std::string_view name, bool value) {
    // A Boolean travels as an enumeration with ordinal 1 for true and 0 for false.
    WritingSerializer().WriteEnumeration(name, -1, BooleanTypeInfo(), value ? 1 : 0);
}
void TROMessage::WriteEnumeration(std::string_view name, const TROEnumInfo& type, int ordinal) {
    WritingSerializer().WriteEnumeration(name, -1, type, ordinal);
}
void TROMessage::WriteString(std::string_view name, const std::string& value) {
    WritingSerializer().WriteString(name, -1, value);
}
void TROMessage::WriteDateTime(std::string_view name, TDateTime value) {
    WritingSerializer().WriteDateTime(name, -1, value);
}
void TROMessage::WriteDouble(std::string_view name, double value) { WritingSerializer().WriteFloat(name, -1, value); }
void TROMessage::WriteCurrency(std::string_view name, Currency value) {
    WritingSerializer().WriteFloat(name, -1, value);
}
void TROMessage::WriteBinary(std::string_view name, const TROBinaryMemoryStream* value) {
    WritingSerializer().WriteBinary(name, -1, value);
}
void TROMessage::WriteRecord(std::string_view name, const TROClassInfo& declared, TROComplexType* value) {
    WritingSerializer().WriteRecord(name, -1, declared, value);
}
void TROMessage::WriteArray(std::string_view name, const TROClassInfo& declared, TROArray* value) {
    WritingSerializer().WriteArray(name, -1, declared, value);
}

void TROMessage::ReadInteger(std::string_view name, int32_t& value) {
    ReadingSerializer().ReadInteger(name, -1, value);
}
void TROMessage::ReadInt64(std::string_view name, int64_t& value) { ReadingSerializer().ReadInt64(name, -1, value); }
void TROMessage::ReadBoolean(std::string_view name, bool& value) {
    int ordinal = value ? 1 : 0;
    ReadingSerializer().ReadEnumeration(name, -1, BooleanTypeInfo(), ordinal);
    // Only the low byte decides: ordinals 1 and 255 read as true, 0 and 256 as false.
    value = (ordinal & 0xFF) != 0;
}
void TROMessage::ReadEnumeration(std::string_view name, const TROEnumInfo& type, int& ordinal) {
    ReadingSerializer().ReadEnumeration(name, -1, type, ordinal);
}
void TROMessage::ReadString(std::string_view name, std::string& value) {
    ReadingSerializer().ReadString(name, -1, value, -1);
}
void TROMessage::ReadDateTime(std::string_view name, TDateTime& value) {
    ReadingSerializer().ReadDateTime(name, -1, value);
}
void TROMessage::ReadDouble(std::string_view name, double& value) { ReadingSerializer().ReadFloat(name, -1, value); }
void TROMessage::ReadCurrency(std::string_view name, Currency& value) {
    ReadingSerializer().ReadFloat(name, -1, value);
}
void TROMessage::ReadBinary(std::string_view name, std::unique_ptr<TROBinaryMemoryStream>& value) {
    ReadingSerializer().ReadBinary(name, -1, value);
}
void TROMessage::ReadRecord(std::string_view name, const TROClassInfo& declared,
                            std::unique_ptr<TROComplexType>& value) {
    ReadingSerializer().ReadRecord(name, -1, declared, value);
}
void TROMessage::ReadArray(std::string_view name, const TROClassInfo& declared, std::unique_ptr<TROArray>& value) {
    ReadingSerializer().ReadArray(name, -1, declared, value);
}

// ---- frames

void TROMessage::Finalize() {
    // A second Finalize raises too, since the first one has already left the writing state.
    if (state_ != State::Writing)
        throw EROMessageError("The message is not being written: initialise a request or reply first.");
    body_ = FinishWriting();
    state_ = State::Finalised;
}

TROBytes TROMessage::WriteToStream(TROZlibStreams* streams) {
    // Finalises on demand, so an explicit Finalize is optional. The body is kept, so a finalised
    // request can be encoded again and gets a new id each time.
    if (state_ == State::Writing)
        Finalize();
    if (state_ != State::Finalised)
        throw EROMessageError("The message has not been written: initialise and finalise it first.");
    return EncodeFrame(header_, body_, streams);
}

TROMessage::TSavedRequest TROMessage::SaveRequest() {
    // Header and body are copied out, and the message itself stays finalised and usable.
    if (state_ == State::Writing)
        Finalize();
    if (state_ != State::Finalised || header_.Kind != TROMessageKind::Request)
        throw EROMessageError("The message holds no finalised request.");
    return TSavedRequest{header_, body_};
}

TROBytes TROMessage::WriteToStream(TSavedRequest& request, TROZlibStreams* streams) {
    // Does not look at the message's state, so it works after another call has used this message.
    // The new id and time are stored in the saved header, while envelopes and compression are the
    // message's current ones.
    return EncodeFrame(request.Header, request.Body, streams);
}

TROBytes TROMessage::EncodeFrame(TROFrameHeader& header, std::span<const std::uint8_t> body, TROZlibStreams* streams) {
    // Replies skip this and keep the id copied from the request they answer. The header is a
    // reference, so the caller's copy holds the id that was sent.
    if (header.Kind == TROMessageKind::Request)
        header.RequestID = TGUID::Create();
    header.Time = ROFrame::NowMilliseconds();
    TROFrameOptions options;
    options.Compress = CompressBody();
    options.CompressionBufferSize = CompressionChunkSize();
    options.Streams = streams;
    TROBytes frame = ROFrame::Encode(header, body, options, envelopes_.List());
    // Writing a reply clears any awaited id, and writing a request records the new one. This comes
    // after Encode, so a failed encoding leaves the earlier expectation as it was.
    awaitedRequestID_.reset();
    if (header.Kind == TROMessageKind::Request)
        awaitedRequestID_ = header.RequestID;
    if (OnWriteToStream) {
        const TROStreamEvent handler = OnWriteToStream;
        handler(*this, frame);
    }
    return frame;
}

void TROMessage::ReadFromStream(std::span<const std::uint8_t> frame, TROZlibStreams* streams) {
    // Fires before decoding, so the handler sees the bytes as received, even for a frame that is
    // then refused.
    if (OnReadFromStream) {
        const TROStreamEvent handler = OnReadFromStream;
        handler(*this, frame);
    }
    // The old body goes first, so a frame that fails to decode leaves the message idle rather than
    // readable with old values.
    ClearBody();
    body_.clear();
    state_ = State::Idle;
    TRODecodedFrame decoded = ROFrame::Decode(frame, envelopes_.List(), MaxMessageSize, streams);
    // The exchange clears the awaited id, so one written request checks one decoded reply. After
    // sending id A, a response or fault naming A passes, a response naming B is refused, and a
    // fault with an empty id passes. A frame of request kind is refused even if it names A. If
    // Decode throws, the id is still awaited.
    if (const std::optional<TGUID> awaited = std::exchange(awaitedRequestID_, std::nullopt)) {
        // A fault for a request the server could not read names none.
        const bool unreadRequestFault =
            decoded.Header.Kind == TROMessageKind::Exception && decoded.Header.RequestID.IsEmpty();
        if (decoded.Header.Kind == TROMessageKind::Request ||
            (decoded.Header.RequestID != *awaited && !unreadRequestFault))
            throw EROMessageError("The reply from the server answers another request.");
    }
    ReadFromFrame(std::move(decoded));
}

void TROMessage::ReadFromFrame(TRODecodedFrame decoded) {
    ClearBody();
    body_.clear();
    state_ = State::Idle;
    // Compared before the next line moves the header away.
    const bool sameFormat = decoded.Header.Format == Format();
    header_ = std::move(decoded.Header);
    receivedClientID_ = header_.ClientID;
    receivedCompressed_ = decoded.WasCompressed;
    if (header_.Kind == TROMessageKind::Exception) {
        // Built from the header alone, so the fault can be raised even when its body is in another
        // format or cannot be read.
        std::unique_ptr<EROException> fault = CreateServerException(header_.FaultName, header_.FaultMessage);
        if (sameFormat) {
            try {
                StartReading(std::move(decoded.Body));
                state_ = State::Reading;
                fault->ReadFromSerializer(*ActiveSerializer());
            } catch (const std::exception&) {
                // The fault is what the server said; fields it could not give
                // stay empty rather than hiding the fault behind a read error.
            }
        }
        // Cleanup has to come before Raise, which does not return. The header stays, so the
        // message still tells which operation failed.
        ClearBody();
        state_ = State::Idle;
        fault->Raise();
    }
    // By now the header and client id describe the received frame, but the state is idle, so
    // attempts to read values raise.
    if (!sameFormat)
        throw EROMessageError("The message arrived in another format than this message reads.");
    StartReading(std::move(decoded.Body));
    // Set after StartReading succeeds; a body that cannot be parsed leaves the message idle.
    state_ = State::Reading;
}

void TROMessage::EndReading() {
    if (state_ != State::Reading)
        throw EROMessageError("The message holds no received values to read.");
    // Catches a reader that expects fewer values than the sender wrote: 4 bytes left over raise, 0
    // pass. The state stays at reading. The free Format needs its namespace because the member
    // Format() hides it here.
    if (const std::size_t left = UnreadBytes(); left != 0)
        throw EROMessageError(torvane::Format("The message holds %zu bytes after its last value.", left));
}

void TROMessage::FreeStream() {
    ClearBody();
    body_.clear();
    // Asks for the memory back, since clear alone keeps the capacity and a long-lived message
    // would hold on to its largest body. The header, attributes and awaited request id are not
    // touched, so a reply can still be matched afterwards.
    body_.shrink_to_fit();
    state_ = State::Idle;
}

} // namespace torvane
