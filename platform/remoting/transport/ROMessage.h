#pragma once
// Message base: one call's request or reply. A proxy initialises a request
// (library, interface, operation), writes the in-parameters by name, finalises,
// has the channel dispatch it, and reads the result and out-parameters from
// the reply in the same object. The server side reads a request and writes a
// response or a fault the same way. Messages are shared-owned
// (std::shared_ptr): every proxy of one location holds the one message.
//
// The frame around the values is in ROMessageFrame.h and docs/wire.md; the
// values go through the serializer of the concrete message (TROBinMessage,
// TROSOAPMessage).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remoting/ROException.h"
#include "platform/remoting/ROGuid.h"
#include "platform/remoting/ROSerializer.h"
#include "platform/remoting/transport/ROMessageFrame.h"

namespace torvane {

class TROTransportChannel;
class TROMessage;

// The server no longer knows the session the request names. Channels hand it
// to OnLoginNeeded; other failures go to OnFailure.
class EROSessionNotFound : public EROException {
public:
    using EROException::EROException;
    static const TROClassInfo& ClassInfo();
    const TROClassInfo& GetClassInfo() const override { return ClassInfo(); }
    [[noreturn]] void Raise() override { throw std::move(*this); }
};

// The server refused a request that repeats one it has received before, or
// whose time is too far from the server's clock (docs/wire.md, "Replays").
// Sending it again under a fresh request id does not help a wrong clock.
class EROStaleRequest : public EROException {
public:
    using EROException::EROException;
    static const TROClassInfo& ClassInfo();
    const TROClassInfo& GetClassInfo() const override { return ClassInfo(); }
    [[noreturn]] void Raise() override { throw std::move(*this); }
};

// Registers the layer's own fault classes (EROSessionNotFound,
// EROStaleRequest) with the exception registry; every message does it on
// creation, once per process.
void RegisterMessageLayerFaults();

// Raised when a message is used out of order (reading before a reply was read,
// writing before a request was initialised) or its body cannot be parsed.
class EROMessageError : public Exception {
public:
    using Exception::Exception;
};

// OnInitializeMessage: (message, interface name, operation name), fired when a
// request is initialised.
using TROInitializeMessageEvent =
    std::function<void(TROMessage& sender, const std::string& interfaceName, const std::string& messageName)>;
// OnWriteToStream and OnReadFromStream: (message, the frame bytes), fired when
// a frame has been written for sending and when a received frame is read.
using TROStreamEvent = std::function<void(TROMessage& sender, std::span<const std::uint8_t> stream)>;

// The envelopes a message applies to every frame it writes and expects on
// every frame it reads.
class TROMessageEnvelopes {
public:
    struct Item {
        std::shared_ptr<TROMessageEnvelope> Envelope;
    };
    // Appends an empty item; set its Envelope.
    Item& Add();
    int Count() const { return static_cast<int>(items_.size()); }
    Item& operator[](int index) { return *items_.at(static_cast<std::size_t>(index)); }
    const Item& operator[](int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    void Clear() { items_.clear(); }
    // The envelopes of the items that have one, in order.
    TROEnvelopeList List() const;

private:
    std::vector<std::unique_ptr<Item>> items_;
};

class TROMessage : public std::enable_shared_from_this<TROMessage> {
public:
    TROMessage();
    virtual ~TROMessage();
    TROMessage(const TROMessage&) = delete;
    TROMessage& operator=(const TROMessage&) = delete;

    // --- properties
    const TGUID& ClientID() const { return clientID_; }
    void SetClientID(const TGUID& id) { clientID_ = id; }
    TROMessageEnvelopes& Envelopes() { return envelopes_; }
    const TROMessageEnvelopes& Envelopes() const { return envelopes_; }
    // The largest body this message accepts when reading.
    std::size_t MaxMessageSize = ROFrame::kDefaultMaxMessageSize;

    TROInitializeMessageEvent OnInitializeMessage;
    TROStreamEvent OnWriteToStream;
    TROStreamEvent OnReadFromStream;

    // --- per-call attributes, kept per channel; the ones set for the channel
    // a request was initialised with travel in its header.
    void SetAttributes(const TROTransportChannel* channel, const std::vector<std::string>& names,
                       const std::vector<std::string>& values);
    void UnsetAttributes(const TROTransportChannel* channel);
    // The attributes set for a channel (empty when none).
    TROAttributeList AttributesFor(const TROTransportChannel* channel) const;
    // The attributes of the frame read last.
    const TROAttributeList& ReceivedAttributes() const { return header_.Attributes; }

    // --- client side
    void InitializeRequestMessage(const TROTransportChannel* channel, const std::string& libraryName,
                                  const std::string& interfaceName, const std::string& messageName);

    // --- server side
    // A response to a request read by ReadFromStream: by request, or by this
    // message when request is null. It goes to the same interface and
    // operation, under the request's client id.
    void InitializeResponseMessage(const TROMessage* request = nullptr);
    // A fault reply to a request (as above): the fault's class name and text;
    // fault, when given, writes its own fields into the body.
    void InitializeExceptionMessage(const std::string& faultClassName, const std::string& faultText,
                                    EROException* fault = nullptr, const TROMessage* request = nullptr);
    // A fault reply to a request known only by its header (one whose values
    // could not be read).
    void InitializeExceptionMessage(const TROFrameHeader& request, const std::string& faultClassName,
                                    const std::string& faultText);

    // --- named typed values (parameters and results)
    void WriteInteger(std::string_view name, int32_t value);
    void WriteInt64(std::string_view name, int64_t value);
    void WriteBoolean(std::string_view name, bool value);
    void WriteEnumeration(std::string_view name, const TROEnumInfo& type, int ordinal);
    void WriteString(std::string_view name, const std::string& value);
    void WriteDateTime(std::string_view name, TDateTime value);
    void WriteDouble(std::string_view name, double value);
    void WriteCurrency(std::string_view name, Currency value);
    void WriteBinary(std::string_view name, const TROBinaryMemoryStream* value);
    void WriteRecord(std::string_view name, const TROClassInfo& declared, TROComplexType* value);
    void WriteArray(std::string_view name, const TROClassInfo& declared, TROArray* value);
    template <class T> void WriteRecord(std::string_view name, T* value) { WriteRecord(name, T::ClassInfo(), value); }
    template <class T> void WriteArray(std::string_view name, T* value) { WriteArray(name, T::ClassInfo(), value); }

    // Reading hands the current value in and stores what comes back.
    void ReadInteger(std::string_view name, int32_t& value);
    void ReadInt64(std::string_view name, int64_t& value);
    void ReadBoolean(std::string_view name, bool& value);
    void ReadEnumeration(std::string_view name, const TROEnumInfo& type, int& ordinal);
    void ReadString(std::string_view name, std::string& value);
    void ReadDateTime(std::string_view name, TDateTime& value);
    void ReadDouble(std::string_view name, double& value);
    void ReadCurrency(std::string_view name, Currency& value);
    void ReadBinary(std::string_view name, std::unique_ptr<TROBinaryMemoryStream>& value);
    void ReadRecord(std::string_view name, const TROClassInfo& declared, std::unique_ptr<TROComplexType>& value);
    void ReadArray(std::string_view name, const TROClassInfo& declared, std::unique_ptr<TROArray>& value);
    template <class T> void ReadRecord(std::string_view name, std::unique_ptr<T>& value) {
        std::unique_ptr<TROComplexType> read;
        ReadRecord(name, T::ClassInfo(), read);
        value.reset(static_cast<T*>(read.release()));
    }
    template <class T> void ReadArray(std::string_view name, std::unique_ptr<T>& value) {
        std::unique_ptr<TROArray> read;
        ReadArray(name, T::ClassInfo(), read);
        value.reset(static_cast<T*>(read.release()));
    }

    // The serializer of the value being written or read (raises
    // EROMessageError when the message is neither writing nor reading).
    TROSerializer& Serializer();

    // Ends writing: the body is complete.
    void Finalize();
    // The frame of the finalised message (fires OnWriteToStream). A request
    // gets a fresh request id and the current time; a reply names the
    // request it answers.
    TROBytes WriteToStream(TROZlibStreams* streams = nullptr);

    // A finalised request kept apart from the message, so that a call made
    // on the same message in between (a re-login) cannot change it.
    struct TSavedRequest {
        TROFrameHeader Header;
        TROBytes Body;
    };
    // The finalised request (finalising it when still being written).
    TSavedRequest SaveRequest();
    // The frame of a saved request under a fresh request id and the current
    // time (fires OnWriteToStream); the reply read next must answer it.
    TROBytes WriteToStream(TSavedRequest& request, TROZlibStreams* streams = nullptr);

    // Reads a received frame (fires OnReadFromStream). A response or request
    // is then ready for reading; a fault reply raises the fault's registered
    // class with "An exception was raised on the server: %s". After this
    // message wrote a request, a reply that names another request is refused
    // with EROMessageError before anything of it is read.
    void ReadFromStream(std::span<const std::uint8_t> frame, TROZlibStreams* streams = nullptr);
    // The same for a frame that ROFrame::Decode has opened already (the
    // server decodes first to learn the format).
    void ReadFromFrame(TRODecodedFrame frame);
    // Drops the body and the serializer; the message keeps its settings.
    void FreeStream();
    // Ends reading the values of a received request or reply: raises
    // EROMessageError when bytes follow the last value read.
    void EndReading();

    // --- what the current message is
    TROMessageKind MessageKind() const { return header_.Kind; }
    const std::string& LibraryName() const { return header_.LibraryName; }
    const std::string& InterfaceName() const { return header_.InterfaceName; }
    const std::string& MessageName() const { return header_.MessageName; }
    // The client id of the frame read last (server side: the caller's).
    const TGUID& ReceivedClientID() const { return receivedClientID_; }
    // Whether the frame read last had a compressed body.
    bool ReceivedCompressed() const { return receivedCompressed_; }
    virtual TROMessageFormat Format() const = 0;

protected:
    // Whether and how the body is compressed when written.
    virtual bool CompressBody() const { return false; }
    virtual std::size_t CompressionChunkSize() const { return 262144; }
    // Starts a body for the header just set up (header() tells kind and names).
    virtual void StartWriting() = 0;
    // The finished body bytes.
    virtual TROBytes FinishWriting() = 0;
    // Makes body readable for the header just read; raises EROMessageError
    // for a body that cannot be parsed.
    virtual void StartReading(TROBytes body) = 0;
    // The active serializer, or nullptr.
    virtual TROSerializer* ActiveSerializer() = 0;
    // How many bytes of the body being read follow the values read so far
    // (0 for a format whose document ends with its last value).
    virtual std::size_t UnreadBytes() const { return 0; }
    // Drops the body and serializer.
    virtual void ClearBody() = 0;

    const TROFrameHeader& header() const { return header_; }

private:
    enum class State { Idle, Writing, Finalised, Reading };
    void BeginWrite(TROMessageKind kind);
    TROBytes EncodeFrame(TROFrameHeader& header, std::span<const std::uint8_t> body, TROZlibStreams* streams);
    TROSerializer& WritingSerializer();
    TROSerializer& ReadingSerializer();

    TGUID clientID_;
    TGUID receivedClientID_;
    bool receivedCompressed_ = false;
    TROMessageEnvelopes envelopes_;
    std::map<const TROTransportChannel*, TROAttributeList> attributes_;
    TROFrameHeader header_;
    TROBytes body_;
    State state_ = State::Idle;
    // The id of the request written last, until its reply is read.
    std::optional<TGUID> awaitedRequestID_;
};

using IROMessage = std::shared_ptr<TROMessage>;

} // namespace torvane
