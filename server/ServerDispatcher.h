#pragma once
// The stand-in server's dispatcher: opens a request frame, finds the operation
// registered for its interface and operation name, lets it read parameters
// and write results, and answers with a reply frame. Every failure becomes a
// fault reply; nothing a request holds can make it raise. It serves the HTTP
// server and, registered as the in-process server, the in-process channel.
//
// Calls run side by side, each on its caller's thread (a connection's worker):
// the operation table, the replay guard, the sessions and the request log lock
// their own state briefly, the database gives every thread a connection of its
// own, and every thread keeps its own zlib streams.
//
// Every request must be fresh (TServerReplayGuard): a repeated request id or
// a time outside the replay window is answered with EROStaleRequest before
// any operation runs.
//
// For tests it keeps a request log (only once EnableRequestLog was called,
// bounded in entries and bytes) and lets them inject a fault or a delay for
// the next call.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/remoting/transport/RODLLChannel.h"
#include "platform/remoting/transport/ROMessage.h"
#include "server/ServerDatabase.h"
#include "server/ServerReplayGuard.h"

namespace torvane::server {

// A test's lost answer (TServerDispatcher::LoseAnswers): the call ran, its
// answer never reaches the caller.
class EROAnswerLost : public EROTransportError {
public:
    explicit EROAnswerLost(const std::string& operationName)
        : EROTransportError("The answer of " + operationName + " was lost.", TNetErrorKind::TimedOut) {}
};

// One call as an operation sees it: read the in-parameters from Request (by
// name, in order), write the result and out-parameters to Response. Raising
// an EROException (or a class derived from it) answers with that fault, its
// fields included; any other exception answers with a fault of class
// "EROServerError" and the exception's text.
struct TServerCall {
    TROMessage& Request;
    TROMessage& Response;
    TServerDatabase* Database; // null when the dispatcher has none
    const TGUID& ClientID;
    const std::string& InterfaceName;
    const std::string& MessageName;
    // An attribute the request carries (empty when absent).
    std::string Attribute(const std::string& name) const;
};

// The call's database; raises missingText ("The ... service has no
// database.") when the dispatcher has none.
TServerDatabase& RequireDatabase(TServerCall& call, const char* missingText);

using TServerOperation = std::function<void(TServerCall& call)>;

struct TServerLogEntry {
    std::uint64_t Sequence = 0;
    std::string LibraryName;
    std::string InterfaceName; // empty when the request could not be opened
    std::string MessageName;
    TGUID ClientID;
    TROMessageFormat Format = TROMessageFormat::Binary;
    std::size_t RequestSize = 0;
    std::string RequestDigest; // SHA-256 of the request frame, lower-case hex
    TROBytes RequestBytes;     // the frame itself when at most kKeepRequestBytes
    // SHA-256 of the opened request's body (its values), lower-case hex;
    // empty when the request could not be opened. A request sent again under
    // a fresh request id has another frame but the same body.
    std::string BodyDigest;
    bool Failed = false;
    std::string FaultName;
    std::string FaultMessage;
    double Milliseconds = 0;
};

class TServerDispatcher : public IROInProcessServer {
public:
    static constexpr std::size_t kKeepRequestBytes = 1 << 20;
    static constexpr std::size_t kMaxLogEntries = 1000;
    // The request log's entries together hold at most this many bytes.
    static constexpr std::size_t kMaxLogBytes = std::size_t(16) << 20;
    static constexpr std::size_t kCompressionBufferSize = 524288;
    // The largest request body the server accepts, before and after
    // inflating: the stand-in's requests are small, and reading one may
    // hold a few copies of it.
    static constexpr std::size_t kMaxRequestSize = std::size_t(16) << 20;

    // envelopePassword: the password of the AES envelope every frame must
    // carry; database may be null.
    TServerDispatcher(const std::string& envelopePassword, std::shared_ptr<TServerDatabase> database);
    ~TServerDispatcher() override;

    // Registers an operation; interface and operation names match without
    // case. Registering a name again replaces its operation.
    void RegisterOperation(const std::string& interfaceName, const std::string& operationName,
                           TServerOperation operation);
    bool HasOperation(const std::string& interfaceName, const std::string& operationName) const;

    TROBytes DispatchRequest(std::span<const std::uint8_t> request) override;

    TServerDatabase* Database() const { return database_.get(); }

    TServerReplayGuard& ReplayGuard() { return replayGuard_; }

    // --- test hooks
    // Starts keeping the request log (off by default: the program keeps it
    // only with --test-hooks).
    void EnableRequestLog(bool enable = true);
    std::vector<TServerLogEntry> RequestLog() const;
    void ClearRequestLog();
    // The next call that reaches an operation answers with this fault instead.
    void InjectFault(const std::string& faultClassName, const std::string& faultText);
    // The next request waits this long before it is handled.
    void InjectDelay(std::chrono::milliseconds delay);
    // The answers of the next `count` calls of that operation (any case) are
    // lost after the operation ran and committed: DispatchRequest raises
    // EROAnswerLost instead of answering, which the in-process channel
    // passes on as the failure of its exchange and the HTTP server answers
    // with HTTP 502. A count of 0 stops losing that operation's answers.
    void LoseAnswers(const std::string& operationName, int count = 1);

    // Receives one line per failed request (never secrets; text from the
    // request escaped by EscapeForLog); stderr in the program, nothing in
    // tests unless set.
    std::function<void(const std::string& line)> OnLog;

private:
    struct Fault {
        std::string Name;
        std::string Text;
    };
    TROBytes FaultFrame(const TRODecodedFrame* request, const std::string& name, const std::string& text);
    void Log(TServerLogEntry entry);
    // Whether this call's answer is lost (counts it).
    bool TakeLostAnswer(const std::string& operationName);

    TROEnvelopeList envelopes_;
    std::shared_ptr<TServerDatabase> database_;

    mutable std::shared_mutex operationsMutex_;
    std::map<std::string, TServerOperation> operations_; // "interface.operation", lower case

    TServerReplayGuard replayGuard_;

    mutable std::mutex logMutex_;
    std::mutex onLogMutex_; // one OnLog line at a time
    bool keepLog_ = false;
    std::deque<TServerLogEntry> log_;
    std::size_t logBytes_ = 0;
    std::uint64_t sequence_ = 0;
    std::optional<Fault> injectedFault_;
    std::optional<std::chrono::milliseconds> injectedDelay_;
    std::map<std::string, int> lostAnswers_; // operation name, lower case
};

} // namespace torvane::server
