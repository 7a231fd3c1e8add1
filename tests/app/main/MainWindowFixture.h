#pragma once
// The main window against the stand-in server: a fresh home, the server on
// an ephemeral loopback port with every service and the client home pages,
// torvane.conf pointing at it, a stored login for the demo account, the
// views of the later folders registered, and every task dialog answered by a
// recorder. StartMainWindow runs the whole start-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TaskDialog.h"
#include "app/fMain.h"
#include "server/ServerDispatcher.h"
#include "server/StandInServer.h"
#include "tests/support/TestHome.h"

namespace torvane::test {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window and runs its start-up; the window stays null
    // when the start-up fails.
    bool StartMainWindow(const std::vector<std::string>& parameters = {});
    // Frees the main window (the ordered shut-down).
    void CloseMainWindow();

    // Stores the demo account's login so no login dialog is needed; a wrong
    // password makes the start-up login fail (the dialog is cancelled).
    static void StoreLogin(const std::string& user, const std::string& password);

    std::string ContentHost() const { return "127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
    server::TServerDispatcher& Dispatcher() { return *dispatcher_; }

    // Registry access through a fresh registry object.
    static void WriteString(const std::string& key, const std::string& name, const std::string& value);
    static void WriteInteger(const std::string& key, const std::string& name, int value);
    static std::string ReadString(const std::string& key, const std::string& name);
    static int ReadInteger(const std::string& key, const std::string& name, int fallback);

    // Lets queued events run until the condition holds (at most timeoutMs).
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

    std::unique_ptr<TTaskDialogRecorder> dialogs_;
    std::unique_ptr<TMainForm> form_;

private:
    std::unique_ptr<TestHome> home_;
    std::string dataFolder_;
    std::shared_ptr<server::TServerDispatcher> dispatcher_;
    std::unique_ptr<server::TStandInServer> server_;
    int port_ = 0;
};

} // namespace torvane::test
