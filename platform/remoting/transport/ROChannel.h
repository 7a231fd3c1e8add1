#pragma once
// Transport channel base: sends a message's request frame and hands the reply
// frame back to the message. A failure (transport error or server fault) goes
// to OnLoginNeeded when the server no longer knows the session, to OnFailure
// otherwise; while a handler sets retry, the channel sends the request it
// kept once more, under a fresh request id. Channels are shared-owned (std::shared_ptr): a proxy that
// holds one keeps it alive after the factory has replaced it.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "platform/SysUtils.h"
#include "platform/net/NetError.h"
#include "platform/remoting/transport/ROCompression.h"
#include "platform/remoting/transport/ROEncryption.h"

namespace torvane {

class TROMessage;
class TROTransportChannel;

// Raised when a request cannot be delivered or no reply comes back: a refused
// or timed-out connection, an HTTP status other than 200, a missing in-process
// server, a reply over the size limit. Its kind says which (a missing
// in-process server counts as HostUnreachable; a refusal of the channel's own
// settings as Other).
class EROTransportError : public ENetError {
public:
    explicit EROTransportError(const std::string& message, TNetErrorKind kind = TNetErrorKind::Other,
                               long httpStatus = 0)
        : ENetError(kind, message, httpStatus) {}
};

// Handler of OnFailure and OnLoginNeeded: the channel, the failure, and the
// retry flag (false on entry); setting it makes the channel send the request
// again. A handler may raise; its exception then replaces the failure.
using TROChannelFailureEvent =
    std::function<void(TROTransportChannel& sender, const std::exception& error, bool& retry)>;

class TROTransportChannel : public std::enable_shared_from_this<TROTransportChannel> {
public:
    TROTransportChannel() = default;
    virtual ~TROTransportChannel() = default;
    TROTransportChannel(const TROTransportChannel&) = delete;
    TROTransportChannel& operator=(const TROTransportChannel&) = delete;

    TROChannelFailureEvent OnFailure;
    TROChannelFailureEvent OnLoginNeeded;

    // Channel-level encryption settings (see TROEncryption); the program keeps
    // them off, and a channel refuses to send while anything else is asked.
    TROEncryption Encryption;
    TROEncryptionMethod EncryptionMethod() const { return Encryption.EncryptionMethod; }
    const std::string& EncryptionSendKey() const { return Encryption.EncryptionSendKey; }
    const std::string& EncryptionRecvKey() const { return Encryption.EncryptionRecvKey; }
    bool UseCompression() const { return Encryption.UseCompression; }

    // Sends the message's finalised request and reads the reply into the same
    // message. A fault reply raises the registered fault class.
    void Dispatch(TROMessage& message);

    // The transport's one exchange: request frame out, reply frame back.
    virtual TROBytes SendRequest(std::span<const std::uint8_t> request) = 0;

    // Text naming the target (URL or library path) for messages and logs.
    virtual std::string TargetText() const = 0;

private:
    // The channel's zlib streams, kept from call to call; an exchange that
    // finds them busy (another thread on the same channel) packs with fresh
    // ones instead of waiting.
    TROZlibStreams compression_;
    std::mutex compressionMutex_;
};

using IROTransportChannel = std::shared_ptr<TROTransportChannel>;

// True for the framework's session-not-found failure (EROSessionNotFound or a
// class derived from it).
bool IsSessionNotFoundFailure(const std::exception& error);

// True for a transport failure of the given kind raised by a channel, e.g.
// IsTransportFailure(error, TNetErrorKind::HostUnreachable) for a server that
// cannot be reached. A server's fault is never a transport failure.
bool IsTransportFailure(const std::exception& error, TNetErrorKind kind);

} // namespace torvane
