/*
 * Keeps one signed-in session and repairs it from inside a failing call. Login sends the
 * credentials and stores them with the login result once the reply has proved usable. GetSessionID
 * hands out the stored id and hooks HandleChannelFailure to the channel in use, so a caller asks
 * for the id before its remote call to get the repair. On a session failure the handler runs
 * ReLogin with the stored credentials and sets the channel's retry flag. inReLogin_ and the guard
 * with its tick keep this from looping.
 */
#include "remote/users/hvSessionManager.h"

#include <chrono>
#include <optional>

#include "platform/remoting/ROGuid.h"
#include "platform/remoting/transport/ROMessage.h"
#include "remote/users/kbxROFuncs.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

std::shared_ptr<IhvUserServices> UserServices(const std::string& location) {
    return CohvUserServices::Create(GetROMessage(location), GetROChannel(location));
}

} // namespace

// The cast keeps the low 32 bits, so the counter starts again at 0 after 2^32 milliseconds, about
// 49.7 days.
std::uint32_t GetTickCount32() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool IsSessionInvalidError(const std::string& message) {
    static const std::string phrase = "SESSION IS INVALID";
    return message.size() >= phrase.size() && UpperCaseAscii(message).find(phrase) != std::string::npos;
}

// self_ is a shared box holding this; channel handlers refer to it weakly and so can tell whether
// the manager still exists.
ThvSessionManager::ThvSessionManager() : TickCount(&GetTickCount32), self_(std::make_shared<ThvSessionManager*>(this)) {
    Reset();
}

ThvSessionManager::~ThvSessionManager() {
    // Handlers still attached to shared channels become no-ops.
    self_.reset();
    WipeString(password_);
}

void ThvSessionManager::Reset() {
    loggedIn_ = false;
    loginResult_ = std::make_unique<hvLoginResult19>();
    WipeString(password_);
    username_.clear();
}

void ThvSessionManager::CheckLocation() const {
    if (Trim(location_).empty())
        throw Exception("No location specified");
}

bool ThvSessionManager::Login(const std::string& applicationID, const std::string& username,
                              const std::string& password) {
    CheckLocation();
    const std::shared_ptr<IhvUserServices> service = UserServices(location_);

    hvLoginInfo5 request;
    request.ApplicationID = applicationID;
    request.Username = username;
    request.Password = password;
    request.ApplicationVersion = GetFileVersionText(GetProgramFileName());

    std::unique_ptr<hvLoginResult19> reply;
    bool accepted = false;
    try {
        accepted = service->Login25(&request, reply);
    } catch (...) {
        WipeString(request.Password);
        throw;
    }
    WipeString(request.Password);
    if (!accepted)
        throw Exception("Invalid login for user " + username);
    if (!reply)
        throw Exception("The server's reply to the sign-in holds no login result.");

    // Everything that can fail comes before the first change: a session id
    // that is no GUID fails the sign-in and leaves the manager as it was.
    std::optional<TGUID> clientID;
    if (!Trim(reply->SessionId).empty())
        clientID = StringToGUID(AddBraces(reply->SessionId));

    loginResult_->Assign(reply.get());
    // The id goes to the message shared by this location's proxies; a reply with a blank session
    // id leaves the message's id as it was.
    if (clientID)
        GetROMessage(location_)->SetClientID(*clientID);
    applicationID_ = applicationID;
    username_ = username;
    WipeString(password_);
    password_ = password;
    loggedIn_ = true;
    return true;
}

bool ThvSessionManager::Logout() {
    if (!loggedIn_)
        return false;
    CheckLocation();
    const std::shared_ptr<IhvUserServices> service = UserServices(location_);
    const bool result = service->Logoff(loginResult_->SessionId);
    // A refused sign-off keeps the session and the credentials, so Logout can be called again.
    if (result)
        Reset();
    return result;
}

std::string ThvSessionManager::GetSessionID() {
    if (OnBeforeGetSessionID) {
        // Runs a copy, so a handler that reassigns OnBeforeGetSessionID does not destroy the
        // function while it executes.
        const TSessionManagerEvent handler = OnBeforeGetSessionID;
        handler(*this);
    }
    // Looked up after the event, which may have changed the location, and hooked on each call,
    // since GetROChannel may return a new channel without a handler.
    const IROTransportChannel channel = GetROChannel(location_);
    const std::weak_ptr<ThvSessionManager*> weak = self_;
    channel->OnFailure = [weak](TROTransportChannel& sender, const std::exception& error, bool& retry) {
        if (const auto self = weak.lock())
            (*self)->HandleChannelFailure(sender, error, retry);
    };
    return loginResult_->SessionId;
}

void ThvSessionManager::ReLogin() {
    if (!loggedIn_)
        return;
    // Local copies keep the credentials steady while the event handler inside GetSessionID runs,
    // as it may sign in or reset the manager.
    const std::string username = username_;
    std::string password = password_;
    const TWipeOnExit wipePassword(password);
    const std::shared_ptr<IhvUserServices> service = UserServices(location_);
    const std::string sessionID = GetSessionID();
    // While the re-login request is under way, a failure of it is not handled
    // again: it goes to the caller of the call that failed first.
    struct Flag {
        bool& Value;
        explicit Flag(bool& value) : Value(value) { Value = true; }
        // Runs on a raise too; a flag left true would switch off later repairs.
        ~Flag() { Value = false; }
    } busy(inReLogin_);
    service->ReLogin(sessionID, username, password);
}

void ThvSessionManager::HandleChannelFailure(TROTransportChannel& sender, const std::exception& error, bool& retry) {
    (void)sender;
    if (inReLogin_)
        return;
    // The unsigned difference stays right when the counter wraps: a last tick of 4294967000 and a
    // present one of 704 give 1000, so the guard holds.
    if (reloginGuard_)
        reloginGuard_ = static_cast<std::uint32_t>(TickCount() - lastReloginTick_) < kReloginGuardMilliseconds;
    if (!loggedIn_)
        return;
    if (!IsSessionNotFoundFailure(error) && !IsSessionInvalidError(error.what()))
        return;
    // The guard stops one session failure and is then spent. After a re-login at tick 1000, a
    // failure at 4000 is 3000 ms later and goes to the caller; another at 4500 re-logs in.
    if (reloginGuard_) {
        reloginGuard_ = false;
        return;
    }
    // When this raises, retry and the guard stay untouched and the exception leaves the handler.
    ReLogin();
    retry = true;
    reloginGuard_ = true;
    lastReloginTick_ = TickCount();
}

} // namespace torvane
