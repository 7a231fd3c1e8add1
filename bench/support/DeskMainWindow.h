#pragma once
// The started main window the desk's first-open benchmarks act on: built,
// with a company file configured (a placeholder file: the search bars then
// search by customer) and the market report's one-time offer answered,
// shown at 1280 x 800 and left to settle, so what the start left for later
// (the home page, the post-start checks) is not timed with the action.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "utils/kbxSettings.h"

namespace torvane::bench {

// Runs the window's events for a while.
inline void Settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

enum class TDeskSettings { Stored, Applied };

// Which navigator frames the window builds as it is made: all of them, or,
// as the program's start-up does, only the open group's (the others on their
// first use).
enum class TDeskFrames { All, OnFirstUse };

// Null, with the benchmark skipped, when the window did not start.
inline std::unique_ptr<TMainForm> StartDeskMainWindow(benchmark::State& state, const std::string& companyFile,
                                                      TDeskSettings settings, TDeskFrames frames = TDeskFrames::All) {
    auto form = std::make_unique<TMainForm>();
    if (frames == TDeskFrames::OnFirstUse)
        form->BuildFramesOnFirstUse();
    if (!form->FormCreate()) {
        state.SkipWithError("the main window did not start");
        return nullptr;
    }
    ApplicationData->GetSettings()->WriteString("QBFileName", companyFile);
    ApplicationData->GetSettings()->WriteBool("NPDPrompted", true);
    if (settings == TDeskSettings::Applied)
        form->ApplySettings();
    form->resize(1280, 800);
    form->show();
    Settle(500);
    return form;
}

} // namespace torvane::bench
