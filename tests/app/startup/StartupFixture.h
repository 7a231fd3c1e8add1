#pragma once
// A fresh home, the stand-in server on an ephemeral loopback port with every
// service registered, and torvane.conf pointing the content host at it.
// Dialogs are answered by a recorder; no login dialog is shown (the hook
// counts them and lets a test fill and submit them).
#include <functional>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/shell/fLogin.h"
#include "tests/app/support/AppTestFixture.h"

namespace torvane::test {

// The application key as the registry helpers take it.
inline const std::string kApp = kApplicationKey;

class StartupFixture : public AppTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the content host at a closed port (the probe fails).
    void UseUnreachableContentHost();

    // What the next login dialogs do: each call of the hook runs the next
    // action (none left: Cancel). Every dialog is counted.
    using TLoginAction = std::function<int(TLoginForm& form)>;
    void QueueLoginAction(TLoginAction action);
    int LoginDialogs() const { return loginDialogs_; }
    // An action that types the user and password, sets "Save Password" and
    // presses OK; answers the dialog's result.
    static TLoginAction TypeAndSubmit(const std::string& user, const std::string& password, bool savePassword);

    // Registry reads through a fresh registry object.
    static bool ReadValue(const std::string& key, const std::string& name, std::string& data, unsigned& type);
    static std::vector<std::string> ValueNames(const std::string& key);
    static std::vector<std::string> KeyNames(const std::string& key);

private:
    std::vector<TLoginAction> loginActions_;
    int loginDialogs_ = 0;
    TLoginFormHook previousHook_;
};

} // namespace torvane::test
