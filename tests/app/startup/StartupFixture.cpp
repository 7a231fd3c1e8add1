/*
 * Runs the start-up tests against a local server and answers login dialogs from a queue instead of
 * a user. SetUp installs a hook that counts each login form and runs the oldest queued action on
 * it; TearDown puts the previous hook back. The registry helpers open the current user's keys with
 * a new object per call and report a key that cannot be opened as false or an empty list.
 */
#include "StartupFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "platform/Registry.h"

namespace torvane::test {

void StartupFixture::SetUp() {
    StartServer("torvane-startup-server-");
    // The hook captures this fixture, so it must not stay installed after the test; the earlier
    // hook is kept for TearDown to restore.
    previousHook_ = SetLoginFormHook([this](TLoginForm& form) {
        ++loginDialogs_;
        if (loginActions_.empty())
            return static_cast<int>(QDialog::Rejected);
        // Copied out before the erase, which would otherwise destroy the action about to run.
        TLoginAction action = loginActions_.front();
        loginActions_.erase(loginActions_.begin());
        return action(form);
    });
}

void StartupFixture::TearDown() {
    SetLoginFormHook(previousHook_);
    ShutDownServer();
}

void StartupFixture::UseUnreachableContentHost() {
    // A fresh home with port 1 (nothing listens there).
    RenewHome();
    // Comes after the renewal, so that the settings land in the new home.
    Home().WriteConfig(DefaultTestConfig(1));
}

void StartupFixture::QueueLoginAction(TLoginAction action) { loginActions_.push_back(std::move(action)); }

StartupFixture::TLoginAction StartupFixture::TypeAndSubmit(const std::string& user, const std::string& password,
                                                           bool savePassword) {
    // Captures by value, because the action runs later, when the caller's strings may be gone.
    return [=](TLoginForm& form) {
        form.UserCombo()->setEditText(QString::fromUtf8(user));
        form.PasswordEdit()->setText(QString::fromUtf8(password));
        form.SavePasswordCheck()->setChecked(savePassword);
        return form.OkButtonClick() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
    };
}

bool StartupFixture::ReadValue(const std::string& key, const std::string& name, std::string& data, unsigned& type) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false))
        return false;
    TRegValue value;
    // On failure data and type keep the values the caller gave them.
    if (!registry.ReadRaw(name, value))
        return false;
    data = value.Data;
    type = value.Type;
    return true;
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
