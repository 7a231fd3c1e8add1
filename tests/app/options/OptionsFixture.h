#pragma once
// A fresh home, the stand-in server on an ephemeral loopback port (every
// service, plus the routes a test adds before it starts), torvane.conf
// pointing the content host at it with an update public key of the test's
// own, and the demo account stored so the session logs in without a dialog.
// Task dialogs, login dialogs, help requests and error reports are recorded
// instead of shown.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TaskDialog.h"
#include "server/ServerDatabase.h"
#include "server/ServerDispatcher.h"
#include "server/StandInServer.h"
#include "server/UpdateDownloads.h"
#include "tests/support/TestHome.h"

namespace torvane {
class TApplicationData;
}

namespace torvane::test {

class OptionsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Routes of the content host added before the server starts (default:
    // the sample downloads signed with SigningKey()).
    virtual void AddRoutes(httplib::Server& http);

    // The key pair of this test process; the configuration trusts its
    // public half.
    static const server::TUpdateSigningKey& SigningKey();
    // Rewrites torvane.conf with another update public key line ("" leaves
    // the key out).
    void WriteConfigWithKey(const std::string& publicKey);

    // The application data module (created at the start, freed at the end).
    TApplicationData& Data();
    // Logs in now with the stored demo account.
    void LogIn();

    std::string ContentHost() const;
    int Port() const { return port_; }
    server::TServerDatabase& Database() { return *database_; }
    std::vector<std::string> ReceivedOperations() const;
    void StopServer();

    // Registry helpers (HKEY_CURRENT_USER).
    static void WriteString(const std::string& key, const std::string& name, const std::string& value);
    static std::string ReadString(const std::string& key, const std::string& name); // "<absent>" when missing
    static bool ReadBool(const std::string& key, const std::string& name); // false when missing
    static bool ValueExists(const std::string& key, const std::string& name);

    int LoginDialogs() const { return loginDialogs_; }
    const std::vector<int>& HelpContexts() const { return helpContexts_; }
    const std::vector<std::string>& Errors() const { return errors_; }

    std::unique_ptr<TTaskDialogRecorder> dialogs_;

private:
    std::unique_ptr<TestHome> home_;
    std::string dataFolder_;
    std::shared_ptr<server::TServerDatabase> database_;
    std::shared_ptr<server::TServerDispatcher> dispatcher_;
    std::unique_ptr<server::TStandInServer> server_;
    std::unique_ptr<TApplicationData> data_;
    int port_ = 0;
    int loginDialogs_ = 0;
    std::vector<int> helpContexts_;
    std::vector<std::string> errors_;
};

} // namespace torvane::test
