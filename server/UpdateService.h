#pragma once
// The update service of the stand-in server ("hvUpdateServices" of library
// "hvUpdates"): CheckForUpdates answers from the app_updates table whether a
// newer version than the caller's exists for its application identifier, and
// if so which, where its setup is and what changed.
//
// The call first checks its session id; an unknown one answers with the
// session check's fault.
#include <functional>
#include <memory>
#include <string>

#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"

namespace torvane::server {

inline constexpr const char* kUpdateServiceName = "hvUpdateServices";

// Raises the session-invalid fault when the call's session id is unknown.
using TUpdateSessionCheck = std::function<void(TServerCall& call, const std::string& sessionId)>;

// Registers CheckForUpdates. checkSession validates each call's session id;
// contentHost ("host[:port]") is put before download paths that are not full
// addresses (the configured content host when empty).
void RegisterUpdateServices(TServerDispatcher& dispatcher, TUpdateSessionCheck checkSession,
                            const std::string& contentHost = std::string());
// The same with the sessions the user service opens.
void RegisterUpdateServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions);

} // namespace torvane::server
