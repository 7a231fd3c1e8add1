#include "StartupFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>

#include "app/ExceptionHandlers.h"
#include "app/dmApplication.h"
#include "platform/Registry.h"
#include "platform/TorvaneConfig.h"
#include "platform/remoting/RODLLChannel.h"
#include "remote/users/kbxROFuncs.h"
#include "server/ServerDatabase.h"
#include "server/ServerServices.h"

namespace torvane::test {

void StartupFixture::SetUp() {
    FreeROChannelsAndMessages();
    SetCommandLineParameters({});
    dataFolder_ = MakeTempFolder("torvane-startup-server-");
    const std::string password =
        TorvaneConfig::FromText(DefaultTestConfig(1)).Get(TorvaneConfig::kEnvelopePassword);
    auto database = std::make_shared<server::TServerDatabase>(dataFolder_, TORVANE_SERVER_SEED_DIR);
    dispatcher_ = std::make_shared<server::TServerDispatcher>(password, database);
    server::RegisterServerServices(*dispatcher_);
    server_ = std::make_unique<server::TStandInServer>(dispatcher_);
    port_ = server_->Start({});
    RegisterInProcessServer(dispatcher_);
    home_ = std::make_unique<TestHome>();
    home_->WriteConfig(DefaultTestConfig(port_));
    dialogs_ = std::make_unique<TTaskDialogRecorder>();
    previousHook_ = SetLoginFormHook([this](TLoginForm& form) {
        ++loginDialogs_;
        if (loginActions_.empty())
            return static_cast<int>(QDialog::Rejected);
        TLoginAction action = loginActions_.front();
        loginActions_.erase(loginActions_.begin());
        return action(form);
    });
}

void StartupFixture::TearDown() {
    SetLoginFormHook(previousHook_);
    dialogs_.reset();
    FreeROChannelsAndMessages();
    UnregisterInProcessServer(dispatcher_.get());
    server_->Stop();
    server_.reset();
    dispatcher_.reset();
    home_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
}

std::string StartupFixture::ContentHost() const { return "127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> StartupFixture::ReceivedOperations() const {
    std::vector<std::string> names;
    for (const auto& entry : dispatcher_->RequestLog())
        names.push_back(entry.MessageName);
    return names;
}

void StartupFixture::UseUnreachableContentHost() {
    // A fresh home with port 1 (nothing listens there).
    home_.reset();
    home_ = std::make_unique<TestHome>();
    home_->WriteConfig(DefaultTestConfig(1));
}

void StartupFixture::QueueLoginAction(TLoginAction action) { loginActions_.push_back(std::move(action)); }

StartupFixture::TLoginAction StartupFixture::TypeAndSubmit(const std::string& user, const std::string& password,
                                                           bool savePassword) {
    return [=](TLoginForm& form) {
        form.UserCombo()->setEditText(QString::fromUtf8(user));
        form.PasswordEdit()->setText(QString::fromUtf8(password));
        form.SavePasswordCheck()->setChecked(savePassword);
        return form.OkButtonClick() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
    };
}

namespace {
TRegistry& Open(TRegistry& registry, const std::string& key) {
    if (!registry.OpenKey("\\" + key, true))
        throw Exception("cannot open " + key);
    return registry;
}
} // namespace

void StartupFixture::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    TRegistry registry(HKEY_CURRENT_USER);
    Open(registry, key).WriteString(name, value);
}

void StartupFixture::WriteBool(const std::string& key, const std::string& name, bool value) {
    TRegistry registry(HKEY_CURRENT_USER);
    Open(registry, key).WriteBool(name, value);
}

void StartupFixture::WriteInteger(const std::string& key, const std::string& name, int value) {
    TRegistry registry(HKEY_CURRENT_USER);
    Open(registry, key).WriteInteger(name, value);
}

bool StartupFixture::ReadValue(const std::string& key, const std::string& name, std::string& data, unsigned& type) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false))
        return false;
    TRegValue value;
    if (!registry.ReadRaw(name, value))
        return false;
    data = value.Data;
    type = value.Type;
    return true;
}

bool StartupFixture::ValueExists(const std::string& key, const std::string& name) {
    TRegistry registry(HKEY_CURRENT_USER);
    return registry.OpenKey("\\" + key, false) && registry.ValueExists(name);
}

std::vector<std::string> StartupFixture::ValueNames(const std::string& key) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false))
        return {};
    return registry.GetValueNames();
}

std::vector<std::string> StartupFixture::KeyNames(const std::string& key) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false))
        return {};
    return registry.GetKeyNames();
}

} // namespace torvane::test
