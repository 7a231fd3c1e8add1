/*
 * Prepares a single forum call: a null session manager raises at once, then channel and message
 * are obtained for the same location, joined in a proxy, and returned together with a session id.
 */
#include "hvForumService.h"

#include "platform/SysUtils.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"

namespace torvane {

ThvForumCall BeginForumCall(ThvSessionManager* SessionManager) {
    if (!SessionManager)
        throw Exception("The forum list has no session manager.");
    const std::string& location = SessionManager->Location();
    IROTransportChannel channel = GetROChannel(location);
    IROMessage message = GetROMessage(location);
    ThvForumCall call;
    call.Service = CohvForumServices::Create(message, channel);
    call.SessionId = SessionManager->GetSessionID();
    return call;
}

} // namespace torvane
