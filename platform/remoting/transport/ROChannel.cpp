#include "platform/remoting/transport/ROChannel.h"

#include "platform/remoting/transport/ROMessage.h"

namespace torvane {

bool IsSessionNotFoundFailure(const std::exception& error) {
    return dynamic_cast<const EROSessionNotFound*>(&error) != nullptr;
}

bool IsTransportFailure(const std::exception& error, TNetErrorKind kind) {
    const auto* transport = dynamic_cast<const EROTransportError*>(&error);
    return transport && transport->Kind() == kind;
}

void TROTransportChannel::Dispatch(TROMessage& message) {
    if (Encryption.EncryptionMethod != tetNone || Encryption.UseCompression)
        throw EROTransportError("Channel-level encryption and compression are not supported; "
                                "the message envelope protects the message.");
    // Keep this channel alive for the whole exchange, also when a handler
    // makes the factory replace it.
    std::shared_ptr<TROTransportChannel> self;
    try {
        self = shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        // A channel on the stack: its owner keeps it alive.
    }

    // The request is kept here, not in the message: a handler's nested call
    // (a re-login) on the same message cannot change what is re-sent. Every
    // sending gets a fresh request id, so the server takes a retry for a new
    // request rather than a replay.
    TROMessage::TSavedRequest request = message.SaveRequest();
    for (;;) {
        bool retry = false;
        try {
            TROBytes frame;
            {
                std::unique_lock kept(compressionMutex_, std::try_to_lock);
                frame = message.WriteToStream(request, kept ? &compression_ : nullptr);
            }
            const TROBytes reply = SendRequest(frame);
            {
                std::unique_lock kept(compressionMutex_, std::try_to_lock);
                message.ReadFromStream(reply, kept ? &compression_ : nullptr);
            }
            if (message.MessageKind() != TROMessageKind::Response)
                throw EROMessageError("The reply from the server is not a response.");
            return;
        } catch (const std::exception& error) {
            const TROChannelFailureEvent& handler = IsSessionNotFoundFailure(error) ? OnLoginNeeded : OnFailure;
            if (handler) {
                // Copy: the handler may replace the event it runs from.
                const TROChannelFailureEvent call = handler;
                call(*this, error, retry);
            }
            if (!retry)
                throw;
        }
    }
}

} // namespace torvane
