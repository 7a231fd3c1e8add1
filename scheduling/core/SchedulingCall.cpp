#include "SchedulingCall.h"

#include "platform/SysUtils.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"

namespace torvane {

TSchedulingCall BeginSchedulingCall(ThvSessionManager* sessionManager) {
    if (!sessionManager)
        throw Exception("The scheduling service has no session manager.");
    const std::string& location = sessionManager->Location();
    IROTransportChannel channel = GetROChannel(location);
    IROMessage message = GetROMessage(location);
    TSchedulingCall call;
    call.Service = CohvSchedulingServices::Create(message, channel);
    call.SessionId = sessionManager->GetSessionID();
    return call;
}

} // namespace torvane
