#pragma once
// The stand-in server with its vehicle service for tests, and a client proxy
// over HTTP. Two sessions are known: an editor of company 1 (may change shared
// and local values) and a viewer of company 2 (may change nothing).
#include <memory>
#include <optional>
#include <string>

#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "server/VehicleService.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane::test {

inline constexpr const char* kEditorSession = "{6F1A0C2E-0B5D-4A55-9C1E-2D8F3A4B5C61}";
inline constexpr const char* kViewerSession = "{7A2B1D3F-1C6E-4B66-8D2F-3E9A4B5C6D72}";

inline server::TVehicleSessionLookup TestVehicleSessions() {
    return [](server::TServerCall&, const std::string& id) -> std::optional<server::TVehicleSession> {
        if (id == kEditorSession)
            return server::TVehicleSession{1, true, true};
        if (id == kViewerSession)
            return server::TVehicleSession{2, false, false};
        return std::nullopt;
    };
}

class TVehicleTestServer : public TTestServer {
public:
    TVehicleTestServer() { server::RegisterVehicleServices(Dispatcher(), TestVehicleSessions()); }

    // A vehicle service proxy over HTTP in binary messages.
    std::shared_ptr<IhvVehicleServices> Service() {
        auto channel = std::make_shared<TROHTTPChannel>();
        channel->SetTargetURL(Http().ServiceURL());
        return CohvVehicleServices::Create(MakeClientMessage(TROMessageFormat::Binary, Password()), channel);
    }

    // How many requests of an operation the server has seen.
    int Requests(const std::string& operation) const {
        int n = 0;
        for (const auto& e : const_cast<TVehicleTestServer*>(this)->Dispatcher().RequestLog())
            if (e.MessageName == operation)
                ++n;
        return n;
    }
};

} // namespace torvane::test
