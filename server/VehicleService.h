#pragma once
// The vehicle service of the stand-in server ("hvVehicleServices" of library
// "hvVehicles"). It answers the operations the program calls from the
// database: the catalogue levels and their "down" forms, browse rows, one
// vehicle, a company's own vehicle keys, the content structures, one
// vehicle's content, saving shared and local attribute values and the
// updated-data counts. Every other operation of the service answers with the
// fault EROOperationNotSupported ("... is not supported by this server.").
//
// Every operation first checks the session id it was sent; an unknown one
// answers with the fault hvInvalidSession, "Session is Invalid".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"

namespace torvane::server {

inline constexpr const char* kVehicleServiceName = "hvVehicleServices";

// What a vehicle operation knows of its caller.
struct TVehicleSession {
    int32_t CompanyId = 0;
    bool CanEdit = false;  // may change shared attribute values
    bool CanLocal = false; // may keep the company's own values
};

// Finds the session of a session id; nullopt when the id is unknown.
using TVehicleSessionLookup =
    std::function<std::optional<TVehicleSession>(TServerCall& call, const std::string& sessionId)>;

// The session of a call: raises hvInvalidSession ("Session is Invalid") when
// the id is unknown to the lookup.
TVehicleSession CheckVehicleSession(const TVehicleSessionLookup& lookup, TServerCall& call,
                                    const std::string& sessionId);

// Registers every operation of the service. lookup resolves the session id of
// each call.
void RegisterVehicleServices(TServerDispatcher& dispatcher, TVehicleSessionLookup lookup);
// The same, with the sessions the user service opens: the caller's company
// and rights come from the signed-in user.
void RegisterVehicleServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions);

} // namespace torvane::server
