// The first accounting command of a session over a shop's company file of
// 100,000 invoices between 20,000 customers, in-process, as the window's
// thread lives it (WindowThreadBlocks.h). Arg 1: the session's start opens
// the file ahead on a worker (the whole check only for a file not closed
// cleanly) and the first command comes a second later (now); arg 0: opened
// by the first command on the window's thread with the whole integrity
// check (the file left unmarked, as every open checked it before). For
// these the time is the longest block; counters give the window thread's
// busy time and when the open ended.
// Arg 2: the command arrives as the session starts, while the file is still
// opening, and goes the way a desk command goes (RunWhenCompanyFileOpen):
// the time is what the user waits for on the window's thread, the blocks
// together until the command's result is in (the wait for the open runs on
// a worker); longest_ms is the longest of them, wall_ms the time until the
// result.
//
// BM_BooksProgramStart: torvane-books started on the same file until it
// serves (its "listening" line), then stopped; arg 1: the file as the
// program's clean stop left it (now), arg 0: the file unmarked (the whole
// check, as every start ran it before).
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqCompany.h"
#include "scheduling/CompanyFileWait.h"
#include "scheduling/dmScheduling.h"
#include "support/BenchApplication.h"
#include "support/BenchSupport.h"
#include "support/ShopCompanyFile.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

extern char** environ;

using namespace torvane;

namespace {

// The first command comes this long after the session started.
constexpr int kFirstCommandAfterMs = 1000;

// A company file of count worked invoices of 100.00 over the shop's customers.
const std::string& ShopFile(int count) {
    static test::TestHome home;
    static std::map<int, std::string> files;
    std::string& file = files[count];
    if (file.empty()) {
        file = home.Path() + "Year" + std::to_string(count) + ".qbw";
        bench::CreateShopCompanyFile(file, count, bench::TShopInvoices::Worked);
    }
    return file;
}

void ClearCleanCloseMark(const std::string& file) {
    server::TServerDatabase database(std::filesystem::path(file).parent_path().string(),
                                     books::DefaultBooksSeedFolder(), std::filesystem::path(file).filename().string(),
                                     server::TOpenCheck::None);
    database.ExecuteFixed("PRAGMA user_version = 0");
}

// How the first command comes (the benchmark's second argument).
enum class TFirstCommand { OpensTheFile = 0, AfterTheOpenAhead = 1, DuringTheOpen = 2 };

void BM_FirstAccountingCall(benchmark::State& state) {
    const std::string& file = ShopFile(static_cast<int>(state.range(0)));
    const auto command = static_cast<TFirstCommand>(state.range(1));
    const std::string connection = "ApplicationName = \"Bench\" CompanyFile = \"" + file + "\"";
    bench::BenchApplication().Data->GetSettings()->WriteString("QBFileName", file);
    bench::TWindowThreadBlocks blocks;
    double opens = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (command == TFirstCommand::OpensTheFile)
            ClearCleanCloseMark(file);
        auto local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
        RegisterQBLocalPackage(local);
        state.ResumeTiming();
        bool done = false;
        const auto readCompany = [&] {
            TibqCompany company;
            company.QBConnectionString = connection;
            company.GetCompanyInfo();
            done = !company.CompanyName.empty();
        };
        blocks = bench::MeasureWindowThread(
            [&] {
                if (command == TFirstCommand::OpensTheFile) {
                    QTimer::singleShot(kFirstCommandAfterMs, readCompany);
                    return;
                }
                AccountingSession().OpenCompanyFileAhead();
                if (command == TFirstCommand::AfterTheOpenAhead)
                    QTimer::singleShot(kFirstCommandAfterMs, readCompany);
                else
                    RunWhenCompanyFileOpen("FirstCommand", nullptr, readCompany);
            },
            [&] { return done; });
        opens = 0;
        for (const auto& [thread, count] : local->OpensByThread())
            opens += static_cast<double>(count);
        state.SetIterationTime((command == TFirstCommand::DuringTheOpen ? blocks.TotalMs : blocks.LongestMs) / 1000.0);
        state.PauseTiming();
        RegisterQBLocalPackage(nullptr);
        local.reset();
        state.ResumeTiming();
    }
    state.counters["longest_ms"] = blocks.LongestMs;
    state.counters["busy_ms"] = blocks.TotalMs;
    state.counters["wall_ms"] = blocks.WallMs;
    state.counters["blocks"] = blocks.Count;
    state.counters["opens"] = opens;
}

// Starts torvane-books on the file and waits for its listening line.
double ProgramStartSeconds(const std::string& file) {
    // The programs are staged in bin/ beside bench/.
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "torvane-books")
            .string();
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string companyArg = file;
    char* args[] = {
        const_cast<char*>(program.c_str()), const_cast<char*>("--company"), const_cast<char*>(companyArg.c_str()),
        const_cast<char*>("--port"),        const_cast<char*>("0"),         nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + program);
    }
    std::string out;
    char buffer[256];
    while (out.find("listening") == std::string::npos) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(fds[0]);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    if (out.find("listening") == std::string::npos)
        throw std::runtime_error("torvane-books did not serve");
    return seconds;
}

void BM_BooksProgramStart(benchmark::State& state) {
    const std::string& file = ShopFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (state.range(1) == 0) {
            state.PauseTiming();
            ClearCleanCloseMark(file);
            state.ResumeTiming();
        }
        state.SetIterationTime(ProgramStartSeconds(file));
    }
}

} // namespace

BENCHMARK(BM_FirstAccountingCall)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BooksProgramStart)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The desk's session lives (a command reaches the package only then); the
// benchmarks name their company file in its settings.
int main(int argc, char** argv) {
    RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
    return bench::RunApplicationBenchmarks(argc, argv, {.FolderPrefix = "torvane-bench-first-call-"},
                                           [](TApplicationData&) {});
}
