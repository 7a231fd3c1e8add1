// The update service client against the stand-in server's CheckForUpdates:
// the records' orders and registration, the request as both callers build it,
// the answers for newer, equal, older and unknown programs, and the
// "LastUpdateCheck" setting, written after every returned call and never
// after a failed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/TorvaneConfig.h"
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/transport/ROProxy.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/updates/hvUpdateCheck.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "server/SeedFolders.h"
#include "server/ServerServices.h"
#include "server/StandInServer.h"
#include "server/UpdateService.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace torvane {
namespace {

constexpr const char* kProgramId = "{6F1C2A7E-3B58-4D9A-A2E4-71C09D5B8E36}";
constexpr const char* kKioskId = "{0B4D7F19-6C2E-4A85-9E31-D52A8C7B40F6}";
constexpr const char* kFieldId = "{93E5A2C8-1F7B-4D60-B8A4-6E2C0F9D3B71}";
constexpr const char* kGoodSession = "{5E55-10N0-0000-0000-000000000001}";
constexpr const char* kContentHost = "content.test:8080";
constexpr TDateTime kNow = 46000.25;

std::vector<std::string> Names(const std::vector<const TROFieldInfo*>& fields) {
    std::vector<std::string> names;
    for (const TROFieldInfo* f : fields)
        names.push_back(f->Name);
    return names;
}

TEST(UpdateRecords, FieldsAndBinaryOrder) {
    EXPECT_EQ(Names(hvUpdatesRequest::ClassInfo().BinaryOrder()),
              (std::vector<std::string>{"ApplicationId", "Version"}));
    EXPECT_EQ(Names(hvUpdatesResponse::ClassInfo().BinaryOrder()),
              (std::vector<std::string>{"DownloadUrl", "Version", "WhatsNew"}));
    EXPECT_EQ(Names(hvVersion::ClassInfo().BinaryOrder()),
              (std::vector<std::string>{"Build", "Major", "Minor", "Release"}));
    // Declared (strict) order.
    EXPECT_EQ(Names(hvUpdatesResponse::ClassInfo().AllFields()),
              (std::vector<std::string>{"Version", "WhatsNew", "DownloadUrl"}));
}

TEST(UpdateRecords, RegisteredClassesAndProxy) {
    hvUpdates_Intf::Register();
    for (const char* name : {"hvUpdatesRequest", "hvUpdatesResponse", "hvVersion"})
        EXPECT_NE(FindROClass(name), nullptr) << name;
    const TROProxyClassInfo* proxy = FindProxyClass(std::string("{C7A80866-A02D-4F8E-B406-1A085EC38C99}"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->ClassName, "ThvUpdateServices_Proxy");

    const TROServiceInfo& info = ThvUpdateServices_Proxy::ServiceInfo();
    EXPECT_STREQ(info.LibraryName, "hvUpdates");
    EXPECT_STREQ(info.ServiceName, "hvUpdateServices");
    ASSERT_EQ(info.Operations.size(), 1u);
    const TROOperationInfo& op = info.Operations[0];
    EXPECT_STREQ(op.Name, "CheckForUpdates");
    std::vector<std::string> params;
    for (const TROParamInfo& p : op.Params)
        if (p.Flag != TROParamFlag::Result)
            params.push_back(p.Name);
    EXPECT_EQ(params, (std::vector<std::string>{"SessionId", "Request", "Response"}));
    ASSERT_NE(op.Result(), nullptr);
    EXPECT_STREQ(op.Result()->Name, "Result");
    EXPECT_EQ(op.Result()->Kind, TROValueKind::Boolean);
}

TEST(UpdateRequest, NamesTheProgramAndItsVersionWithoutBuild) {
    hvUpdatesRequest request;
    FillUpdatesRequest(request, kProgramId);
    EXPECT_EQ(request.ApplicationId, kProgramId);
    EXPECT_EQ(request.GetVersion()->Major, TORVANE_VERSION_MAJOR);
    EXPECT_EQ(request.GetVersion()->Minor, TORVANE_VERSION_MINOR);
    EXPECT_EQ(request.GetVersion()->Release, TORVANE_VERSION_PATCH);
    EXPECT_EQ(request.GetVersion()->Build, 0);

    request.GetVersion()->Build = 9;
    FillUpdatesRequest(request, "{X}", 4, 5, 6);
    EXPECT_EQ(FormatUpdateVersion(request.GetVersion()), "4.5.6");
    EXPECT_EQ(request.GetVersion()->Build, 0);
    EXPECT_EQ(FormatUpdateVersion(nullptr), "0.0.0");
}

// The stand-in server with the update service on a loopback port; sessions
// other than kGoodSession are refused.
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dataFolder_ = test::MakeTempFolder("torvane-updates-test-");
        auto database = std::make_shared<server::TServerDatabase>(dataFolder_, server::StandInSeedFolder());
        dispatcher_ = std::make_shared<server::TServerDispatcher>(
            TorvaneConfig::Current().Get(TorvaneConfig::kEnvelopePassword), database);
        dispatcher_->EnableRequestLog();
        server::RegisterUpdateServices(
            *dispatcher_,
            [this](server::TServerCall&, const std::string& id) {
                seenSessions_.push_back(id);
                if (id != kGoodSession)
                    throw hvInvalidSession("Session is Invalid");
            },
            kContentHost);
        http_ = std::make_unique<server::TStandInServer>(dispatcher_);
        http_->Start({});
        // A key of its own per test: the registry lives as long as the process.
        settings_.SetPath(std::string("Software\\Torvane Tests\\Updates\\") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\");
    }
    void TearDown() override {
        FreeROChannelsAndMessages();
        if (http_)
            http_->Stop();
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }

    TUpdateServiceSession Session(const std::string& id = kGoodSession) {
        TUpdateServiceSession s;
        const std::string url = http_->ServiceURL();
        s.Location = [url] { return url; };
        s.GetSessionID = [id] { return id; };
        return s;
    }
    std::optional<TAvailableUpdate> Check(const std::string& appId, int major, int minor, int release,
                                          const std::string& session = kGoodSession) {
        hvUpdatesRequest request;
        FillUpdatesRequest(request, appId, major, minor, release);
        return CallCheckForUpdates(Session(session), request, settings_, [] { return kNow; });
    }
    double LastCheck() { return settings_.ReadFloat(kLastUpdateCheckSetting, -1); }

    std::string dataFolder_;
    std::shared_ptr<server::TServerDispatcher> dispatcher_;
    std::unique_ptr<server::TStandInServer> http_;
    std::vector<std::string> seenSessions_;
    TkbxSettings settings_;
};

TEST_F(UpdateCheck, NewerVersionComesWithItsAddressAndNotes) {
    const auto update = Check(kProgramId, 1, 0, 0);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->Version, "1.1.0");
    EXPECT_EQ(update->DownloadUrl, std::string("http://") + kContentHost + "/Downloads/Torvane/TorvaneSetup-1.1.0.run");
    EXPECT_NE(update->WhatsNew.find("<h3>Version 1.1.0</h3>"), std::string::npos);
    // Its picture on the content host by a full address: the notes have no
    // address of their own to resolve a path against.
    EXPECT_NE(update->WhatsNew.find(std::string("<img src=\"http://") + kContentHost + "/Images/Vehicle/"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(LastCheck(), kNow);
    EXPECT_EQ(seenSessions_, std::vector<std::string>{kGoodSession});

    const auto log = dispatcher_->RequestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].LibraryName, "hvUpdates");
    EXPECT_EQ(log[0].InterfaceName, "hvUpdateServices");
    EXPECT_EQ(log[0].MessageName, "CheckForUpdates");
    EXPECT_FALSE(log[0].Failed);
}

TEST_F(UpdateCheck, AnswersByVersionAndProgram) {
    struct Case {
        const char* AppId;
        int Major, Minor, Release;
        const char* Expected; // nullptr: no update
        const char* Url;
    };
    const std::string programUrl = std::string("http://") + kContentHost + "/Downloads/Torvane/TorvaneSetup-1.1.0.run";
    const Case cases[] = {
        {kProgramId, 1, 1, 0, nullptr, nullptr}, // the newest itself
        {kProgramId, 1, 2, 0, nullptr, nullptr}, // newer than the newest
        {kProgramId, 2, 0, 0, nullptr, nullptr},
        {kProgramId, 1, 0, 9, "1.1.0", programUrl.c_str()},                               // minor outweighs release
        {kProgramId, 0, 9, 99, "1.1.0", programUrl.c_str()},                              // major outweighs the rest
        {"{6f1c2a7e-3b58-4d9a-a2e4-71c09d5b8e36}", 1, 0, 0, "1.1.0", programUrl.c_str()}, // id without case
        {"{00000000-0000-0000-0000-000000000000}", 0, 0, 0, nullptr, nullptr},            // unknown program
        {"", 0, 0, 0, nullptr, nullptr},
        {"' OR 1=1 --", 0, 0, 0, nullptr, nullptr}, // text, never SQL
        {kKioskId, 2, 4, 0, "2.4.1", "http://content.test:8080/Downloads/Kiosk/KioskSetup-2.4.1.run"},
        {kFieldId, 2, 9, 9, "3.0.0", "https://downloads.example.com/field/FieldSetup-3.0.0.run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("%s %d.%d.%d", c.AppId, c.Major, c.Minor, c.Release));
        settings_.WriteFloat(kLastUpdateCheckSetting, 0);
        const auto update = Check(c.AppId, c.Major, c.Minor, c.Release);
        if (c.Expected) {
            ASSERT_TRUE(update);
            EXPECT_EQ(update->Version, c.Expected);
            EXPECT_EQ(update->DownloadUrl, c.Url);
        } else {
            EXPECT_FALSE(update);
        }
        EXPECT_DOUBLE_EQ(LastCheck(), kNow); // True or False: the check happened
    }
}

TEST_F(UpdateCheck, EmptyNotesStayEmpty) {
    const auto update = Check(kKioskId, 1, 0, 0);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->WhatsNew, "");
}

TEST_F(UpdateCheck, FailedCallsWriteNothing) {
    // Unknown session.
    EXPECT_THROW(Check(kProgramId, 1, 0, 0, "{NOT-A-SESSION}"), hvInvalidSession);
    EXPECT_DOUBLE_EQ(LastCheck(), -1);

    // A server fault.
    dispatcher_->InjectFault("EROServerError", "Update database offline");
    try {
        Check(kProgramId, 1, 0, 0);
        FAIL() << "no fault";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Update database offline"), std::string::npos);
    }
    EXPECT_DOUBLE_EQ(LastCheck(), -1);

    // A request without its record is refused by the server.
    {
        auto service = CreateUpdateServices(http_->ServiceURL());
        std::unique_ptr<hvUpdatesResponse> response;
        EXPECT_ANY_THROW(service->CheckForUpdates(kGoodSession, nullptr, response));
        EXPECT_FALSE(response);
    }

    // The sign-in that GetSessionID runs fails: no call is made.
    TUpdateServiceSession failing = Session();
    failing.GetSessionID = []() -> std::string { throw Exception("Invalid login for user demo"); };
    dispatcher_->ClearRequestLog();
    hvUpdatesRequest request;
    FillUpdatesRequest(request, kProgramId, 1, 0, 0);
    EXPECT_THROW(CallCheckForUpdates(failing, request, settings_), Exception);
    EXPECT_TRUE(dispatcher_->RequestLog().empty());

    // No server at all.
    const std::string url = http_->ServiceURL();
    http_->Stop();
    EXPECT_ANY_THROW(Check(kProgramId, 1, 0, 0));
    EXPECT_DOUBLE_EQ(LastCheck(), -1);
}

// Through the session manager: its before-session-id hook signs in (here it
// sets the location and the session id), and the call goes to the location
// the sign-in left.
TEST_F(UpdateCheck, GoesThroughTheSessionManager) {
    ThvSessionManager manager;
    manager.SetLocation("http://127.0.0.1:1/nowhere/BIN");
    int signIns = 0;
    const std::string url = http_->ServiceURL();
    manager.OnBeforeGetSessionID = [&](ThvSessionManager& m) {
        ++signIns;
        m.SetLocation(url);
        m.LoginResult()->SessionId = kGoodSession;
    };
    hvUpdatesRequest request;
    FillUpdatesRequest(request, kProgramId);
    const auto update = CallCheckForUpdates(UpdateServiceSession(manager), request, settings_);
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(update.has_value(),
              TORVANE_VERSION_MAJOR < 1 || (TORVANE_VERSION_MAJOR == 1 && TORVANE_VERSION_MINOR < 1));
    // Written with the real clock: today, as a date-time.
    EXPECT_NEAR(LastCheck(), LocalNow(), 1.0 / 24);
}

// The server as the program meets it: every service registered, the demo
// user signed in through the user service; the update check goes with that
// session, and a session the server forgot is refused (the session manager
// then signs in again and the call is sent once more).
TEST(UpdateCheckSignedIn, UsesTheSignedInSession) {
    const std::string dataFolder = test::MakeTempFolder("torvane-updates-signed-in-");
    auto dispatcher = std::make_shared<server::TServerDispatcher>(
        TorvaneConfig::Current().Get(TorvaneConfig::kEnvelopePassword),
        std::make_shared<server::TServerDatabase>(dataFolder, server::StandInSeedFolder()));
    dispatcher->EnableRequestLog();
    server::RegisterServerServices(*dispatcher);
    server::TStandInServer http(dispatcher);
    http.Start({});
    {
        TkbxSettings settings;
        settings.SetPath("Software\\Torvane Tests\\Updates\\SignedIn\\");
        ThvSessionManager manager;
        manager.SetLocation(http.ServiceURL());
        ASSERT_TRUE(manager.Login(kProgramId, "demo", "demo"));
        hvUpdatesRequest request;
        FillUpdatesRequest(request, kProgramId, 1, 0, 0);
        const auto update = CallCheckForUpdates(UpdateServiceSession(manager), request, settings);
        ASSERT_TRUE(update);
        EXPECT_EQ(update->Version, "1.1.0");
        const HostAndPort host = SplitHostPort(TorvaneConfig::Current().Get(TorvaneConfig::kContentHost));
        EXPECT_EQ(update->DownloadUrl.rfind("http://" + host.Host, 0), 0u) << update->DownloadUrl;

        // A forgotten session: signed in again, and the check still answers.
        dispatcher->ClearRequestLog();
        manager.LoginResult()->SessionId = "{11111111-2222-3333-4444-555555555555}";
        EXPECT_TRUE(CallCheckForUpdates(UpdateServiceSession(manager), request, settings));
        std::vector<std::string> calls;
        for (const auto& entry : dispatcher->RequestLog())
            calls.push_back(entry.MessageName + (entry.Failed ? " failed" : ""));
        EXPECT_EQ(calls, (std::vector<std::string>{"CheckForUpdates failed", "ReLogin", "CheckForUpdates"}));
        manager.Logout();
    }
    FreeROChannelsAndMessages();
    http.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
}

} // namespace
} // namespace torvane
