#pragma once
// The server and home of AppTestFixture, set up for the main window: the
// views and modules of the later folders registered, a stored login of the
// demo account, and any login dialog that would appear cancelled.
// StartMainWindow runs the whole start-up.
#include <memory>
#include <string>
#include <vector>

#include "app/shell/fMain.h"
#include "tests/app/support/AppTestFixture.h"

namespace torvane::test {

class AppWindowFixture : public AppTestFixture {
protected:
    // folderPrefix names the server's temporary data folder.
    explicit AppWindowFixture(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

    void SetUp() override;
    void TearDown() override;

    // Creates the main window and runs its start-up; the window stays null
    // when the start-up fails.
    bool StartMainWindow(const std::vector<std::string>& parameters = {});
    // Frees the main window (the ordered shut-down).
    void CloseMainWindow();

    std::unique_ptr<TMainForm> form_;

private:
    std::string folderPrefix_;
};

} // namespace torvane::test
