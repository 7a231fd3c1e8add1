#pragma once
// How the scheduling desk calls the scheduling service: under the nested
// wait cursor, on the channel and message of the session manager's location,
// through a proxy from CohvSchedulingServices, with the session id first.
// Failures go to the caller after the cursor is restored.
#include <memory>
#include <string>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

class ThvSessionManager;

struct TSchedulingCall {
    std::shared_ptr<IhvSchedulingServices> Service;
    std::string SessionId;
};

// Raises Exception when there is no session manager.
TSchedulingCall BeginSchedulingCall(ThvSessionManager* sessionManager);

// Runs call(service, sessionId) under the wait cursor and answers its result.
template <class F> auto CallSchedulingService(ThvSessionManager* sessionManager, F&& call) {
    const TWaitScope wait;
    TSchedulingCall scheduling = BeginSchedulingCall(sessionManager);
    return call(*scheduling.Service, scheduling.SessionId);
}

} // namespace torvane
