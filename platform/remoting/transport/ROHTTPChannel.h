#pragma once
// HTTP transport over the program's network client: one client per channel,
// reused for every call so the connection stays open between calls
// (keep-alive). Only http and https; redirects are not followed. A failure
// raises EROTransportError with the network failure's kind.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "platform/remoting/transport/ROChannel.h"
#include "platform/remoting/transport/ROMessageFrame.h"

namespace torvane {

class TNetClient;

class TROHTTPChannel : public TROTransportChannel {
public:
    TROHTTPChannel();
    ~TROHTTPChannel() override;

    const std::string& TargetURL() const { return targetURL_; }
    void SetTargetURL(const std::string& url) { targetURL_ = url; }

    // Milliseconds allowed to open the connection and for the whole exchange.
    long ConnectTimeout = 10000;
    long Timeout = 120000;
    // The largest reply accepted; a longer one fails the call.
    std::size_t MaxReplySize = ROFrame::kDefaultMaxMessageSize + 65536;

    TROBytes SendRequest(std::span<const std::uint8_t> request) override;
    std::string TargetText() const override { return targetURL_; }

private:
    std::string targetURL_;
    std::unique_ptr<TNetClient> client_;
    std::mutex mutex_; // one exchange at a time on the one client
};

// The name the service locations' documentation uses for the HTTP channel.
using TROWinInetHTTPChannel = TROHTTPChannel;

} // namespace torvane
