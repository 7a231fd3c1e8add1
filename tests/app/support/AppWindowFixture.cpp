/*
 * Raises the server, the feature registrations and the stored login that a main window test needs,
 * then undoes them with the window first and the server last. Tests call StartMainWindow between
 * the two.
 */
#include "AppWindowFixture.h"

#include <QCoreApplication>
#include <QDialog>

#include "app/core/dmApplication.h"
#include "app/shell/fLogin.h"
#include "content/core/dmDataAbstract.h"
#include "program/features/AllFeatures.h"
#include "scheduling/core/SchedulingModule.h"

namespace torvane::test {

void AppWindowFixture::SetUp() {
    StartServer(folderPrefix_);
    // No login dialog is ever shown: the stored login is used, and a dialog
    // that would appear is cancelled.
    SetLoginFormHook([](TLoginForm&) { return static_cast<int>(QDialog::Rejected); });
    RegisterAllFeatures();
    StoreLogin("demo", "demo");
}

void AppWindowFixture::TearDown() {
    CloseMainWindow();
    RegisterSchedulingDataFactory({});
    UnregisterContentData();
    SetLoginFormHook({});
    ShutDownServer();
}

bool AppWindowFixture::StartMainWindow(const std::vector<std::string>& parameters) {
    CloseMainWindow();
    SetCommandLineParameters(parameters);
    form_ = std::make_unique<TMainForm>();
    // A window whose start-up failed is freed at once, so a non-null form_ means a started window.
    if (!form_->FormCreate()) {
        form_.reset();
        return false;
    }
    return true;
}

void AppWindowFixture::CloseMainWindow() {
    // Both StartMainWindow and TearDown call this, so having no window is normal.
    if (!form_)
        return;
    form_->close();
    form_.reset();
    QCoreApplication::processEvents();
}

} // namespace torvane::test
