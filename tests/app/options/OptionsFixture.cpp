#include "OptionsFixture.h"

#include <QDialog>
#include <filesystem>

#include "app/AppHelp.h"
#include "app/ExceptionHandlers.h"
#include "app/dmApplication.h"
#include "app/fLogin.h"
#include "platform/Registry.h"
#include "platform/TorvaneConfig.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "server/ServerServices.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {

const server::TUpdateSigningKey& OptionsFixture::SigningKey() {
    static const server::TUpdateSigningKey key = server::GenerateUpdateSigningKey();
    return key;
}

void OptionsFixture::AddRoutes(httplib::Server& http) {
    server::RegisterUpdateDownloads(http, std::string(TORVANE_SERVER_SEED_DIR) + "downloads/",
                                    SigningKey().PrivateKeyPem);
}

void OptionsFixture::SetUp() {
    FreeROChannelsAndMessages();
    SetCommandLineParameters({});
    dataFolder_ = MakeTempFolder("torvane-options-server-");
    const std::string password =
        TorvaneConfig::FromText(DefaultTestConfig(1)).Get(TorvaneConfig::kEnvelopePassword);
    database_ = std::make_shared<server::TServerDatabase>(dataFolder_, TORVANE_SERVER_SEED_DIR);
    dispatcher_ = std::make_shared<server::TServerDispatcher>(password, database_);
    server::RegisterServerServices(*dispatcher_);
    server_ = std::make_unique<server::TStandInServer>(dispatcher_);
    AddRoutes(server_->Http());
    port_ = server_->Start({});
    home_ = std::make_unique<TestHome>();
    WriteConfigWithKey(SigningKey().PublicKey);
    // The documents folder exists, so the custom installs live in the home.
    std::filesystem::create_directories(GetShellFolder(15));
    dialogs_ = std::make_unique<TTaskDialogRecorder>();
    SetLoginFormHook([this](TLoginForm&) {
        ++loginDialogs_;
        return static_cast<int>(QDialog::Rejected);
    });
    SetHelpContextHook([this](int context) { helpContexts_.push_back(context); });
    SetExceptionReporter([this](const std::string& message) { errors_.push_back(message); });
    WriteString(kApplicationKey, "LastUser", "demo");
    WriteString(kApplicationKey, "LastPassword", EncryptString("demo"));
    Data();
}

void OptionsFixture::TearDown() {
    data_.reset();
    SetExceptionReporter({});
    SetHelpContextHook({});
    SetLoginFormHook({});
    dialogs_.reset();
    FreeROChannelsAndMessages();
    StopServer();
    dispatcher_.reset();
    database_.reset();
    home_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
}

void OptionsFixture::WriteConfigWithKey(const std::string& publicKey) {
    std::string text = DefaultTestConfig(port_);
    if (!publicKey.empty())
        text += "UpdatePublicKey = " + publicKey + "\n";
    // A new file each time: the configuration is read again when its path
    // changes.
    static int serial = 0;
    const std::string path = home_->Path() + "torvane-" + std::to_string(++serial) + ".conf";
    StringToFile(path, text);
    setenv("TORVANE_CONFIG", path.c_str(), 1);
}

TApplicationData& OptionsFixture::Data() {
    if (!data_)
        data_ = std::make_unique<TApplicationData>(nullptr);
    return *data_;
}

void OptionsFixture::LogIn() { Data().Login(Data().GetSessionManager()); }

std::string OptionsFixture::ContentHost() const { return "127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> OptionsFixture::ReceivedOperations() const {
    std::vector<std::string> names;
    for (const auto& entry : dispatcher_->RequestLog())
        names.push_back(entry.MessageName);
    return names;
}

void OptionsFixture::StopServer() {
    if (server_) {
        server_->Stop();
        server_.reset();
    }
}

void OptionsFixture::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, true))
        throw Exception("cannot open " + key);
    registry.WriteString(name, value);
}

std::string OptionsFixture::ReadString(const std::string& key, const std::string& name) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false) || !registry.ValueExists(name))
        return "<absent>";
    return registry.ReadString(name);
}

bool OptionsFixture::ReadBool(const std::string& key, const std::string& name) {
    TRegistry registry(HKEY_CURRENT_USER);
    return registry.OpenKey("\\" + key, false) && registry.ValueExists(name) && registry.ReadBool(name);
}

bool OptionsFixture::ValueExists(const std::string& key, const std::string& name) {
    TRegistry registry(HKEY_CURRENT_USER);
    return registry.OpenKey("\\" + key, false) && registry.ValueExists(name);
}

} // namespace torvane::test
