#pragma once
// The stand-in server's user service ("hvUserServices" of library "hvUsers").
// It signs users in ("Login25"), out ("Logoff") and in again under the same
// session id ("ReLogin"), from the users and companies of its database
// (data/10-users.sql); every other operation of the service is answered with
// the fault EROOperationNotSupported. A sign-out, like every call that names a
// session, is refused with hvInvalidSession when the session is unknown or
// expired.
//
// Passwords are checked against their salted PBKDF2 hashes and appear in no
// reply, fault or log line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "remote/users/hvUsers_Intf.h"
#include "server/ServerDatabase.h"
#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"
#include "server/hvUsers_Server.h"

namespace torvane::server {

class TUserService : public std::enable_shared_from_this<TUserService> {
public:
    // database may be null: then nobody can sign in.
    TUserService(TServerDatabase* database, std::shared_ptr<TServerSessions> sessions);

    // The service's table: the three operations (the handlers hold the
    // service), the others without a handler. The service must be held by a
    // std::shared_ptr.
    ThvUserServices_Server Handlers();
    // Registers Handlers(): the others are answered as unsupported.
    void Register(TServerDispatcher& dispatcher);

    TServerSessions& Sessions() { return *sessions_; }
    const std::shared_ptr<TServerSessions>& SharedSessions() const { return sessions_; }

    // The session of the active user of that name (without case) whose
    // password matches, not yet opened (no Id).
    std::optional<TServerSession> Authenticate(const std::string& username, const std::string& password) const;
    // The login result of an open session: the user's rights, the company's
    // values, the structure dates, the services and the session id.
    std::unique_ptr<hvLoginResult19> LoginResultFor(const TServerSession& session) const;

private:
    TServerDatabase* database_;
    std::shared_ptr<TServerSessions> sessions_;
};

// Registers the user service with the dispatcher's database; returns the
// session store that the other services check session ids against.
std::shared_ptr<TServerSessions> RegisterUserService(TServerDispatcher& dispatcher);

} // namespace torvane::server
