/*
 * Builds and removes the surroundings of an application test: database, dispatcher, HTTP server
 * and home folder. StartServer creates them in order of dependence, and ShutDownServer takes them
 * down again. The HTTP server can be stopped and started alone, because the dispatcher and the
 * database outlive it; the request log sits in the dispatcher, so counts of received operations
 * carry on across a restart.
 */
#include "CoreTestFixture.h"

#include <algorithm>
#include <filesystem>

#include "app/core/dmApplication.h"
#include "platform/Registry.h"
#include "platform/TorvaneConfig.h"
#include "platform/remoting/transport/RODLLChannel.h"
#include "remote/users/kbxROFuncs.h"
#include "server/SeedFolders.h"
#include "server/ServerServices.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {

void CoreTestFixture::StartServer(const std::string& folderPrefix, TServerOptions options) {
    FreeROChannelsAndMessages();
    SetCommandLineParameters({});
    dataFolder_ = MakeTempFolder(folderPrefix);
    // The password is needed before the server has a port, so it is read from a default
    // configuration made with port 1; the configuration written later carries the real port.
    const std::string password = TorvaneConfig::FromText(DefaultTestConfig(1)).Get(TorvaneConfig::kEnvelopePassword);
    database_ = std::make_shared<server::TServerDatabase>(dataFolder_, server::StandInSeedFolder());
    dispatcher_ = std::make_shared<server::TServerDispatcher>(password, database_);
    dispatcher_->EnableRequestLog();
    sessions_ = server::RegisterServerServices(*dispatcher_);
    server_ = std::make_unique<server::TStandInServer>(dispatcher_);
    AddRoutes(server_->Http());
    // The port is known only from here on. The home's configuration and a later restart both
    // depend on it.
    port_ = server_->Start({});
    inProcess_ = options.InProcess;
    if (inProcess_)
        RegisterInProcessServer(dispatcher_);
    home_ = std::make_unique<TestHome>();
    if (options.WriteConfig)
        home_->WriteConfig(DefaultTestConfig(port_));
}

void CoreTestFixture::AddRoutes(httplib::Server&) {}

void CoreTestFixture::StopServer() {
    if (server_) {
        server_->Stop();
        server_.reset();
    }
}

void CoreTestFixture::RestartServer() {
    StopServer();
    // The routes were added to the old server object and went with it, so the new one needs them
    // again before it starts.
    server_ = std::make_unique<server::TStandInServer>(dispatcher_);
    AddRoutes(server_->Http());
    server::TStandInServer::Options options;
    options.Port = port_;
    server_->Start(options);
}

void CoreTestFixture::ShutDownServer() {
    FreeROChannelsAndMessages();
    // Unregistering takes the dispatcher's address, so it has to come before dispatcher_ is reset.
    if (inProcess_ && dispatcher_)
        UnregisterInProcessServer(dispatcher_.get());
    inProcess_ = false;
    StopServer();
    dispatcher_.reset();
    sessions_.reset();
    database_.reset();
    home_.reset();
    if (!dataFolder_.empty()) {
        // With an error code, remove_all reports a failed removal without throwing a filesystem
        // error out of the tear-down.
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
}

void CoreTestFixture::RenewHome() {
    // The old home is destroyed first. Plain assignment would build the new one while the old
    // still existed and run the old one's destructor last.
    home_.reset();
    home_ = std::make_unique<TestHome>();
}

std::vector<std::string> CoreTestFixture::ReceivedOperations() const {
    std::vector<std::string> names;
    for (const auto& entry : dispatcher_->RequestLog())
        names.push_back(entry.MessageName);
    return names;
}

int CoreTestFixture::Calls(const std::string& operation) const {
    const std::vector<std::string> received = ReceivedOperations();
    return static_cast<int>(std::count(received.begin(), received.end(), operation));
}

void CoreTestFixture::ExecuteSql(const std::string& sql) { Dispatcher().Database()->ExecuteFixed(sql); }

void CoreTestFixture::StoreLogin(const std::string& user, const std::string& password) {
    WriteString(kApplicationKey, "LastUser", user);
    WriteString(kApplicationKey, "LastPassword", EncryptString(password));
}

namespace {
// Creates the key when it is missing and returns the same object, so a write can follow in one
// expression.
TRegistry& Open(TRegistry& registry, const std::string& key) {
    if (!registry.OpenKey("\\" + key, true))
        throw Exception("cannot open " + key);
    return registry;
}
} // namespace

void CoreTestFixture::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    TRegistry registry(HKEY_CURRENT_USER);
    Open(registry, key).WriteString(name, value);
}

void CoreTestFixture::WriteBool(const std::string& key, const std::string& name, bool value) {
    TRegistry registry(HKEY_CURRENT_USER);
    Open(registry, key).WriteBool(name, value);
}

void CoreTestFixture::WriteInteger(const std::string& key, const std::string& name, int value) {
    TRegistry registry(HKEY_CURRENT_USER);
    Open(registry, key).WriteInteger(name, value);
}

bool CoreTestFixture::ValueExists(const std::string& key, const std::string& name) {
    TRegistry registry(HKEY_CURRENT_USER);
    // Passing false keeps a mere lookup from creating the key, and a missing key ends the test
    // before the value is asked for.
    return registry.OpenKey("\\" + key, false) && registry.ValueExists(name);
}

std::string CoreTestFixture::ReadStringOr(const std::string& key, const std::string& name,
                                          const std::string& fallback) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false) || !registry.ValueExists(name))
        return fallback;
    return registry.ReadString(name);
}

} // namespace torvane::test
