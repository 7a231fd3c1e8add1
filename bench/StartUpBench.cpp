// Launch to the shown main window on the program's own path: every run is a
// fresh process that starts as the program does (application object, the
// modules, RunApplication: splash, stored-credential key, envelope key, login
// against the stand-in on loopback, style sheet, settings, the main window)
// and reports the first paint of the main window; the parent times from
// before the launch to that paint.
// - BM_LaunchToShownWindow: with the splash's specified pause;
// - BM_LaunchToShownWindowWithoutPause: the same with the pause at 0;
// - BM_LaunchToShownWindowWithCompanyFile (and ...WithoutPause): the
//   settings name a shop's company file of 100,000 invoices (closed
//   cleanly) that the in-process package opens ahead as the desk's session
//   starts;
// - BM_LaunchBareQtWindow: a process that shows one empty Qt window, the floor.
// Counter cpu_ms: the launched process's processor time (user and system) up
// to the shown window; with and without the pause it differs by what the
// pause itself costs. Counters longest_ms and longest_max_ms: the window
// thread's longest block from its first look at its events (the splash is
// up) to the end of the main window's first paint, averaged over the launches and the
// largest of them (TWindowThreadProbe); after_ms and after_max_ms: the same
// for the 3 s after that paint (what the start left for later: the first
// activation's checks, the home page, the desk's session). Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/core/dmApplication.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/Startup.h"
#include "app/shell/fLogin.h"
#include "app/shell/fMain.h"
#include "books/BooksLocal.h"
#include "content/core/dmDataAbstract.h"
#include "program/features/AllFeatures.h"
#include "remote/users/kbxROFuncs.h"

extern char** environ;
#include "support/BenchSupport.h"
#include "support/ShopCompanyFile.h"
#include "support/StandInBenchServer.h"
#include "support/StoredDemoLogin.h"
#include "support/WindowThreadBlocks.h"

using namespace torvane;

namespace {

constexpr const char* kChildFlag = "--startup-child";

std::int64_t Nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// ---- the launched process ------------------------------------------------------

// How long after the main window's first paint its blocks are still timed.
constexpr int kAfterShownMs = 3000;

// Writes the moment of the first paint of a window of the watched class, the
// processor time so far, the window thread's longest block until that paint
// is done and its longest block in the kAfterShownMs after, then ends the
// message loop.
class TShownProbe : public QObject {
public:
    TShownProbe(const char* className, int fd) : className_(className), fd_(fd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->inherits(className_)) {
            reported_ = true;
            const std::string shown = std::to_string(Nanoseconds(CLOCK_MONOTONIC)) + " " +
                                      std::to_string(Nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
            // The block that paints the window counts too: the first probe
            // ends after it, where the second starts.
            QTimer::singleShot(0, qApp, [this, shown] {
                blocks_.Stop();
                const double untilShown = blocks_.LongestMs();
                after_ = std::make_unique<bench::TWindowThreadProbe>();
                QTimer::singleShot(kAfterShownMs, qApp, [this, shown, untilShown] {
                    after_->Stop();
                    const std::string line =
                        shown + " " + std::to_string(untilShown) + " " + std::to_string(after_->LongestMs()) + "\n";
                    [[maybe_unused]] const ssize_t written = write(fd_, line.data(), line.size());
                    QCoreApplication::exit(0);
                });
            });
        }
        return false;
    }

private:
    const char* className_;
    int fd_;
    bool reported_ = false;
    bench::TWindowThreadProbe blocks_;
    std::unique_ptr<bench::TWindowThreadProbe> after_;
};

int RunChild(const std::string& mode, int fd, int argc, char** argv) {
    if (mode == "bare") {
        QApplication application(argc, argv);
        TShownProbe probe("QWidget", fd);
        application.installEventFilter(&probe);
        QWidget window;
        window.resize(800, 600);
        window.show();
        return application.exec();
    }
    // As the program's main(), with the two hooks that keep a dialog from
    // waiting for a user (neither is reached when the stored login works).
    TApplication application(argc, argv);
    RegisterAllFeatures();
    books::RegisterLocalBooks();
    TTaskDialogRecorder dialogs;
    SetLoginFormHook([](TLoginForm&) { return 0; });
    if (mode == "app-without-pause")
        TMainForm::SplashPauseMilliseconds = 0;
    TShownProbe probe("torvane::TMainForm", fd);
    application.installEventFilter(&probe);
    const int result = RunApplication(application);
    FreeROChannelsAndMessages();
    return result;
}

// ---- the benchmark process -----------------------------------------------------

std::string& SelfPath() {
    static std::string path;
    return path;
}

struct TLaunch {
    double Seconds = 0;
    double CpuSeconds = 0;
    double LongestBlockMs = 0;
    double LongestAfterMs = 0;
};

// Launches this program in a child mode and waits for its report.
bool Launch(const std::string& mode, TLaunch& result) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const std::string fd = std::to_string(fds[1]);
    char* args[] = {SelfPath().data(), const_cast<char*>(kChildFlag), const_cast<char*>(mode.c_str()),
                    const_cast<char*>(fd.c_str()), nullptr};
    const std::int64_t start = Nanoseconds(CLOCK_MONOTONIC);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, SelfPath().c_str(), nullptr, nullptr, args, environ);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return false;
    }
    std::string report;
    char buffer[128];
    pollfd wait{fds[0], POLLIN, 0};
    while (report.find('\n') == std::string::npos && poll(&wait, 1, 60000) > 0) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        report.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long shown = 0, cpu = 0;
    double longest = 0, after = 0;
    if (std::sscanf(report.c_str(), "%lld %lld %lf %lf", &shown, &cpu, &longest, &after) != 4)
        return false;
    result.Seconds = static_cast<double>(shown - start) / 1e9;
    result.CpuSeconds = static_cast<double>(cpu) / 1e9;
    result.LongestBlockMs = longest;
    result.LongestAfterMs = after;
    return true;
}

void WriteCompanyFileSetting(const std::string& file) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (registry.OpenKey(std::string("\\") + kApplicationKey, true))
        registry.WriteString("QBFileName", file);
    registry_store::CloseDatabase();
}

void RunLaunches(benchmark::State& state, const std::string& mode) {
    double cpu = 0;
    double longest = 0;
    double longestMax = 0;
    double after = 0;
    double afterMax = 0;
    for (auto _ : state) {
        TLaunch launch;
        if (!Launch(mode, launch)) {
            state.SkipWithError("the launched program did not show its window");
            return;
        }
        state.SetIterationTime(launch.Seconds);
        cpu += launch.CpuSeconds;
        longest += launch.LongestBlockMs;
        longestMax = std::max(longestMax, launch.LongestBlockMs);
        after += launch.LongestAfterMs;
        afterMax = std::max(afterMax, launch.LongestAfterMs);
    }
    const auto launches = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu * 1000.0 / launches;
    state.counters["longest_ms"] = longest / launches;
    state.counters["longest_max_ms"] = longestMax;
    state.counters["after_ms"] = after / launches;
    state.counters["after_max_ms"] = afterMax;
}

void BM_LaunchToShownWindow(benchmark::State& state) { RunLaunches(state, "app"); }
BENCHMARK(BM_LaunchToShownWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_LaunchToShownWindowWithoutPause(benchmark::State& state) { RunLaunches(state, "app-without-pause"); }
BENCHMARK(BM_LaunchToShownWindowWithoutPause)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// The settings of the launched programs name the company file while the
// benchmark runs.
void RunLaunchesWithCompanyFile(benchmark::State& state, const std::string& mode) {
    static test::TempFolder folder("torvane-bench-startup-books-");
    static const std::string file = [] {
        const std::string made = folder.Path() + "Year.qbw";
        bench::CreateShopCompanyFile(made, 100000, bench::TShopInvoices::Worked);
        return made;
    }();
    WriteCompanyFileSetting(file);
    RunLaunches(state, mode);
    WriteCompanyFileSetting("");
}

void BM_LaunchToShownWindowWithCompanyFile(benchmark::State& state) { RunLaunchesWithCompanyFile(state, "app"); }
BENCHMARK(BM_LaunchToShownWindowWithCompanyFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_LaunchToShownWindowWithCompanyFileWithoutPause(benchmark::State& state) {
    RunLaunchesWithCompanyFile(state, "app-without-pause");
}
BENCHMARK(BM_LaunchToShownWindowWithCompanyFileWithoutPause)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

void BM_LaunchBareQtWindow(benchmark::State& state) { RunLaunches(state, "bare"); }
BENCHMARK(BM_LaunchBareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenPlatform();
    if (argc == 4 && std::string(argv[1]) == kChildFlag) {
        int childArgc = 1;
        return RunChild(argv[2], std::atoi(argv[3]), childArgc, argv);
    }
    SelfPath() = std::filesystem::canonical("/proc/self/exe").string();

    // The launched programs find the home, its configuration and the stored
    // login through the environment this process sets.
    const bench::TStandInBenchServer server({.FolderPrefix = "torvane-bench-startup-", .HomePages = true});
    bench::StoreDemoLogin();
    registry_store::CloseDatabase();
    // The first start writes the settings the later ones read.
    TLaunch warmUp;
    Launch("app-without-pause", warmUp);

    bench::RunBenchmarks(argc, argv);
    return 0;
}
