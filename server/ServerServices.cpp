#include "ServerServices.h"

#include "server/CatalogueService.h"
#include "server/DataServices.h"
#include "server/ForumService.h"
#include "server/SampleFiles.h"
#include "server/SchedulingService.h"
#include "server/UpdateService.h"
#include "server/UserService.h"
#include "server/VehicleService.h"

namespace torvane::server {

std::shared_ptr<TServerSessions> RegisterServerServices(TServerDispatcher& dispatcher, const std::string& seedFolder) {
    // The user service signs users in; every other service checks the session
    // ids it is sent against these sessions.
    const std::shared_ptr<TServerSessions> sessions = RegisterUserService(dispatcher);
    RegisterVehicleServices(dispatcher, sessions);
    RegisterUpdateServices(dispatcher, sessions);
    RegisterSchedulingServices(dispatcher, sessions);
    RegisterForumServices(dispatcher, sessions);
    RegisterCatalogueServices(dispatcher, sessions,
                              seedFolder.empty() ? std::vector<std::string>() : SampleFileRoots(seedFolder));
    RegisterDataServices(dispatcher, sessions);
    return sessions;
}

} // namespace torvane::server
