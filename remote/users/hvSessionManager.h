#pragma once
// The program's one session with the maker's server: the service location
// every remote call goes to, sign-in ("Login25") with the kept login result,
// the session id every remote operation sends first, sign-out ("Logoff"), and
// re-login ("ReLogin") inside a call that fails because the server no longer
// knows the session, after which the channel sends that call once more.
//
// Calling order: create; SetLocation; Login; GetSessionID with remote calls
// in between; Logout; destroy. Login may be called again at any time and
// SetLocation before any call. Everything runs on one thread.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/remoting/transport/ROChannel.h"
#include "remote/users/hvUsers_Intf.h"

namespace torvane {

class ThvSessionManager;

using TSessionManagerEvent = std::function<void(ThvSessionManager& sender)>;

class ThvSessionManager {
public:
    // A failure within this many milliseconds of a re-login is not retried.
    static constexpr std::uint32_t kReloginGuardMilliseconds = 5000;

    // Every field empty, then Reset.
    ThvSessionManager();
    // Frees the login result; does not log out (the owner calls Logout first).
    virtual ~ThvSessionManager();
    ThvSessionManager(const ThvSessionManager&) = delete;
    ThvSessionManager& operator=(const ThvSessionManager&) = delete;

    // The application's identifier as given to the last successful Login.
    const std::string& ApplicationID() const { return applicationID_; }
    // The service location: a URL of the server or the path of a local
    // server library. SetLocation stores it and changes nothing else.
    const std::string& Location() const { return location_; }
    void SetLocation(const std::string& location) { location_ = location; }
    // True from a successful Login to the next Reset.
    bool LoggedIn() const { return loggedIn_; }
    // The kept login result: never null; always an hvLoginResult19, replaced
    // by a new empty one at every Reset (do not keep it across a Reset).
    hvLoginResult17* LoginResult() const { return loginResult_.get(); }
    // The user name of the last successful Login.
    const std::string& Username() const { return username_; }

    // Fired at the start of every GetSessionID (the owner logs in there when
    // no session is open).
    TSessionManagerEvent OnBeforeGetSessionID;

    // Signs in through "Login25". True on success; raises "No location
    // specified" for a blank location (nothing is sent), "Invalid login for
    // user <username>" when the server refuses, and whatever the call raises.
    // A failed sign-in changes nothing of the manager.
    bool Login(const std::string& applicationID, const std::string& username, const std::string& password);
    // Signs out through "Logoff": false without a request when logged out;
    // otherwise the server's answer, and back to logged out when it is true.
    bool Logout();
    // The session id to send: fires OnBeforeGetSessionID, attaches the failure
    // handler to the location's channel, and returns the kept session id.
    std::string GetSessionID();
    // Revives the current session on the server ("ReLogin" with the session
    // id and the kept credentials); does nothing while logged out.
    void ReLogin();
    // Handler of a channel's OnFailure and OnLoginNeeded: a session failure
    // while logged in re-logs in and asks the channel to retry, except within
    // kReloginGuardMilliseconds of the last re-login (then the failure goes on
    // to the caller once). A failure of the re-login itself goes on to the
    // caller; it never starts another re-login.
    void HandleChannelFailure(TROTransportChannel& sender, const std::exception& error, bool& retry);
    // Back to logged out: a new empty login result, no credentials.
    void Reset();
    // Raises "No location specified" when Location is blank.
    void CheckLocation() const;

    // The tick counter the re-login guard reads (milliseconds, 32 bits,
    // wrapping); tests replace it.
    std::function<std::uint32_t()> TickCount;
    std::uint32_t LastReloginTick() const { return lastReloginTick_; }
    bool ReloginGuard() const { return reloginGuard_; }

private:
    std::shared_ptr<ThvSessionManager*> self_; // what attached handlers refer to
    std::string applicationID_;
    std::string location_;
    bool loggedIn_ = false;
    std::string password_;
    std::uint32_t lastReloginTick_ = 0;
    bool reloginGuard_ = false;
    bool inReLogin_ = false;
    std::unique_ptr<hvLoginResult17> loginResult_;
    std::string username_;
};

// Whether a failure's message says the server no longer knows the session:
// it holds "SESSION IS INVALID" in any mixture of case.
bool IsSessionInvalidError(const std::string& message);

// Milliseconds since an arbitrary start, as a 32-bit counter that wraps.
std::uint32_t GetTickCount32();

} // namespace torvane
