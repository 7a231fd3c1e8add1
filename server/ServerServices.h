#pragma once
// The services of the stand-in server. Each service adds one Register call to
// RegisterServerServices.
#include <memory>

#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"

namespace torvane::server {

// Returns the sessions the user service opens and every service checks.
std::shared_ptr<TServerSessions> RegisterServerServices(TServerDispatcher& dispatcher);

} // namespace torvane::server
