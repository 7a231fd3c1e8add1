/*
 * Adds a task dialog recorder to the core fixture, created once the server runs and released
 * before it stops, and a wait that keeps Qt events flowing.
 */
#include "AppTestFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace torvane::test {

void AppTestFixture::StartServer(const std::string& folderPrefix, TServerOptions options) {
    CoreTestFixture::StartServer(folderPrefix, options);
    dialogs_ = std::make_unique<TTaskDialogRecorder>();
}

void AppTestFixture::ShutDownServer() {
    dialogs_.reset();
    CoreTestFixture::ShutDownServer();
}

bool AppTestFixture::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace torvane::test
