// The stand-in server's user service over HTTP: sign-in from the seeded
// users, sign-out, re-login under the same id, the session-invalid fault,
// operations it does not carry out, and the typed handlers of the server table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/users/hvUsers_Intf.h"
#include "server/UserService.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane {
namespace {

using test::MakeClientMessage;
using test::TTestServer;

// TDateTime of a date and time (UTC), as the server computes it.
TDateTime DateTimeOf(int y, int m, int d, int hh, int mm) {
    // Days from 1899-12-30 by the civil calendar.
    auto days = [](int y, int m, int d) {
        // January and February are counted as the last months of the previous year, so a leap day
        // falls at the very end of the shifted year and needs no special case.
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yoe = y - era * 400;
        // Day of the year counted from 1 March. For 28 April the month term is 1, (153 * 1 + 2) /
        // 5 gives 31, and 31 + 28 - 1 is 58.
        const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // A 400-year era has 146097 days, and 719468 of them separate 1 March of year 0 from
        // 1970-01-01. For 2025-04-28 the era is 5 and doe is 9125 + 6 + 58 = 9189, which gives
        // 20206.
        return era * 146097 + doe - 719468; // days since 1970-01-01
    };
    // 1970-01-01 is day 25569 from 1899-12-30, and the time is the fraction of a day in minutes.
    // 2025-04-28 17:05 becomes 20206 + 25569 + 1025 / 1440, about 45775.71.
    return 25569.0 + days(y, m, d) + (hh * 60 + mm) / 1440.0;
}

// Google Test builds a new fixture for each test, so every test starts with its own server, an
// empty log and no sessions left by another test. The client side is the real proxy, so calls pass
// through message, channel and dispatcher.
class UserService : public ::testing::Test {
protected:
    void SetUp() override {
        sessions_ = server::RegisterUserService(server_.Dispatcher());
        // The lines are kept so that the refused sign-ins can be searched for the password that
        // was sent.
        server_.Dispatcher().OnLog = [this](const std::string& line) { logLines_.push_back(line); };
        channel_ = std::make_shared<TROHTTPChannel>();
        channel_->SetTargetURL(server_.Http().ServiceURL());
        // The client has to use the server's own password, since the message is built from it
        // before any call is made.
        message_ = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
        service_ = CohvUserServices::Create(message_, channel_);
    }

    // Signs in through "Login25"; the result record (null when refused).
    std::unique_ptr<hvLoginResult19> Login(const std::string& user, const std::string& password,
                                           bool* accepted = nullptr) {
        hvLoginInfo5 request;
        request.ApplicationID = "{11111111-2222-3333-4444-555555555555}";
        request.Username = user;
        request.Password = password;
        std::unique_ptr<hvLoginResult19> result;
        // Acceptance is the return value of the operation and the record is a separate
        // out-parameter. Both are handed on, so a test can check that they agree.
        const bool ok = service_->Login25(&request, result);
        if (accepted)
            *accepted = ok;
        return result;
    }

    // Declared first, so it is built before the client objects below and destroyed after them.
    TTestServer server_;
    // The store the registered service works on, not a copy: tests look sessions up in it and
    // expire them behind the client's back.
    std::shared_ptr<server::TServerSessions> sessions_;
    std::vector<std::string> logLines_;
    std::shared_ptr<TROHTTPChannel> channel_;
    IROMessage message_;
    std::shared_ptr<IhvUserServices> service_;
};

TEST_F(UserService, TheDemoAccountSignsInWithEveryRightAndItsCompanysValues) {
    bool accepted = false;
    auto r = Login("DEMO", "demo", &accepted); // user names compare without case
    ASSERT_TRUE(accepted);
    ASSERT_NE(r, nullptr);
    // The id has to parse as a GUID, and the next check finds the same text in the session store.
    EXPECT_NO_THROW(StringToGUID(r->SessionId));
    EXPECT_TRUE(sessions_->Find(r->SessionId).has_value());
    EXPECT_TRUE(r->CanAdmin && r->CanEdit && r->CanSelect && r->CanSynch && r->CanLocal && r->CanCall && r->CanTask &&
                r->CanWebAdmin);
    EXPECT_EQ(r->CompanyId, 1);
    EXPECT_EQ(r->MERALevel, 2);
    EXPECT_EQ(r->ForumAuthorId, 1001);
    EXPECT_EQ(r->BillingRate, Currency::FromRaw(495000));
    EXPECT_EQ(r->AppBillingRate, Currency::FromRaw(195000));
    EXPECT_EQ(r->SerialPrefix, "DME");
    EXPECT_TRUE(r->TopTierApp && r->Member && r->AuthorizedUse);
    // Dates are floating-point days, so they are compared with a tolerance: 1e-6 of a day is about
    // 0.09 seconds.
    EXPECT_NEAR(r->LastNPDSubmission, DateTimeOf(2025, 4, 28, 17, 5), 1e-6);
    EXPECT_TRUE(r->GetSchedulingInfo()->SchedulingEnabled);
    EXPECT_TRUE(r->GetSchedulingInfo()->SchedulingSetup);
    ASSERT_EQ(r->GetServices()->Count(), 2);
    EXPECT_EQ(r->GetServices()->GetItems(0)->AppServiceName, "Installation scheduling");
    EXPECT_EQ(r->GetServices()->GetItems(1)->Price, Currency::FromRaw(295000));
    EXPECT_NEAR(r->GetStructureDates()->Attributes, DateTimeOf(2025, 5, 2, 9, 30), 1e-6);
    EXPECT_NEAR(r->GetStructureDates()->Products, DateTimeOf(2025, 4, 22, 15, 10), 1e-6);
    // The sign-in time depends on when the test runs, so it only gets a lower bound.
    EXPECT_GT(r->LoginDateTime, DateTimeOf(2025, 1, 1, 0, 0));
}

TEST_F(UserService, TheSecondAccountHasNoRights) {
    auto r = Login("viewer", "viewer");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->CanAdmin || r->CanEdit || r->CanSelect || r->CanSynch || r->CanLocal || r->CanCall || r->CanTask ||
                 r->CanWebAdmin);
    EXPECT_EQ(r->CompanyId, 2);
    EXPECT_EQ(r->AssocDistributorId, "DIST-0042");
    EXPECT_EQ(r->LastNPDSubmission, 0);
    // The rights must also be right in the stored session, not just in the reply, because a
    // service that is given the store takes the caller's rights from there.
    const auto session = sessions_->Find(r->SessionId);
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->UserId, 2);
    EXPECT_FALSE(session->CanEdit || session->CanLocal);
}

TEST_F(UserService, RefusedSignInsOpenNoSessionAndNameNoPassword) {
    // Wrong password, password in the wrong case, unknown user, both empty, and empty password.
    // The second case shows that passwords compare with case, although user names do not.
    const struct {
        const char* User;
        const char* Password;
    } cases[] = {{"demo", "wrong-password-1"}, {"demo", "DEMO"}, {"nobody", "demo"}, {"", ""}, {"demo", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.User);
        // Starts as true, so the check below fails unless the call really reported a refusal.
        bool accepted = true;
        auto r = Login(c.User, c.Password, &accepted);
        EXPECT_FALSE(accepted);
        EXPECT_EQ(r, nullptr);
    }
    EXPECT_EQ(sessions_->Count(), 0u);
    // This password occurs in no user name, so finding it in a fault text or a log line can only
    // mean that the password itself was written out.
    for (const auto& entry : server_.Dispatcher().RequestLog())
        EXPECT_EQ(entry.FaultMessage.find("wrong-password-1"), std::string::npos);
    for (const auto& line : logLines_)
        EXPECT_EQ(line.find("wrong-password-1"), std::string::npos);
}

TEST_F(UserService, SignOutClosesTheSessionOnceThenTheSessionIsInvalid) {
    auto r = Login("demo", "demo");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(service_->Logoff(r->SessionId));
    EXPECT_FALSE(sessions_->Find(r->SessionId).has_value());
    // Caught by hand rather than with EXPECT_THROW because the text is checked as well as the
    // type. The typed exception shows that the fault class survives the trip to the client.
    try {
        service_->Logoff(r->SessionId);
        FAIL() << "signed out twice";
    } catch (const hvInvalidSession& e) {
        EXPECT_NE(std::string(e.what()).find("Session is Invalid"), std::string::npos);
    }
    // A text that is no session id at all gets the same fault as a closed session.
    EXPECT_THROW(service_->Logoff("no session"), hvInvalidSession);
}

TEST_F(UserService, ReLoginRevivesTheSameIdOnlyForItsOwnUser) {
    auto demo = Login("demo", "demo");
    ASSERT_NE(demo, nullptr);
    const std::string id = demo->SessionId;
    // Ends the session on the server without a sign-out. The wrong password must leave it ended,
    // and the right one must bring it back under the same id.
    sessions_->Expire(id);
    EXPECT_FALSE(service_->ReLogin(id, "demo", "not the password"));
    EXPECT_FALSE(sessions_->Find(id).has_value());
    EXPECT_TRUE(service_->ReLogin(id, "demo", "demo"));
    ASSERT_TRUE(sessions_->Find(id).has_value());
    EXPECT_EQ(sessions_->Find(id)->UserId, 1);
    // The same id without braces and in lower case is the same session.
    std::string bare = id.substr(1, 36);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& ch : bare)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(service_->ReLogin(bare, "demo", "demo"));
    // Still one session: the bare lower-case form was matched to the open one instead of opening a
    // second.
    EXPECT_EQ(sessions_->Count(), 1u);
    // Another user cannot take an open session over, nor revive a non-id.
    EXPECT_FALSE(service_->ReLogin(id, "viewer", "viewer"));
    // The refused attempt must also leave the owner as it was, user 1.
    EXPECT_EQ(sessions_->Find(id)->UserId, 1);
    EXPECT_FALSE(service_->ReLogin("not-a-session-id", "demo", "demo"));
}

TEST_F(UserService, EveryOtherOperationIsAnsweredAsNotSupported) {
    std::unique_ptr<hvCompany23> company;
    try {
        service_->GetCompany23("id", 1, company);
        FAIL() << "answered";
    } catch (const EROException& e) {
        EXPECT_NE(std::string(e.what()).find("\"GetCompany23\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not supported by this server"), std::string::npos) << e.what();
    }
    // The fault is thrown before an object is delivered, so the out-parameter stays null.
    EXPECT_EQ(company, nullptr);
    EXPECT_THROW(service_->ResetCompanySessions("id", 1), EROException);
    // The list comes from the proxy's own description of the service, so an operation added there
    // without a handler on the server fails here by name.
    const auto& service = ThvUserServices_Proxy::ServiceInfo();
    for (const auto& op : service.Operations)
        EXPECT_TRUE(server_.Dispatcher().HasOperation("hvUserServices", op.Name)) << op.Name;
}

// Handlers take typed in-parameters and set the out-parameters in any order;
// the reply follows the table. Unset ones go out empty, and a handler's own
// error reaches the caller as a fault with its text.
TEST_F(UserService, HandlersTakeTypedParametersAndTheReplyFollowsTheTable) {
    // Registered on the dispatcher that already carries the user service. The new handlers take
    // the place of the earlier ones, which is why GetCompany23 answers here instead of faulting.
    server::ThvUserServices_Server table;
    table.AddCompany19 = [](server::TServerCall&, const std::string& SessionId, hvCompany20* Company,
                            int32_t& CompanyId, bool& AddressValidVar) {
        // Set before CompanyId although it comes after it in the parameter list, to show that the
        // order of assignment does not reach the wire.
        AddressValidVar = true;
        // A null object must arrive as null. The first call sends 41 and gets 42 back, the second
        // sends null and gets -1.
        CompanyId = Company ? Company->CompanyId + 1 : -1;
        EXPECT_EQ(SessionId, "session");
    };
    table.GetCompany23 = [](server::TServerCall&, const std::string&, int32_t, std::unique_ptr<hvCompany23>&) {};
    table.GetUser5 = [](server::TServerCall&, const std::string&, int32_t UserId, std::unique_ptr<hvUser5>&) {
        throw std::runtime_error("no user " + std::to_string(UserId));
    };
    table.Register(server_.Dispatcher());

    hvCompany20 company;
    company.CompanyId = 41;
    int32_t id = 0;
    bool valid = false;
    service_->AddCompany19("session", &company, id, valid);
    EXPECT_EQ(id, 42);
    EXPECT_TRUE(valid);
    service_->AddCompany19("session", nullptr, id, valid);
    EXPECT_EQ(id, -1);

    // Starts as a real object, so a null afterwards proves that the empty reply replaced it.
    auto out = std::make_unique<hvCompany23>();
    service_->GetCompany23("session", 1, out);
    EXPECT_EQ(out, nullptr);

    std::unique_ptr<hvUser5> user5;
    try {
        service_->GetUser5("session", 7, user5);
        FAIL() << "answered";
    } catch (const EROException& e) {
        EXPECT_NE(std::string(e.what()).find("no user 7"), std::string::npos) << e.what();
    }
    // A standard exception from a handler is logged under this general fault name, while its text
    // still reaches the client.
    EXPECT_EQ(server_.Dispatcher().RequestLog().back().FaultName, "EROServerError");
}

} // namespace
} // namespace torvane
