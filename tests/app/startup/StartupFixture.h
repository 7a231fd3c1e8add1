#pragma once
// A fresh home, the stand-in server on an ephemeral loopback port with every
// service registered, and torvane.conf pointing the content host at it.
// Dialogs are answered by a recorder; no login dialog is shown (the hook
// counts them and lets a test fill and submit them).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TaskDialog.h"
#include "app/fLogin.h"
#include "server/ServerDispatcher.h"
#include "server/StandInServer.h"
#include "tests/support/TestHome.h"

namespace torvane::test {

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The content host "127.0.0.1:<port>" of the running server.
    std::string ContentHost() const;
    int Port() const { return port_; }
    server::TServerDispatcher& Dispatcher() { return *dispatcher_; }
    // Names of the operations the server received ("Login25", ...).
    std::vector<std::string> ReceivedOperations() const;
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

    // Writes registry values through a fresh registry object.
    static void WriteString(const std::string& key, const std::string& name, const std::string& value);
    static void WriteBool(const std::string& key, const std::string& name, bool value);
    static void WriteInteger(const std::string& key, const std::string& name, int value);
    static bool ReadValue(const std::string& key, const std::string& name, std::string& data, unsigned& type);
    static bool ValueExists(const std::string& key, const std::string& name);
    static std::vector<std::string> ValueNames(const std::string& key);
    static std::vector<std::string> KeyNames(const std::string& key);

    std::unique_ptr<TTaskDialogRecorder> dialogs_;

private:
    std::unique_ptr<TestHome> home_;
    std::string dataFolder_;
    std::shared_ptr<server::TServerDispatcher> dispatcher_;
    std::unique_ptr<server::TStandInServer> server_;
    int port_ = 0;
    std::vector<TLoginAction> loginActions_;
    int loginDialogs_ = 0;
    TLoginFormHook previousHook_;
};

} // namespace torvane::test
