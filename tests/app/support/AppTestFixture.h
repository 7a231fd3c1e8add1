#pragma once
// What the window tests share: the application test fixture's server, home
// and registry helpers, with task dialogs answered by a recorder and an
// event wait.
#include <functional>
#include <memory>
#include <string>

#include "app/kit/TaskDialog.h"
#include "tests/app/core/CoreTestFixture.h"

namespace torvane::test {

class AppTestFixture : public CoreTestFixture {
protected:
    // The server as CoreTestFixture starts it, and the task dialog recorder.
    void StartServer(const std::string& folderPrefix, TServerOptions options);
    void StartServer(const std::string& folderPrefix) { StartServer(folderPrefix, TServerOptions()); }
    // Frees the recorder, then shuts the server down.
    void ShutDownServer();

    // Lets queued events run until the condition holds (at most timeoutMs).
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

    std::unique_ptr<TTaskDialogRecorder> dialogs_;
};

} // namespace torvane::test
