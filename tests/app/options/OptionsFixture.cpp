/*
 * Builds and removes the surroundings of one test in a fixed order. The server starts first, since
 * the configuration written next contains its port; the recording hooks and the stored login
 * follow, and the application data module comes last. Teardown frees the module while the hooks
 * and the server are still in place, and then removes them.
 */
#include "OptionsFixture.h"

#include "app/shell/ShellApplicationUi.h"

#include <QDialog>
#include <filesystem>

#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/shell/fLogin.h"
#include "platform/Registry.h"
#include "remote/users/hvSessionManager.h"
#include "server/SeedFolders.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane::test {

// Made once on first use and shared by the whole process, so the half that signs the downloads and
// the half in the configuration belong together.
const server::TUpdateSigningKey& OptionsFixture::SigningKey() {
    static const server::TUpdateSigningKey key = server::GenerateUpdateSigningKey();
    return key;
}

void OptionsFixture::AddRoutes(httplib::Server& http) {
    server::RegisterUpdateDownloads(http, server::StandInSeedFolder() + "downloads/", SigningKey().PrivateKeyPem);
}

void OptionsFixture::SetUp() {
    // The default configuration is turned off because the next line writes one that includes the
    // public key.
    StartServer("torvane-options-server-", {.InProcess = false, .WriteConfig = false});
    WriteConfigWithKey(SigningKey().PublicKey);
    // The documents folder exists, so the custom installs live in the home.
    std::filesystem::create_directories(GetShellFolder(15));
    SetLoginFormHook([this](TLoginForm&) {
        ++loginDialogs_;
        // A login dialog is counted and then answered as cancelled, so no test waits for input.
        return static_cast<int>(QDialog::Rejected);
    });
    SetHelpContextHook([this](int context) { helpContexts_.push_back(context); });
    SetExceptionReporter([this](const std::string& message) { errors_.push_back(message); });
    StoreLogin("demo", "demo");
    Data();
}

void OptionsFixture::TearDown() {
    data_.reset();
    SetExceptionReporter({});
    SetHelpContextHook({});
    SetLoginFormHook({});
    ShutDownServer();
}

void OptionsFixture::WriteConfigWithKey(const std::string& publicKey) {
    std::string text = DefaultTestConfig(Port());
    if (!publicKey.empty())
        text += "UpdatePublicKey = " + publicKey + "\n";
    // A new file each time: the configuration is read again when its path
    // changes.
    static int serial = 0;
    const std::string path = Home().Path() + "torvane-" + std::to_string(++serial) + ".conf";
    StringToFile(path, text);
    setenv("TORVANE_CONFIG", path.c_str(), 1);
}

TApplicationData& OptionsFixture::Data() {
    if (!data_) {
        // The module gets a plain pointer to ui_, which therefore has to exist first.
        ui_ = std::make_unique<TShellApplicationUi>(nullptr);
        data_ = std::make_unique<TApplicationData>(ui_.get());
    }
    return *data_;
}

void OptionsFixture::LogIn() { Data().Login(Data().GetSessionManager()); }

std::string OptionsFixture::ReadString(const std::string& key, const std::string& name) {
    return ReadStringOr(key, name, "<absent>");
}

bool OptionsFixture::ReadBool(const std::string& key, const std::string& name) {
    TRegistry registry(HKEY_CURRENT_USER);
    // The order matters: a missing key or value gives false before ReadBool is reached.
    return registry.OpenKey("\\" + key, false) && registry.ValueExists(name) && registry.ReadBool(name);
}

} // namespace torvane::test
