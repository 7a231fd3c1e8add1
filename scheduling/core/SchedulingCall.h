#pragma once
// How the scheduling desk calls the scheduling service: under the nested
// wait cursor, on the channel and message of the session manager's location,
// through a proxy from CohvSchedulingServices, with the session id first.
// Failures go to the caller after the cursor is restored.
#include <exception>
#include <memory>
#include <string>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

class ThvSessionManager;

struct TSchedulingCall {
    std::shared_ptr<IhvSchedulingServices> Service;
    std::string SessionId;
    IROTransportChannel Channel;
    IROMessage Message;
};

// Raises Exception when there is no session manager.
TSchedulingCall BeginSchedulingCall(ThvSessionManager* sessionManager);

// A call to be made on a worker thread: the session id is taken here, on the
// window's thread (taking it may sign in), and the proxy goes through a
// channel and message of its own (NewROConnection), so the call shares
// nothing with the calls the window's thread makes meanwhile.
TSchedulingCall BeginWorkerSchedulingCall(ThvSessionManager* sessionManager);

// On the window's thread, after a worker's call failed: whether to make it
// again because the server no longer knew the session and the session
// manager signed in again, as it does for a call on the shared channel.
// Raises what signing in again raises.
bool SignedInAgainAfter(ThvSessionManager* sessionManager, const TSchedulingCall& call, std::exception_ptr error);

// Runs call(service, sessionId) under the wait cursor and answers its result.
template <class F> auto CallSchedulingService(ThvSessionManager* sessionManager, F&& call) {
    const TWaitScope wait;
    TSchedulingCall scheduling = BeginSchedulingCall(sessionManager);
    return call(*scheduling.Service, scheduling.SessionId);
}

} // namespace torvane
