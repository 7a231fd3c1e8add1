#include "SchedulingCall.h"

#include "platform/SysUtils.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"

namespace torvane {

TSchedulingCall BeginSchedulingCall(ThvSessionManager* sessionManager) {
    if (!sessionManager)
        throw Exception("The scheduling service has no session manager.");
    // The session id first: getting it may sign in, which sets the location.
    TSchedulingCall call;
    call.SessionId = sessionManager->GetSessionID();
    const std::string& location = sessionManager->Location();
    IROTransportChannel channel = GetROChannel(location);
    IROMessage message = GetROMessage(location);
    call.Service = CohvSchedulingServices::Create(message, channel);
    return call;
}

} // namespace torvane
