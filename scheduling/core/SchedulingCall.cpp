/*
 * Gathers what one service call needs: session id, channel, message and proxy. The two Begin
 * functions differ in where the channel and message come from, and a failed call is handed to the
 * session manager, which decides on a retry.
 */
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
    call.Channel = GetROChannel(location);
    call.Message = GetROMessage(location);
    call.Service = CohvSchedulingServices::Create(call.Message, call.Channel);
    return call;
}

TSchedulingCall BeginWorkerSchedulingCall(ThvSessionManager* sessionManager) {
    if (!sessionManager)
        throw Exception("The scheduling service has no session manager.");
    TSchedulingCall call;
    // Taken before Location() here too, since signing in may set the location the connection is
    // made for.
    call.SessionId = sessionManager->GetSessionID();
    const TROConnection connection = NewROConnection(sessionManager->Location());
    call.Channel = connection.Channel;
    call.Message = connection.Message;
    call.Service = CohvSchedulingServices::Create(call.Message, call.Channel);
    return call;
}

bool SignedInAgainAfter(ThvSessionManager* sessionManager, const TSchedulingCall& call, std::exception_ptr error) {
    if (!sessionManager || !call.Channel || !error)
        return false;
    // Stays false unless HandleChannelFailure sets it.
    bool retry = false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        // What this call raises leaves the function: the catch (...) below does not cover
        // exceptions from a handler beside it.
        sessionManager->HandleChannelFailure(*call.Channel, failure, retry);
    } catch (...) {
        // No failure of the channel's kinds: nothing to sign in for.
    }
    return retry;
}

} // namespace torvane
