#include "ServerServices.h"

namespace torvane::server {

void RegisterServerServices(TServerDispatcher& dispatcher) {
    (void)dispatcher;
    // One line per service, e.g. RegisterUserServices(dispatcher);
}

} // namespace torvane::server
