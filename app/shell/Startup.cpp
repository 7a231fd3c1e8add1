#include "Startup.h"

#include <QApplication>
#include <QPointer>

#include "app/core/ProfileHold.h"
#include "app/core/dmApplication.h"
#include "app/kit/EndRequests.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/fMain.h"
#include "app/shell/fSplash.h"
#include "platform/TorvaneConfig.h"
#include "remote/users/kbxROFuncs.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringCipher.h"

namespace torvane {

namespace {

// The splash this start-up made, followed past the global's reset.
QPointer<TSplashForm>& Splash() {
    static QPointer<TSplashForm> splash;
    return splash;
}

int& FocusHandlerId() {
    static int id = 0;
    return id;
}

void FreeSplash() {
    delete SplashForm;
    SplashForm = nullptr;
    delete Splash().data();
}

} // namespace

std::unique_ptr<TMainForm> StartApplication() {
    // One program a profile: a second is refused before it reads anything.
    HoldProfile();
    // The harmless focus error never reaches the report.
    if (FocusHandlerId() == 0)
        FocusHandlerId() = AddExceptionHandler(IgnoreDisabledFocusError);
    // The graphics and XML parser checks have nothing to check here; the
    // stored-credential key must be configured before anything reads one.
    BuildDefaultCipherKey();
    DisableWindowsGhosting();
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    FreeSplash();
    SplashForm = new TSplashForm(nullptr);
    SplashForm->show();
    Splash() = SplashForm;
    QApplication::processEvents();
    // The stored look goes on once the splash is up and before the main
    // window is made: set under the built window, its style, palette and
    // style sheet each re-polished or repainted every widget of it in one
    // block, where built under them each step of the build polishes its own.
    ApplyStoredLook(kApplicationKey);
    // The envelope key's derivation runs while the windows are built; even
    // its set-up waits until the splash is up, inside the splash's pause.
    PrepareROMessageKey();
    QApplication::processEvents();
    // The main window stays hidden unless its start-up succeeds.
    auto mainForm = std::make_unique<TMainForm>();
    mainForm->BuildFramesOnFirstUse();
    bool started = false;
    try {
        started = mainForm->FormCreate() && mainForm->ShowMainForm();
    } catch (...) {
        HandleException(std::current_exception());
        started = false;
    }
    if (!started) {
        mainForm.reset();
        FreeSplash();
        return nullptr;
    }
    return mainForm;
}

void ShowMainForm(TMainForm& mainForm) {
    mainForm.show();
    // The window's first show lets the splash go (a deletion posted before
    // the loop starts would wait for the loop's end).
    if (SplashForm == nullptr)
        delete Splash().data();
}

int RunMainForm(std::unique_ptr<TMainForm> mainForm) {
    ShowMainForm(*mainForm);
    QPointer<TMainForm> window = mainForm.get();
    // Asked to end from outside, or at the session's end: the window is
    // closed as by the user, and every loop, a dialog's too, is left.
    const auto closeWindow = [window] {
        if (window && window->isVisible())
            window->close();
    };
    const TEndRequests endRequests([closeWindow] {
        closeWindow();
        QCoreApplication::quit();
    });
    const QMetaObject::Connection sessionEnd =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, mainForm.get(), closeWindow);
    const int result = QApplication::exec();
    QObject::disconnect(sessionEnd);
    mainForm.reset();
    FreeSplash();
    return result;
}

int RunApplication(TApplication&) {
    std::unique_ptr<TMainForm> mainForm;
    try {
        mainForm = StartApplication();
    } catch (const EConfigError& e) {
        ShowError(e.what());
        FreeSplash();
        return 1;
    }
    if (!mainForm)
        return 0; // the program ends without a main window
    return RunMainForm(std::move(mainForm));
}

} // namespace torvane
