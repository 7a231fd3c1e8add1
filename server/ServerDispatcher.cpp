/*
 * Turns the bytes of one remoting request into the bytes of its answer. DispatchRequest decodes
 * the frame, passes it through the replay guard, finds the operation registered for its interface
 * and message, runs it and encodes the result or a fault in the request's own format. Threads may
 * dispatch side by side: the operation table has a reader-writer lock, while the request log, the
 * sequence counter and the injected faults, delays and lost answers share logMutex_. Neither lock
 * is held while an operation runs. The envelope created by the constructor serves both decoding
 * and encoding.
 */
#include "ServerDispatcher.h"

#include <botan/hash.h>
#include <botan/hex.h>

#include <thread>

#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/ROSOAPMessage.h"
#include "utils/LogText.h"

namespace torvane::server {

namespace {

// Both halves are lowered, so registration and look-up ignore ASCII case: "Shop" and "GetItem"
// give "shop.getitem". Code that touches operations_ must build its key here.
std::string OperationKey(const std::string& interfaceName, const std::string& operationName) {
    return LowerCaseAscii(interfaceName) + "." + LowerCaseAscii(operationName);
}

std::string Digest(std::span<const std::uint8_t> bytes) {
    // SHA-256 written as 64 hex digits, in lower case because of the false argument.
    auto sha = Botan::HashFunction::create_or_throw("SHA-256");
    sha->update(bytes.data(), bytes.size());
    return Botan::hex_encode(sha->final(), false);
}

std::shared_ptr<TROMessage> MakeMessage(TROMessageFormat format) {
    if (format == TROMessageFormat::SOAP)
        return std::make_shared<TROSOAPMessage>();
    // Any format other than SOAP ends up here as a binary message.
    auto message = std::make_shared<TROBinMessage>();
    message->CompressionBufferSize = TServerDispatcher::kCompressionBufferSize;
    return message;
}

// A fault's class name or text as the frame header can carry it: cut to the
// longest header text, never inside a UTF-8 sequence.
std::string HeaderText(const std::string& text) {
    if (text.size() <= ROFrame::kMaxHeaderText)
        return text;
    // The text is longer than the limit here, so text[end] is a valid index: the first byte that
    // would be cut off. While that byte is a UTF-8 continuation byte (10xxxxxx), the cut would
    // split a character, so end moves back to the lead byte, which is then dropped too. With a
    // two-byte character whose second byte sits at the limit, end moves back by one.
    std::size_t end = ROFrame::kMaxHeaderText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The zlib streams of the calling thread: a connection's worker keeps them
// from request to request.
TROZlibStreams& ThreadStreams() {
    // One set per thread lets decoding and writing use the streams without a lock; the reference
    // must stay on the thread that asked for it.
    thread_local TROZlibStreams streams;
    return streams;
}

// What an entry of the request log holds, roughly.
std::size_t LogEntryBytes(const TServerLogEntry& e) {
    // Log adds this figure when an entry goes in and subtracts it when the entry leaves, so it
    // must come out the same both times. It therefore counts sizes, not capacities.
    return sizeof(e) + e.RequestBytes.size() + e.LibraryName.size() + e.InterfaceName.size() + e.MessageName.size() +
           e.RequestDigest.size() + e.BodyDigest.size() + e.FaultName.size() + e.FaultMessage.size();
}

} // namespace

// A dispatcher may be built without a database. An operation that needs one calls this, and the
// exception becomes the fault answer of that call.
TServerDatabase& RequireDatabase(TServerCall& call, const char* missingText) {
    if (!call.Database)
        throw Exception(missingText);
    return *call.Database;
}

// Ignores ASCII case and returns the first match. An absent attribute and one with an empty value
// look the same to the caller.
std::string TServerCall::Attribute(const std::string& name) const {
    for (const auto& [key, value] : Request.ReceivedAttributes())
        if (SameTextAscii(key, name))
            return value;
    return std::string();
}

TServerDispatcher::TServerDispatcher(const std::string& envelopePassword, std::shared_ptr<TServerDatabase> database)
    : database_(std::move(database)) {
    RegisterMessageLayerFaults();
    envelopes_.push_back(std::make_shared<TROAESEncryptionEnvelope>(envelopePassword));
}

TServerDispatcher::~TServerDispatcher() = default;

void TServerDispatcher::RegisterOperation(const std::string& interfaceName, const std::string& operationName,
                                          TServerOperation operation) {
    // The exclusive lock allows registration while requests are being served. Registering the same
    // name again replaces the operation; a call already running keeps the copy it took.
    std::unique_lock lock(operationsMutex_);
    operations_[OperationKey(interfaceName, operationName)] = std::move(operation);
}

bool TServerDispatcher::HasOperation(const std::string& interfaceName, const std::string& operationName) const {
    std::shared_lock lock(operationsMutex_);
    return operations_.contains(OperationKey(interfaceName, operationName));
}

// Switching the log off also drops what it holds, and the byte count must return to zero with it.
// The sequence numbers run on.
void TServerDispatcher::EnableRequestLog(bool enable) {
    std::lock_guard lock(logMutex_);
    keepLog_ = enable;
    if (!enable) {
        log_.clear();
        logBytes_ = 0;
    }
}

std::vector<TServerLogEntry> TServerDispatcher::RequestLog() const {
    std::lock_guard lock(logMutex_);
    return {log_.begin(), log_.end()};
}

void TServerDispatcher::ClearRequestLog() {
    std::lock_guard lock(logMutex_);
    log_.clear();
    logBytes_ = 0;
}

// Holds one fault at a time: a second call before it is used replaces the first. It is taken by
// the next request that decodes and passes the replay guard, so a refused request does not use it
// up.
void TServerDispatcher::InjectFault(const std::string& faultClassName, const std::string& faultText) {
    std::lock_guard lock(logMutex_);
    injectedFault_ = Fault{faultClassName, faultText};
}

// Unlike an injected fault, the delay is taken before decoding, so even an unreadable request uses
// it up.
void TServerDispatcher::InjectDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(logMutex_);
    injectedDelay_ = delay;
}

void TServerDispatcher::LoseAnswers(const std::string& operationName, int count) {
    std::lock_guard lock(logMutex_);
    if (count > 0)
        lostAnswers_[LowerCaseAscii(operationName)] = count;
    else
        lostAnswers_.erase(LowerCaseAscii(operationName));
}

// Counts down one lost answer per call and removes the entry at zero. With a count of 2, two calls
// return true and the third returns false.
bool TServerDispatcher::TakeLostAnswer(const std::string& operationName) {
    std::lock_guard lock(logMutex_);
    const auto it = lostAnswers_.find(LowerCaseAscii(operationName));
    if (it == lostAnswers_.end())
        return false;
    if (--it->second <= 0)
        lostAnswers_.erase(it);
    return true;
}

void TServerDispatcher::Log(TServerLogEntry entry) {
    // OnLog runs under a mutex of its own, so calls to it do not overlap and logMutex_ is free
    // meanwhile: the callback may read the request log. Failures are reported even when the log is
    // not kept. Names and texts can come from the request, hence the escaping.
    if (entry.Failed && OnLog) {
        std::lock_guard lock(onLogMutex_);
        OnLog(Format("request %llu %s.%s failed: %s: %s", static_cast<unsigned long long>(entry.Sequence),
                     entry.InterfaceName.empty() ? "?" : EscapeForLog(entry.InterfaceName).c_str(),
                     entry.MessageName.empty() ? "?" : EscapeForLog(entry.MessageName).c_str(),
                     EscapeForLog(entry.FaultName).c_str(), EscapeForLog(entry.FaultMessage).c_str()));
    }
    std::lock_guard lock(logMutex_);
    // Read again here, since the log may have been switched off while the request ran.
    if (!keepLog_)
        return;
    logBytes_ += LogEntryBytes(entry);
    log_.push_back(std::move(entry));
    // Drops the oldest entries until both limits hold. The size test in the byte limit keeps the
    // newest entry even when it alone exceeds kMaxLogBytes.
    while (log_.size() > kMaxLogEntries || (logBytes_ > kMaxLogBytes && log_.size() > 1)) {
        logBytes_ -= LogEntryBytes(log_.front());
        log_.pop_front();
    }
}

// request is null when the frame could not be decoded; the answer then carries the header's
// default format and no ids or names from the request.
TROBytes TServerDispatcher::FaultFrame(const TRODecodedFrame* request, const std::string& name,
                                       const std::string& text) {
    TROFrameHeader header;
    header.Kind = TROMessageKind::Exception;
    if (request) {
        header.Format = request->Header.Format;
        header.ClientID = request->Header.ClientID;
        header.RequestID = request->Header.RequestID;
        header.InterfaceName = request->Header.InterfaceName;
        header.MessageName = request->Header.MessageName;
    }
    header.FaultName = HeaderText(name);
    header.FaultMessage = HeaderText(text);
    header.Time = ROFrame::NowMilliseconds();
    if (header.Format == TROMessageFormat::SOAP) {
        // The SOAP message writes its own fault document.
        auto message = MakeMessage(TROMessageFormat::SOAP);
        message->Envelopes().Add().Envelope = envelopes_.front();
        message->InitializeExceptionMessage(header, header.FaultName, header.FaultMessage);
        message->Finalize();
        return message->WriteToStream();
    }
    return ROFrame::Encode(header, {}, TROFrameOptions{}, envelopes_);
}

TROBytes TServerDispatcher::DispatchRequest(std::span<const std::uint8_t> request) {
    const auto started = std::chrono::steady_clock::now();
    TServerLogEntry entry;
    entry.RequestSize = request.size();
    bool keepLog = false;
    std::optional<std::chrono::milliseconds> delay;
    std::optional<Fault> injected;
    {
        std::lock_guard lock(logMutex_);
        entry.Sequence = ++sequence_;
        // Swapping with an empty optional takes the delay out under the lock, so one request gets
        // it; the sleep itself comes after the lock is released and holds up no other thread.
        delay.swap(injectedDelay_);
        keepLog = keepLog_;
    }
    // Works from the flag read above, outside the lock, so hashing does not block other requests.
    // The digest covers a request of any size, the bytes are kept only up to kKeepRequestBytes.
    if (keepLog) {
        entry.RequestDigest = Digest(request);
        if (request.size() <= kKeepRequestBytes)
            entry.RequestBytes.assign(request.begin(), request.end());
    }
    if (delay)
        std::this_thread::sleep_for(*delay);

    TRODecodedFrame decoded;
    bool opened = false;
    TROBytes reply;
    // Moves the entry into the log, so it must be the last use of entry on a path.
    auto finish = [&](bool failed, const std::string& faultName, const std::string& faultText) {
        entry.Failed = failed;
        entry.FaultName = faultName;
        entry.FaultMessage = faultText;
        entry.Milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        Log(std::move(entry));
    };
    // Builds the fault frame first, then logs. If even the frame cannot be encoded, the caller
    // gets empty bytes and the failure is still logged.
    auto fail = [&](const std::string& name, const std::string& text) -> TROBytes {
        TROBytes frame;
        try {
            frame = FaultFrame(opened ? &decoded : nullptr, name, text);
        } catch (const std::exception&) {
            // Cannot happen for the texts used here; answer without a body.
        }
        finish(true, name, text);
        return frame;
    };

    try {
        decoded = ROFrame::Decode(request, envelopes_, kMaxRequestSize, &ThreadStreams());
    } catch (const std::exception& error) {
        return fail("EROMessageError", error.what());
    }
    // From here on fail may copy the format, ids and names of decoded into its answer.
    opened = true;
    entry.LibraryName = decoded.Header.LibraryName;
    entry.InterfaceName = decoded.Header.InterfaceName;
    entry.MessageName = decoded.Header.MessageName;
    entry.ClientID = decoded.Header.ClientID;
    entry.Format = decoded.Header.Format;
    if (keepLog)
        entry.BodyDigest = Digest(decoded.Body);
    if (decoded.Header.Kind != TROMessageKind::Request)
        return fail("EROMessageError", "The message is not a request.");
    // An empty string means admitted. The check stands before the operation look-up, so a refused
    // request never reaches an operation.
    if (const std::string refusal =
            replayGuard_.Admit(decoded.Header.RequestID, decoded.Header.Time, ROFrame::NowMilliseconds());
        !refusal.empty())
        return fail("EROStaleRequest", refusal);

    {
        std::lock_guard lock(logMutex_);
        injected.swap(injectedFault_);
    }
    if (injected)
        return fail(injected->Name, injected->Text);

    // The operation is copied out under the shared lock and called after its release, so a long
    // call does not hold up RegisterOperation.
    TServerOperation operation;
    {
        std::shared_lock lock(operationsMutex_);
        const auto it = operations_.find(OperationKey(decoded.Header.InterfaceName, decoded.Header.MessageName));
        if (it != operations_.end())
            operation = it->second;
    }
    if (!operation)
        return fail("EROUnknownOperation",
                    Format("The server has no operation \"%s\" in \"%s\".", decoded.Header.MessageName.c_str(),
                           decoded.Header.InterfaceName.c_str()));

    const TROMessageFormat format = decoded.Header.Format;
    auto requestMessage = MakeMessage(format);
    auto response = MakeMessage(format);
    requestMessage->Envelopes().Add().Envelope = envelopes_.front();
    response->Envelopes().Add().Envelope = envelopes_.front();
    // Copied now because ReadFromFrame below takes decoded by move; the call and a later fault
    // frame still need these values.
    const std::string interfaceName = decoded.Header.InterfaceName;
    const std::string messageName = decoded.Header.MessageName;
    const TGUID clientID = decoded.Header.ClientID;
    const TGUID requestID = decoded.Header.RequestID;
    try {
        requestMessage->ReadFromFrame(std::move(decoded));
    } catch (const std::exception& error) {
        return fail("EROMessageError", error.what());
    }

    std::string faultName;
    std::string faultText;
    try {
        response->InitializeResponseMessage(requestMessage.get());
        TServerCall call{*requestMessage, *response, database_.get(), clientID, interfaceName, messageName};
        operation(call);
        response->Finalize();
        reply = response->WriteToStream(&ThreadStreams());
        // Asked only after the operation has run and its answer is written, so a call that fails
        // does not use up a count. The work stays done, but the caller gets an exception in place
        // of the reply.
        if (TakeLostAnswer(messageName)) {
            finish(true, "EROAnswerLost", "The answer was lost after the call.");
            throw EROAnswerLost(messageName);
        }
        finish(false, {}, {});
        return reply;
    } catch (const EROAnswerLost&) {
        // Stands before the broader handlers so that a lost answer leaves DispatchRequest as an
        // exception and is not turned into a fault answer.
        throw;
    } catch (EROException& fault) {
        faultName = fault.ClassName();
        faultText = fault.Message();
        try {
            // Reuses the response object, now as an exception message that carries the fault's own
            // fields. The header gets the shortened texts, the log the full ones.
            response->InitializeExceptionMessage(HeaderText(faultName), HeaderText(faultText), &fault,
                                                 requestMessage.get());
            response->Finalize();
            reply = response->WriteToStream(&ThreadStreams());
            finish(true, faultName, faultText);
            return reply;
        } catch (const std::exception&) {
            // The fault's fields could not be written: send it without them.
        }
    } catch (const EROMessageError& error) {
        // The request's values could not be read as the operation needs them.
        faultName = "EROMessageError";
        faultText = error.what();
    } catch (const std::exception& error) {
        faultName = "EROServerError";
        faultText = error.what();
    } catch (...) {
        faultName = "EROServerError";
        faultText = "Unknown error";
    }
    // Rebuild the header of the request for the fault frame.
    decoded = TRODecodedFrame{};
    // fail reads its header from decoded, which was moved from above. The format must be restored
    // as well, since it decides between a SOAP and a binary fault.
    decoded.Header.Format = format;
    decoded.Header.ClientID = clientID;
    decoded.Header.RequestID = requestID;
    decoded.Header.InterfaceName = interfaceName;
    decoded.Header.MessageName = messageName;
    return fail(faultName, faultText);
}

} // namespace torvane::server
