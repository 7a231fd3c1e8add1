#pragma once
// The services of the stand-in server. Each service adds one Register call to
// RegisterServerServices.
#include <memory>
#include <string>

#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"

namespace torvane::server {

// Returns the sessions the user service opens and every service checks.
// SeedFolder: where the documents' sample files are kept (the stand-in's
// seed folder when empty).
std::shared_ptr<TServerSessions> RegisterServerServices(TServerDispatcher& dispatcher,
                                                        const std::string& seedFolder = {});

} // namespace torvane::server
