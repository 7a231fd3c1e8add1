// Start-up to a usable main window against the stand-in server on loopback:
// the window's components, the application data module, the login with a
// stored password, settings, layout and the home page shown from the content
// host. Offscreen; reports the time per start and the process's peak memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <memory>

#include "app/core/dmApplication.h"
#include "app/kit/PageView.h"
#include "app/shell/fHome.h"
#include "app/shell/fMain.h"
#include "content/core/dmDataAbstract.h"
#include "support/BenchSupport.h"
#include "support/MainWindowBenchMain.h"

using namespace torvane;

namespace {

bool WaitForHomePage(TMainForm& form) {
    auto* home = qobject_cast<THomePage*>(form.GetActivePage());
    if (!home)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!home->WebBrowser()->toPlainText().contains("Welcome")) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_StartUpToUsableMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto form = std::make_unique<TMainForm>();
        if (!form->FormCreate() || !WaitForHomePage(*form)) {
            state.SkipWithError("the main window did not start");
            return;
        }
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_StartUpToUsableMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// The shut-down alone: settings saved, pages freed, data module destroyed
// with its log-off.
void BM_ShutDown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TMainForm>();
        const bool started = form->FormCreate() && WaitForHomePage(*form);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the main window did not start");
            return;
        }
        form.reset();
    }
}
BENCHMARK(BM_ShutDown)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return bench::RunMainWindowBenchmarks<QApplication>(argc, argv, {.HomePages = true});
}
