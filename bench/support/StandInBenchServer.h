#pragma once
// The stand-in server with every service, its seeded database in a fresh
// folder and the HTTP side on an ephemeral loopback port, the test home's
// configuration pointing at it, for benchmarks of real calls; and a client of
// it signed in as the demo account.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/TorvaneConfig.h"
#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/ROEncryptionEnvelope.h"
#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/users/hvUsers_Intf.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "server/HomePages.h"
#include "server/SeedFolders.h"
#include "server/ServerDatabase.h"
#include "server/ServerServices.h"
#include "server/StandInServer.h"
#include "tests/support/TestHome.h"

namespace torvane::bench {

struct TStandInBenchOptions {
    // Names the database's fresh folder.
    std::string FolderPrefix = "torvane-bench-server-";
    // The benchmark's own rows, written before the services start.
    std::function<void(server::TServerDatabase&)> Seed = nullptr;
    // Whether the HTTP side also serves the content host's home pages.
    bool HomePages = false;
};

class TStandInBenchServer {
public:
    explicit TStandInBenchServer(const TStandInBenchOptions& options = {})
        : home_(std::make_unique<test::TestHome>()), dataFolder_(test::MakeTempFolder(options.FolderPrefix)) {
        password_ = TorvaneConfig::FromText(test::DefaultTestConfig(1)).Get(TorvaneConfig::kEnvelopePassword);
        database_ = std::make_shared<server::TServerDatabase>(dataFolder_, server::StandInSeedFolder());
        if (options.Seed)
            options.Seed(*database_);
        dispatcher_ = std::make_shared<server::TServerDispatcher>(password_, database_);
        server::RegisterServerServices(*dispatcher_);
        http_ = std::make_unique<server::TStandInServer>(dispatcher_);
        if (options.HomePages)
            server::RegisterHomePages(http_->Http());
        home_->WriteConfig(test::DefaultTestConfig(http_->Start({})));
    }
    ~TStandInBenchServer() {
        http_->Stop();
        http_.reset();
        dispatcher_.reset();
        database_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
    TStandInBenchServer(const TStandInBenchServer&) = delete;
    TStandInBenchServer& operator=(const TStandInBenchServer&) = delete;

    const std::string& Password() const { return password_; }
    std::string ServiceURL() const { return http_->ServiceURL(); }
    server::TServerDatabase& Database() { return *database_; }
    server::TServerDispatcher& Dispatcher() { return *dispatcher_; }

private:
    std::unique_ptr<test::TestHome> home_;
    std::string dataFolder_;
    std::string password_;
    std::shared_ptr<server::TServerDatabase> database_;
    std::shared_ptr<server::TServerDispatcher> dispatcher_;
    std::unique_ptr<server::TStandInServer> http_;
};

// One client as the program makes it: a binary message in the envelope on a
// channel of its own, signed in as the demo account.
struct TBenchClient {
    std::shared_ptr<TROHTTPChannel> Channel;
    std::string SessionId;
    int32_t CompanyId = 0;
    std::shared_ptr<IhvVehicleServices> Vehicles;

    explicit TBenchClient(const TStandInBenchServer& server) {
        Channel = std::make_shared<TROHTTPChannel>();
        Channel->SetTargetURL(server.ServiceURL());
        auto users = CohvUserServices::Create(MakeMessage(server), Channel);
        hvLoginInfo5 login;
        login.ApplicationID = "{11111111-2222-3333-4444-555555555555}";
        login.Username = "demo";
        login.Password = "demo";
        std::unique_ptr<hvLoginResult19> result;
        if (users->Login25(&login, result) && result) {
            SessionId = result->SessionId;
            CompanyId = result->CompanyId;
        }
        Vehicles = CohvVehicleServices::Create(MakeMessage(server), Channel);
    }

    static std::shared_ptr<TROBinMessage> MakeMessage(const TStandInBenchServer& server) {
        auto message = std::make_shared<TROBinMessage>();
        message->CompressionBufferSize = 524288;
        message->Envelopes().Add().Envelope = std::make_shared<TROAESEncryptionEnvelope>(server.Password());
        return message;
    }
};

} // namespace torvane::bench
