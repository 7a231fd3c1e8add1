#pragma once
// The services of the stand-in server. Each service adds one Register call to
// RegisterServerServices.
#include "server/ServerDispatcher.h"

namespace torvane::server {

void RegisterServerServices(TServerDispatcher& dispatcher);

} // namespace torvane::server
