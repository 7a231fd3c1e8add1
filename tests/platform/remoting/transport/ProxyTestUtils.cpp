/*
 * Lets a generated proxy run a whole call without a server and leaves a trace of it. The message
 * points the recorder at its write or read list and makes it available; each value then adds one
 * "Name:Type" entry, and reads also hand back a fixed value or a new object. In between, the
 * channel decodes the request frame, keeps its header and builds a reply that echoes the request's
 * identity.
 */
#include "tests/platform/remoting/transport/ProxyTestUtils.h"

namespace torvane::test {

// ---- TCallRecorder -------------------------------------------------------------

void TCallRecorder::Add(std::string_view name, const std::string& type) {
    (Reading ? Reads : Writes).push_back(std::string(name) + ":" + type);
}

void TCallRecorder::ReadInteger(std::string_view n, int, int32_t& v) {
    Add(n, "Integer");
    v = 7;
}

void TCallRecorder::ReadInt64(std::string_view n, int, int64_t& v) {
    Add(n, "Int64");
    v = 7;
}

// Logs the enumeration's own name, so a row can tell one enumeration from another; ordinal 1 is
// True for a Boolean.
void TCallRecorder::ReadEnumeration(std::string_view n, int, const TROEnumInfo& t, int& v) {
    Add(n, t.Name);
    v = 1;
}

void TCallRecorder::ReadString(std::string_view n, int, std::string& v, int) {
    Add(n, "String");
    v = "read";
}

void TCallRecorder::ReadDateTime(std::string_view n, int, TDateTime& v) {
    Add(n, "DateTime");
    v = 1.5;
}

void TCallRecorder::ReadFloat(std::string_view n, int, double& v) {
    Add(n, "Double");
    v = 2.5;
}

void TCallRecorder::ReadFloat(std::string_view n, int, Currency& v) {
    Add(n, "Currency");
    v = Currency::FromRaw(3);
}

void TCallRecorder::ReadBinary(std::string_view n, int, std::unique_ptr<TROBinaryMemoryStream>& v) {
    Add(n, "Binary");
    v = std::make_unique<TROBinaryMemoryStream>("read");
}

void TCallRecorder::ReadRecord(std::string_view n, int, const TROClassInfo& d, std::unique_ptr<TROComplexType>& v) {
    Add(n, d.Name);
    v = d.CreateRecord();
}

// CreateRecord returns the base type, so ownership is released and taken over by v. The cast is
// unchecked: d must describe an array class.
void TCallRecorder::ReadArray(std::string_view n, int, const TROClassInfo& d, std::unique_ptr<TROArray>& v) {
    Add(n, d.Name);
    v.reset(static_cast<TROArray*>(d.CreateRecord().release()));
}

// ---- TRecordingMessage ---------------------------------------------------------

void TRecordingMessage::StartWriting() {
    Recorder.Reading = false;
    active_ = true;
}

// The body is ignored, since values come from the recorder.
void TRecordingMessage::StartReading(TROBytes) {
    Recorder.Reading = true;
    active_ = true;
}

// ---- TRecordingChannel ---------------------------------------------------------

TROBytes TRecordingChannel::SendRequest(std::span<const std::uint8_t> request) {
    // Decoded without envelopes, so the request must be sent without any.
    TRODecodedFrame frame = ROFrame::Decode(request, {});
    Requests.push_back(frame.Header);
    TROFrameHeader reply;
    reply.Kind = FaultName.empty() ? TROMessageKind::Response : TROMessageKind::Exception;
    reply.RequestID = frame.Header.RequestID;
    reply.InterfaceName = frame.Header.InterfaceName;
    reply.MessageName = frame.Header.MessageName;
    reply.FaultName = FaultName;
    reply.FaultMessage = "Session is Invalid";
    return ROFrame::Encode(reply, {}, TROFrameOptions{}, {});
}

// An empty list gives an empty text, which matches an operation row that writes or reads nothing.
std::string JoinWords(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : " ") + item;
    return out;
}

} // namespace torvane::test
