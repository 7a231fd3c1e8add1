#pragma once
// The program's application data module in a benchmark, signed in to the
// stand-in server, with the dialogs it would show recorded instead; one per
// process (BenchApplication()), set up by main and closed before it returns.
#include <QApplication>
#include <memory>

#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "remote/users/kbxROFuncs.h"
#include "support/BenchSupport.h"
#include "support/StandInBenchServer.h"
#include "support/StoredDemoLogin.h"
#include "support/WindowThreadBlocks.h"

namespace torvane::bench {

struct TBenchApplication {
    std::unique_ptr<TStandInBenchServer> Server;
    std::unique_ptr<TTaskDialogRecorder> Dialogs;
    std::unique_ptr<TApplicationData> Data;

    // Starts the stand-in, stores the demo login for the data module to
    // sign in with and makes the data module.
    void Open(const TStandInBenchOptions& options) {
        Server = std::make_unique<TStandInBenchServer>(options);
        StoreDemoLogin();
        Dialogs = std::make_unique<TTaskDialogRecorder>();
        Data = std::make_unique<TApplicationData>(nullptr);
    }
    // The data module goes before the channels it used, the server last.
    void Close() {
        Data.reset();
        FreeROChannelsAndMessages();
        Server.reset();
    }
};

inline TBenchApplication& BenchApplication() {
    static TBenchApplication application;
    return application;
}

// The main of a benchmark of the program's windows: an offscreen application
// with BenchApplication() open on a stand-in of these options, readied by
// prepare(data module), runs the benchmarks named on the command line and
// closes it all again.
template <class Prepare>
int RunApplicationBenchmarks(int argc, char** argv, const TStandInBenchOptions& options, Prepare prepare) {
    UseOffscreenPlatform();
    TTimedApplication application(argc, argv);
    TBenchApplication& world = BenchApplication();
    world.Open(options);
    prepare(*world.Data);
    RunBenchmarks(argc, argv);
    world.Close();
    return 0;
}

} // namespace torvane::bench
