#pragma once
// A fresh home, the stand-in server on an ephemeral loopback port (every
// service, plus the routes a test adds before it starts), torvane.conf
// pointing the content host at it with an update public key of the test's
// own, and the demo account stored so the session logs in without a dialog.
// Task dialogs, login dialogs, help requests and error reports are recorded
// instead of shown.
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ShellApplicationUi.h"
#include "server/UpdateDownloads.h"
#include "tests/app/support/AppTestFixture.h"

namespace torvane {
class TApplicationData;
}

namespace torvane::test {

class OptionsFixture : public AppTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Routes of the content host added before the server starts (default:
    // the sample downloads signed with SigningKey()).
    void AddRoutes(httplib::Server& http) override;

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

    // Registry reads (HKEY_CURRENT_USER).
    static std::string ReadString(const std::string& key, const std::string& name); // "<absent>" when missing
    static bool ReadBool(const std::string& key, const std::string& name);          // false when missing

    int LoginDialogs() const { return loginDialogs_; }
    const std::vector<int>& HelpContexts() const { return helpContexts_; }
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    // The windows behind the module's questions; outlives the module.
    std::unique_ptr<TShellApplicationUi> ui_;
    std::unique_ptr<TApplicationData> data_;
    int loginDialogs_ = 0;
    std::vector<int> helpContexts_;
    std::vector<std::string> errors_;
};

} // namespace torvane::test
