#pragma once
// The main of a benchmark that starts the program's main window itself: the
// stand-in server on loopback, the demo login stored so the window signs in
// without its form, the dialogs recorded, every feature registered.
#include "app/kit/TaskDialog.h"
#include "app/shell/fLogin.h"
#include "program/features/AllFeatures.h"
#include "remote/users/kbxROFuncs.h"
#include "support/BenchSupport.h"
#include "support/StandInBenchServer.h"
#include "support/StoredDemoLogin.h"

namespace torvane::bench {

// Application: QApplication, or TTimedApplication to time the window
// thread's events.
template <class Application> int RunMainWindowBenchmarks(int argc, char** argv, const TStandInBenchOptions& options) {
    UseOffscreenPlatform();
    Application application(argc, argv);
    const TStandInBenchServer server(options);
    StoreDemoLogin();
    TTaskDialogRecorder dialogs;
    SetLoginFormHook([](TLoginForm&) { return 0; });
    RegisterAllFeatures();

    RunBenchmarks(argc, argv);

    FreeROChannelsAndMessages();
    return 0;
}

} // namespace torvane::bench
