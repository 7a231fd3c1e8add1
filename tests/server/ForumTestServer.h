#pragma once
// The stand-in server with its forum service for tests, and a client proxy
// over HTTP. Three sessions are known: two members who post as the forum
// authors "demo" (1001) and "dmarsh" (1002), and a guest with no forum
// author.
#include <memory>
#include <optional>
#include <string>

#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/forums/hvForums_Intf.h"
#include "server/ForumService.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane::test {

inline constexpr const char* kForumMemberSession = "{2B7C4D1E-5F60-4A71-8B92-C3D4E5F60718}";
inline constexpr const char* kForumOtherMemberSession = "{3C8D5E2F-6071-4B82-9CA3-D4E5F6071829}";
inline constexpr const char* kForumGuestSession = "{4D9E6F30-7182-4C93-ADB4-E5F60718293A}";
inline constexpr int kForumMemberAuthorId = 1001;
inline constexpr int kForumOtherMemberAuthorId = 1002;

inline server::TForumSessionLookup TestForumSessions() {
    return [](server::TServerCall&, const std::string& id) -> std::optional<server::TForumSession> {
        if (id == kForumMemberSession)
            return server::TForumSession{kForumMemberAuthorId};
        if (id == kForumOtherMemberSession)
            return server::TForumSession{kForumOtherMemberAuthorId};
        if (id == kForumGuestSession)
            return server::TForumSession{0};
        return std::nullopt;
    };
}

class TForumTestServer : public TTestServer {
public:
    TForumTestServer() { server::RegisterForumServices(Dispatcher(), TestForumSessions()); }

    // A forum service proxy over HTTP in binary messages.
    std::shared_ptr<IhvForumServices> Service() {
        auto channel = std::make_shared<TROHTTPChannel>();
        channel->SetTargetURL(Http().ServiceURL());
        return CohvForumServices::Create(MakeClientMessage(TROMessageFormat::Binary, Password()), channel);
    }

    // How many requests of an operation the server has seen.
    int Requests(const std::string& operation) const {
        int n = 0;
        for (const auto& e : const_cast<TForumTestServer*>(this)->Dispatcher().RequestLog())
            if (e.MessageName == operation)
                ++n;
        return n;
    }
};

} // namespace torvane::test
