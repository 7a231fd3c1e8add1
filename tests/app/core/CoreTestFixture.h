#pragma once
// What the application tests share, without any window: a fresh home, the
// stand-in server on an ephemeral loopback port with every service (plus the
// routes a fixture adds before it starts), torvane.conf pointing the content
// host at it and registry helpers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerDatabase.h"
#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"
#include "server/StandInServer.h"
#include "tests/support/TestHome.h"

namespace torvane::test {

class CoreTestFixture : public ::testing::Test {
protected:
    struct TServerOptions {
        // Registers the dispatcher as the in-process server.
        bool InProcess = true;
        // Writes torvane.conf with the default test configuration for the
        // server's port (off: the fixture writes its own).
        bool WriteConfig = true;
    };

    // Frees the remoting channels and messages, clears the command line,
    // starts the server on a fresh data folder (named after folderPrefix),
    // creates the home.
    void StartServer(const std::string& folderPrefix, TServerOptions options);
    void StartServer(const std::string& folderPrefix) { StartServer(folderPrefix, TServerOptions()); }
    // Routes of the content host added before the server starts.
    virtual void AddRoutes(httplib::Server& http);
    // Stops the HTTP side (nothing when already stopped).
    void StopServer();
    // Starts the HTTP side again on the same port, over the same data (a
    // server that comes back after being stopped).
    void RestartServer();
    // Undoes StartServer: frees the channels, unregisters and stops the
    // server, removes the home and the data folder.
    void ShutDownServer();

    // A fresh, empty home in place of the current one (no torvane.conf).
    void RenewHome();
    TestHome& Home() { return *home_; }

    // The content host "127.0.0.1:<port>" of the running server.
    std::string ContentHost() const { return "127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
    server::TServerDispatcher& Dispatcher() { return *dispatcher_; }
    server::TServerDatabase& Database() { return *database_; }
    // The sessions the user service opens and every service checks.
    server::TServerSessions& Sessions() { return *sessions_; }
    // Names of the operations the server received ("Login25", ...).
    std::vector<std::string> ReceivedOperations() const;
    // How many requests of that operation reached the server.
    int Calls(const std::string& operation) const;
    void ClearCalls() { Dispatcher().ClearRequestLog(); }
    // Runs a statement on the server's database.
    void ExecuteSql(const std::string& sql);

    // Stores a login (user and encrypted password) as the last one used.
    static void StoreLogin(const std::string& user, const std::string& password);

    // Registry access (HKEY_CURRENT_USER) through a fresh registry object;
    // writing throws when the key cannot be opened.
    static void WriteString(const std::string& key, const std::string& name, const std::string& value);
    static void WriteBool(const std::string& key, const std::string& name, bool value);
    static void WriteInteger(const std::string& key, const std::string& name, int value);
    static bool ValueExists(const std::string& key, const std::string& name);
    // The value, or fallback when the key or the value is missing.
    static std::string ReadStringOr(const std::string& key, const std::string& name, const std::string& fallback);

private:
    std::unique_ptr<TestHome> home_;
    std::string dataFolder_;
    std::shared_ptr<server::TServerDatabase> database_;
    std::shared_ptr<server::TServerDispatcher> dispatcher_;
    std::shared_ptr<server::TServerSessions> sessions_;
    std::unique_ptr<server::TStandInServer> server_;
    int port_ = 0;
    bool inProcess_ = false;
};

} // namespace torvane::test
