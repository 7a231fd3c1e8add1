#pragma once
// How the forum tree reaches the forum service: the transport channel and
// message of the session manager's location, a proxy from CohvForumServices,
// then the session id (which signs in first when no session is open). The
// caller makes one call on the service and lets it go.
#include <memory>
#include <string>

#include "remote/forums/hvForums_Intf.h"

namespace torvane {

class ThvSessionManager;

struct ThvForumCall {
    std::shared_ptr<IhvForumServices> Service;
    std::string SessionId;
};

// Raises Exception when the list has no session manager.
ThvForumCall BeginForumCall(ThvSessionManager* SessionManager);

} // namespace torvane
