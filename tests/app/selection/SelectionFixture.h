#pragma once
// The stand-in server on an ephemeral loopback port with every service, a
// fresh home whose torvane.conf points at it and a stored login of the demo
// account. A test works either with the application data module alone
// (Data) or with the whole main window (StartMainWindow); task dialogs are
// answered by a recorder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TaskDialog.h"
#include "app/dmApplication.h"
#include "app/fMain.h"
#include "server/ServerDispatcher.h"
#include "server/StandInServer.h"
#include "tests/support/TestHome.h"

namespace torvane::test {

class SelectionFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The application data module without a main window (created on first
    // use); FreeData destroys it, which writes its settings.
    TApplicationData& Data();
    void FreeData();

    // Creates the main window and runs its start-up (false when it failed).
    bool StartMainWindow(const std::vector<std::string>& parameters = {});
    void CloseMainWindow();

    server::TServerDispatcher& Dispatcher() { return *dispatcher_; }
    // How many requests of that operation reached the server.
    int Calls(const std::string& operation) const;
    void ClearCalls() { dispatcher_->ClearRequestLog(); }
    // Runs a statement on the server's database.
    void ExecuteSql(const std::string& sql);
    // Lets queued events run until the condition holds (at most timeoutMs).
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

    std::unique_ptr<TTaskDialogRecorder> dialogs_;
    std::unique_ptr<TMainForm> form_;

private:
    std::unique_ptr<TestHome> home_;
    std::string dataFolder_;
    std::shared_ptr<server::TServerDispatcher> dispatcher_;
    std::unique_ptr<server::TStandInServer> server_;
    std::unique_ptr<TApplicationData> data_;
};

} // namespace torvane::test
