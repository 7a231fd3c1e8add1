// The session manager against the stand-in server over HTTP on loopback:
// sign-in with the kept result and client id, the session id and its event,
// sign-out, a lost session answered by one re-login and one re-send of the
// same request, the 5000 ms guard (also across the wrap of the 32-bit tick),
// refused sign-ins, a blank location, and the failures that must reach the
// caller unchanged. The server's request log shows what was sent.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "server/UserService.h"
#include "tests/server/ServerTestSupport.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {
namespace {

using test::TTestServer;

constexpr const char* kApplicationID = "{9B2C1D4E-5F60-4718-8293-A4B5C6D7E8F9}";

// A stand-in server with the user service, and "VerifySessionExists"
// answered from its sessions so that a test has a call that needs a session.
struct TUserServer {
    TTestServer Server;
    std::shared_ptr<server::TUserService> Users =
        std::make_shared<server::TUserService>(Server.Dispatcher().Database(), nullptr);
    std::shared_ptr<server::TServerSessions> Sessions = Users->SharedSessions();

    TUserServer() { Handlers().Register(Server.Dispatcher()); }
    // The user service's table with "VerifySessionExists"; a test changes a
    // handler and registers the table again.
    server::ThvUserServices_Server Handlers() {
        server::ThvUserServices_Server table = Users->Handlers();
        table.VerifySessionExists = [sessions = Sessions](server::TServerCall&, const std::string& SessionId) {
            sessions->Check(SessionId);
            return true;
        };
        return table;
    }
    std::string Location() { return Server.Http().ServiceURL(); }
    std::vector<server::TServerLogEntry> Log() { return Server.Dispatcher().RequestLog(); }
    // The operation names of the logged requests, in order.
    std::vector<std::string> Calls() {
        std::vector<std::string> names;
        for (const auto& e : Log())
            names.push_back(e.MessageName);
        return names;
    }
    void ClearLog() { Server.Dispatcher().ClearRequestLog(); }
};

class SessionManager : public ::testing::Test {
protected:
    void SetUp() override {
        manager_.SetLocation(server_.Location());
        manager_.TickCount = [this] { return tick_; };
    }
    void TearDown() override { FreeROChannelsAndMessages(); }

    // A call that needs the session: "VerifySessionExists" through the
    // shared channel and message of the location.
    bool Verify() {
        auto service = CohvUserServices::Create(GetROMessage(manager_.Location()), GetROChannel(manager_.Location()));
        return service->VerifySessionExists(manager_.GetSessionID());
    }
    void LoginDemo() { ASSERT_TRUE(manager_.Login(kApplicationID, "demo", "demo")); }

    TUserServer server_;
    ThvSessionManager manager_;
    std::uint32_t tick_ = 1000;
};

TEST_F(SessionManager, LoginKeepsTheResultTheCredentialsAndTheClientID) {
    EXPECT_FALSE(manager_.LoggedIn());
    EXPECT_EQ(manager_.LoginResult()->SessionId, "");
    LoginDemo();
    EXPECT_TRUE(manager_.LoggedIn());
    EXPECT_EQ(manager_.Username(), "demo");
    EXPECT_EQ(manager_.ApplicationID(), kApplicationID);
    const std::string id = manager_.LoginResult()->SessionId;
    EXPECT_TRUE(server_.Sessions->Find(id).has_value());
    EXPECT_TRUE(manager_.LoginResult()->CanAdmin);
    EXPECT_EQ(manager_.LoginResult()->CompanyId, 1);
    EXPECT_EQ(manager_.LoginResult()->GetServices()->Count(), 2);
    EXPECT_NE(dynamic_cast<hvLoginResult19*>(manager_.LoginResult()), nullptr);
    EXPECT_EQ(GetROMessage(manager_.Location())->ClientID(), StringToGUID(AddBraces(id)));

    // The request carried the program's version and no address or referrers.
    const auto log = server_.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].MessageName, "Login25");
    EXPECT_EQ(log[0].ClientID, TGUID{}); // no session yet

    // A second sign-in replaces the session, the result and the client id.
    ASSERT_TRUE(manager_.Login(kApplicationID, "viewer", "viewer"));
    EXPECT_NE(manager_.LoginResult()->SessionId, id);
    EXPECT_FALSE(manager_.LoginResult()->CanAdmin);
    EXPECT_EQ(manager_.Username(), "viewer");
    EXPECT_EQ(GetROMessage(manager_.Location())->ClientID(),
              StringToGUID(AddBraces(manager_.LoginResult()->SessionId)));
}

TEST_F(SessionManager, GetSessionIDFiresItsEventFirstAndAttachesTheFailureHandler) {
    int fired = 0;
    manager_.OnBeforeGetSessionID = [&](ThvSessionManager& sender) {
        ++fired;
        if (!sender.LoggedIn())
            sender.Login(kApplicationID, "demo", "demo");
    };
    GetROChannel(manager_.Location())->OnFailure = nullptr;
    const std::string id = manager_.GetSessionID();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(id.empty()); // the login made by the event counts
    EXPECT_EQ(id, manager_.LoginResult()->SessionId);
    EXPECT_TRUE(static_cast<bool>(GetROChannel(manager_.Location())->OnFailure));
    EXPECT_TRUE(Verify());
    EXPECT_EQ(fired, 2);

    // A channel the factory has just replaced gets the handler again.
    ThvSessionManager other;
    other.SetLocation(server_.Location() + "/"); // not "/BIN": another channel target
    GetROChannel(other.Location());
    EXPECT_FALSE(static_cast<bool>(GetROChannel(other.Location())->OnFailure));
    other.GetSessionID();
    EXPECT_TRUE(static_cast<bool>(GetROChannel(other.Location())->OnFailure));
}

TEST_F(SessionManager, LogoutEndsTheSessionAndResets) {
    LoginDemo();
    const std::string id = manager_.LoginResult()->SessionId;
    EXPECT_TRUE(manager_.Logout());
    EXPECT_FALSE(manager_.LoggedIn());
    EXPECT_EQ(manager_.LoginResult()->SessionId, "");
    EXPECT_FALSE(manager_.LoginResult()->CanAdmin);
    EXPECT_EQ(manager_.Username(), "");
    EXPECT_EQ(manager_.ApplicationID(), kApplicationID); // survives the reset
    EXPECT_EQ(manager_.Location(), server_.Location());
    EXPECT_FALSE(server_.Sessions->Find(id).has_value());
    EXPECT_EQ(server_.Calls(), (std::vector<std::string>{"Login25", "Logoff"}));

    // Logged out: nothing is sent.
    server_.ClearLog();
    EXPECT_FALSE(manager_.Logout());
    EXPECT_TRUE(server_.Log().empty());
}

TEST_F(SessionManager, ARefusedLoginRaisesAndChangesNothing) {
    try {
        manager_.Login(kApplicationID, "demo", "wrong-secret");
        FAIL() << "logged in";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid login for user demo");
    }
    EXPECT_FALSE(manager_.LoggedIn());

    LoginDemo();
    const std::string id = manager_.LoginResult()->SessionId;
    EXPECT_THROW(manager_.Login("{00000000-0000-0000-0000-000000000001}", "Somebody Else", "x"), Exception);
    EXPECT_TRUE(manager_.LoggedIn());
    EXPECT_EQ(manager_.LoginResult()->SessionId, id);
    EXPECT_EQ(manager_.Username(), "demo");
    EXPECT_EQ(manager_.ApplicationID(), kApplicationID);
    for (const auto& entry : server_.Log())
        EXPECT_EQ(entry.FaultMessage.find("wrong-secret"), std::string::npos);
}

TEST_F(SessionManager, ABlankLocationSendsNothing) {
    for (const char* blank : {"", "   ", "\t \r\n"}) {
        manager_.SetLocation(blank);
        try {
            manager_.Login(kApplicationID, "demo", "demo");
            FAIL() << "logged in";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "No location specified");
        }
    }
    EXPECT_TRUE(server_.Log().empty());

    manager_.SetLocation(server_.Location());
    LoginDemo();
    server_.ClearLog();
    manager_.SetLocation(" ");
    EXPECT_THROW(manager_.Logout(), Exception);
    EXPECT_TRUE(manager_.LoggedIn());
    EXPECT_TRUE(server_.Log().empty());
}

TEST_F(SessionManager, ALostSessionIsRevivedOnceAndTheSameRequestSentAgain) {
    LoginDemo();
    const std::string id = manager_.LoginResult()->SessionId;
    server_.Sessions->ExpireAll();
    server_.ClearLog();

    EXPECT_TRUE(Verify());

    const auto log = server_.Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].MessageName, "VerifySessionExists");
    EXPECT_TRUE(log[0].Failed);
    EXPECT_EQ(log[0].FaultName, "hvInvalidSession");
    EXPECT_EQ(log[1].MessageName, "ReLogin");
    EXPECT_FALSE(log[1].Failed);
    EXPECT_EQ(log[2].MessageName, "VerifySessionExists");
    EXPECT_FALSE(log[2].Failed);
    // The very same values, under a fresh request id (a replay is refused).
    EXPECT_EQ(log[2].BodyDigest, log[0].BodyDigest);
    EXPECT_NE(log[2].RequestDigest, log[0].RequestDigest);
    // The same session lives on under the same id.
    EXPECT_TRUE(server_.Sessions->Find(id).has_value());
    EXPECT_EQ(manager_.LoginResult()->SessionId, id);
    EXPECT_TRUE(manager_.LoggedIn());
    EXPECT_TRUE(manager_.ReloginGuard());
    EXPECT_EQ(manager_.LastReloginTick(), tick_);
}

// A session idle for longer than the server's idle time ends there; the next
// call is answered by one re-login under the same id and one re-send.
TEST_F(SessionManager, ASessionEndedByIdleTimeIsRevivedByOneRelogin) {
    auto now = std::chrono::steady_clock::now();
    server_.Sessions->Clock = [&now] { return now; };
    server_.Sessions->SetIdleTimeout(std::chrono::minutes(30));
    LoginDemo();
    const std::string id = manager_.LoginResult()->SessionId;

    now += std::chrono::minutes(29); // a call within the idle time keeps the session
    EXPECT_TRUE(Verify());
    now += std::chrono::minutes(29);
    EXPECT_TRUE(Verify());
    EXPECT_EQ(server_.Calls(), (std::vector<std::string>{"Login25", "VerifySessionExists", "VerifySessionExists"}));

    now += std::chrono::minutes(31);
    EXPECT_FALSE(server_.Sessions->Find(id).has_value()) << "ended by the idle time";
    server_.ClearLog();
    EXPECT_TRUE(Verify());
    EXPECT_EQ(server_.Calls(), (std::vector<std::string>{"VerifySessionExists", "ReLogin", "VerifySessionExists"}));
    EXPECT_EQ(server_.Log()[0].FaultName, "hvInvalidSession");
    EXPECT_TRUE(server_.Sessions->Find(id).has_value());
    EXPECT_EQ(manager_.LoginResult()->SessionId, id);
}

// The guard: a session failure within 5000 ms of a re-login reaches the
// caller once and clears the guard; the next one re-logs in again.
TEST_F(SessionManager, ASecondFailureWithin5000msReachesTheCaller) {
    LoginDemo();
    struct Step {
        std::uint32_t Tick;
        bool Retried; // re-logged in and answered; otherwise the fault reached the caller
    };
    const Step steps[] = {
        {1000, true},  // first failure: re-login
        {2000, false}, // 1000 ms later: to the caller, guard cleared
        {3000, true},  // guard cleared: re-login again, though within 5000 ms of the first
        {7999, false}, // 4999 ms after that one
        {8000, true},  // guard cleared
        {13000, true}, // exactly 5000 ms after the last re-login: no longer guarded
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Tick);
        tick_ = step.Tick;
        server_.Sessions->ExpireAll();
        server_.ClearLog();
        if (step.Retried) {
            EXPECT_TRUE(Verify());
            EXPECT_EQ(server_.Calls(),
                      (std::vector<std::string>{"VerifySessionExists", "ReLogin", "VerifySessionExists"}));
            EXPECT_EQ(manager_.LastReloginTick(), step.Tick);
        } else {
            try {
                Verify();
                FAIL() << "no failure";
            } catch (const hvInvalidSession& e) {
                EXPECT_TRUE(IsSessionInvalidError(e.what()));
            }
            EXPECT_EQ(server_.Calls(), (std::vector<std::string>{"VerifySessionExists"}));
            EXPECT_FALSE(manager_.ReloginGuard());
            // The session stays lost on the server; the manager is still logged in.
            EXPECT_TRUE(manager_.LoggedIn());
        }
    }
}

TEST_F(SessionManager, TheGuardMeasuresAcrossTheWrapOfTheTick) {
    const struct {
        std::uint32_t Relogin;
        std::uint32_t Failure;
        bool Retried;
    } cases[] = {
        {0xFFFFF000u, 0x00000100u, false}, // 4352 ms later, across the wrap
        {0xFFFFFF00u, 0x00001288u, true},  // exactly 5000 ms later
        {0xFFFFFFFFu, 0x00001386u, false}, // 4999 ms later
        {0x00000010u, 0xFFFFFFF0u, true},  // "earlier" reads as far later
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Failure);
        ThvSessionManager manager;
        manager.SetLocation(server_.Location());
        std::uint32_t tick = c.Relogin;
        manager.TickCount = [&tick] { return tick; };
        ASSERT_TRUE(manager.Login(kApplicationID, "demo", "demo"));
        auto verify = [&] {
            auto service = CohvUserServices::Create(GetROMessage(manager.Location()), GetROChannel(manager.Location()));
            return service->VerifySessionExists(manager.GetSessionID());
        };
        // A first lost session: re-login at c.Relogin.
        server_.Sessions->ExpireAll();
        EXPECT_TRUE(verify());
        ASSERT_EQ(manager.LastReloginTick(), c.Relogin);
        // The next one at c.Failure.
        tick = c.Failure;
        server_.Sessions->ExpireAll();
        server_.ClearLog();
        if (c.Retried) {
            EXPECT_TRUE(verify());
            EXPECT_EQ(server_.Calls().size(), 3u);
        } else {
            EXPECT_THROW(verify(), hvInvalidSession);
            EXPECT_EQ(server_.Calls().size(), 1u);
        }
    }
}

TEST_F(SessionManager, AReloginThatFailsItselfReachesTheCallerWithoutRecursion) {
    LoginDemo();
    // The server loses every session, the revived one too.
    server::ThvUserServices_Server table = server_.Handlers();
    table.ReLogin = [](server::TServerCall&, const std::string&, const std::string&, const std::string&) -> bool {
        hvInvalidSession(server::TServerSessions::kInvalidSessionText).Raise();
    };
    table.Register(server_.Server.Dispatcher());
    server_.Sessions->ExpireAll();
    server_.ClearLog();
    EXPECT_THROW(Verify(), hvInvalidSession);
    EXPECT_EQ(server_.Calls(), (std::vector<std::string>{"VerifySessionExists", "ReLogin"}));
    EXPECT_TRUE(manager_.LoggedIn());

    // The failed re-login set no guard and left nothing behind: with the
    // server's re-login working again, the next lost session is revived.
    table.ReLogin = [sessions = server_.Sessions](server::TServerCall&, const std::string& SessionId,
                                                  const std::string&, const std::string&) {
        server::TServerSession demo;
        demo.UserId = 1;
        return sessions->Revive(SessionId, demo);
    };
    table.Register(server_.Server.Dispatcher());
    server_.ClearLog();
    EXPECT_TRUE(Verify());
    EXPECT_EQ(server_.Calls(), (std::vector<std::string>{"VerifySessionExists", "ReLogin", "VerifySessionExists"}));
}

TEST_F(SessionManager, FailuresThatAreNoSessionFailuresReachTheCallerUnchanged) {
    LoginDemo();
    server_.ClearLog();
    auto service = CohvUserServices::Create(GetROMessage(manager_.Location()), GetROChannel(manager_.Location()));
    std::unique_ptr<hvCompany23> company;
    EXPECT_THROW(service->GetCompany23(manager_.GetSessionID(), 1, company), EROException);
    EXPECT_EQ(server_.Calls(), (std::vector<std::string>{"GetCompany23"}));

    // While logged out a session failure is not handled either.
    ThvSessionManager loggedOut;
    loggedOut.SetLocation(manager_.Location());
    server_.ClearLog();
    auto again = CohvUserServices::Create(GetROMessage(loggedOut.Location()), GetROChannel(loggedOut.Location()));
    EXPECT_THROW(again->VerifySessionExists(loggedOut.GetSessionID()), hvInvalidSession);
    EXPECT_EQ(server_.Calls(), (std::vector<std::string>{"VerifySessionExists"}));
}

TEST_F(SessionManager, TheHandlerRecognisesBothKindsOfSessionFailure) {
    LoginDemo();
    TROHTTPChannel channel;
    struct Case {
        std::string Text;
        bool SessionNotFound;
        bool Handled;
    };
    const Case cases[] = {
        {"An exception was raised on the server: Session is Invalid", false, true},
        {"sEsSiOn Is InVaLiD", false, true},
        {"session is", false, false},
        {"Session invalid", false, false},
        {"Connection refused", false, false},
        {"Session not found", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        tick_ += 10000; // past any guard
        server_.ClearLog();
        bool retry = false;
        if (c.SessionNotFound)
            manager_.HandleChannelFailure(channel, EROSessionNotFound(c.Text), retry);
        else
            manager_.HandleChannelFailure(channel, Exception(c.Text), retry);
        EXPECT_EQ(retry, c.Handled);
        EXPECT_EQ(server_.Calls().size(), c.Handled ? 1u : 0u); // the ReLogin
        EXPECT_EQ(IsSessionInvalidError(c.Text), c.Handled && !c.SessionNotFound);
    }
    EXPECT_FALSE(IsSessionInvalidError("SESSION IS INVALI"));
    EXPECT_FALSE(IsSessionInvalidError(""));
}

TEST_F(SessionManager, ASessionIdThatIsNoGUIDFailsTheLoginAndChangesNothing) {
    LoginDemo();
    const std::string id = manager_.LoginResult()->SessionId;
    const TGUID clientID = GetROMessage(manager_.Location())->ClientID();
    server::ThvUserServices_Server table = server_.Handlers();
    table.Login25 = [](server::TServerCall&, hvLoginInfo5*, std::unique_ptr<hvLoginResult19>& LoginResult) {
        LoginResult = std::make_unique<hvLoginResult19>();
        LoginResult->SessionId = "not-a-guid";
        LoginResult->CanAdmin = false;
        return true;
    };
    table.Register(server_.Server.Dispatcher());
    EXPECT_THROW(manager_.Login("{00000000-0000-0000-0000-000000000002}", "viewer", "viewer"), EConvertError);
    EXPECT_TRUE(manager_.LoggedIn());
    EXPECT_EQ(manager_.LoginResult()->SessionId, id);
    EXPECT_TRUE(manager_.LoginResult()->CanAdmin);
    EXPECT_EQ(manager_.Username(), "demo");
    EXPECT_EQ(manager_.ApplicationID(), kApplicationID);
    EXPECT_EQ(GetROMessage(manager_.Location())->ClientID(), clientID);
}

TEST_F(SessionManager, AnotherServerKeepsTheSessionIdAndRevivesItThere) {
    LoginDemo();
    const std::string id = manager_.LoginResult()->SessionId;
    TUserServer second;
    manager_.SetLocation(second.Location());
    EXPECT_TRUE(manager_.LoggedIn());
    EXPECT_EQ(manager_.GetSessionID(), id);
    EXPECT_TRUE(Verify()); // unknown there: re-login under the same id, then answered
    EXPECT_EQ(second.Calls(), (std::vector<std::string>{"VerifySessionExists", "ReLogin", "VerifySessionExists"}));
    EXPECT_TRUE(second.Sessions->Find(id).has_value());
}

TEST_F(SessionManager, AHandlerLeftOnASharedChannelOutlivesItsManagerHarmlessly) {
    IROTransportChannel channel;
    {
        ThvSessionManager shortLived;
        shortLived.SetLocation(server_.Location());
        ASSERT_TRUE(shortLived.Login(kApplicationID, "demo", "demo"));
        shortLived.GetSessionID();
        channel = GetROChannel(server_.Location());
    }
    server_.Sessions->ExpireAll();
    auto service = CohvUserServices::Create(GetROMessage(server_.Location()), channel);
    EXPECT_THROW(service->VerifySessionExists("{00000000-0000-0000-0000-000000000003}"), hvInvalidSession);
}

} // namespace
} // namespace torvane
