/*
 * Sends a request frame as the body of an HTTP POST and returns the body of the answer as the
 * reply frame. The sink appends the body to a local buffer while the client runs the exchange.
 * Network errors and any status other than 200 leave as EROTransportError, so a caller gets either
 * a reply or an exception.
 */
#include "platform/remoting/transport/ROHTTPChannel.h"

#include "platform/net/NetClient.h"

namespace torvane {

namespace {

// Collects the reply frame.
class TReplySink : public INetSink {
public:
    explicit TReplySink(TROBytes& reply) : reply_(reply) {}
    // Appends, so a body delivered in several pieces ends up as one frame.
    void Write(std::string_view data) override { reply_.insert(reply_.end(), data.begin(), data.end()); }

private:
    TROBytes& reply_;
};

} // namespace

TROHTTPChannel::TROHTTPChannel() : client_(std::make_unique<TNetClient>()) {}

TROHTTPChannel::~TROHTTPChannel() = default;

TROBytes TROHTTPChannel::SendRequest(std::span<const std::uint8_t> request) {
    // Held until the exchange ends, so concurrent callers queue for the client.
    std::lock_guard<std::mutex> lock(mutex_);
    if (Trim(targetURL_).empty())
        throw EROTransportError("The channel has no target URL.");
    // Copied on each call, so a changed limit applies from the next request.
    client_->ConnectTimeoutMs = ConnectTimeout;
    client_->TimeoutMs = Timeout;
    client_->MaxBodySize = MaxReplySize;
    TROBytes reply;
    TReplySink sink(reply);
    TNetResponse response;
    try {
        response =
            client_->Post(targetURL_, std::string_view(reinterpret_cast<const char*>(request.data()), request.size()),
                          {{"Content-Type", "application/octet-stream"}}, sink);
    } catch (const ENetError& error) {
        throw EROTransportError(error.what(), error.Kind(), error.HttpStatus());
    }
    // A reply frame comes only with 200; any other answer is no reply.
    if (response.Status != 200)
        throw EROTransportError(
            Format("The server at %s answered with HTTP status %ld.", targetURL_.c_str(), response.Status),
            TNetErrorKind::HttpStatus, response.Status);
    return reply;
}

} // namespace torvane
