// The first accounting command of a session over a shop's company file of
// 100,000 invoices between 20,000 customers (and a shop's week of them up to
// today), in-process, as the window's thread lives it (WindowThreadBlocks.h).
// Arg 1: the session's start opens the file ahead on a worker (the whole
// check only for a file not closed cleanly) and the first command comes a
// second later (now); arg 0: opened by the first command on the window's
// thread with the whole integrity check (the file left unmarked, as every
// open checked it before). For these the time is the longest block;
// counters give the window thread's busy time and when the open ended.
// Arg 2: the user's whole wait for the first command as it arrives while
// the session starts: in a main window started as the program starts it,
// whose settings name the file (so the desk's start opens it ahead),
// Browse Transactions is given as soon as the window has first painted,
// while the file is still opening; the navigator's panel and the page show
// at once, the panel's first search (the last week) waits for the open on a
// worker and then reads the week's rows. The time is the blocks together
// from the command until those rows are in the page's grid and painted and
// the window's thread has settled; longest_ms is the longest of them,
// wall_ms the time until the last, rows the rows listed, opening whether the
// open was still under way at the command.
// Every counter is averaged over the iterations.
//
// BM_BooksProgramStart: torvane-books started on the same file until it
// serves (its "listening" line), then stopped; arg 1: the file as the
// program's clean stop left it (now), arg 0: the file unmarked (the whole
// check, as every start ran it before).
#include <QAbstractItemModel>
#include <QApplication>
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

#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/shell/fMain.h"
#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "sales/ListPageFill.h"
#include "sales/TransactionModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqCompany.h"
#include "sales/fTransactions.h"
#include "scheduling/CompanyFileWait.h"
#include "support/BenchSupport.h"
#include "support/DeskMainWindow.h"
#include "support/MainWindowBenchMain.h"
#include "support/ShopCompanyFile.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

extern char** environ;

using namespace torvane;

namespace {

// The first command comes this long after the session started.
constexpr int kFirstCommandAfterMs = 1000;
// A shop's week: the invoices of the seven days up to today.
constexpr int kWeekInvoices = 1100;

// Adds a shop's week of worked invoices, dated the last seven days, so the
// transaction search's first look (the last week) lists rows.
void AddShopWeek(const std::string& file) {
    auto database = books::OpenCompanyFile(file);
    database
        ->Prepare("INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, "
                  "subtotal_cents, memo, time_created, time_modified, edit_sequence) "
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
                  "SELECT printf('BW%07X-140%07d', i, i), 'Invoice', 900000 + i, printf('W%d', i), "
                  "date('now', 'localtime', printf('-%d days', i % 7)), printf('BS%06X-1300000001', (i * 17) % ?2), "
                  "10000, printf('Installed a head unit, speakers and a remote start in vehicle %d', i), "
                  "'2024-01-02T09:00:00', '2024-01-02T09:00:00', '1704186000' FROM n")
        .Bind(1, kWeekInvoices)
        .Bind(2, bench::kShopCustomers)
        .Execute();
    database->ExecuteFixed("INSERT INTO txn_lines (txn_line_id, txn_id, position, description, quantity, amount_cents) "
                           "SELECT printf('L%s-%d', t.txn_id, k.k), t.txn_id, k.k, 'Installation labour and parts', "
                           "1, 5000 FROM txns t, (SELECT 0 AS k UNION ALL SELECT 1) k WHERE t.txn_id LIKE 'BW%'");
    database->ExecuteFixed("ANALYZE");
}

// A company file of count worked invoices of 100.00 over the shop's
// customers and a week of them up to today.
const std::string& ShopFile(int count) {
    static const test::TempFolder folder("torvane-bench-first-call-books-");
    static std::map<int, std::string> files;
    std::string& file = files[count];
    if (file.empty()) {
        file = folder.Path() + "Year" + std::to_string(count) + ".qbw";
        bench::CreateShopCompanyFile(file, count, bench::TShopInvoices::Worked);
        AddShopWeek(file);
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

// Args 0 and 1: the open and a company query, the application data module
// alone (no window), the longest block the time.
void TimeFirstCompanyQuery(benchmark::State& state, const std::string& file, TFirstCommand command) {
    TApplicationData data(nullptr);
    data.GetSettings()->WriteString("QBFileName", file);
    const std::string connection = "ApplicationName = \"Bench\" CompanyFile = \"" + file + "\"";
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
        const bench::TWindowThreadBlocks blocks = bench::MeasureWindowThread(
            [&] {
                if (command == TFirstCommand::AfterTheOpenAhead)
                    AccountingSession().OpenCompanyFileAhead();
                QTimer::singleShot(kFirstCommandAfterMs, readCompany);
            },
            [&] { return done; });
        double opens = 0;
        for (const auto& [thread, count] : local->OpensByThread())
            opens += static_cast<double>(count);
        state.SetIterationTime(blocks.LongestMs / 1000.0);
        bench::AddAveragedCounter(state, "longest_ms", blocks.LongestMs);
        bench::AddAveragedCounter(state, "busy_ms", blocks.TotalMs);
        bench::AddAveragedCounter(state, "wall_ms", blocks.WallMs);
        bench::AddAveragedCounter(state, "blocks", blocks.Count);
        bench::AddAveragedCounter(state, "opens", opens);
        state.PauseTiming();
        RegisterQBLocalPackage(nullptr);
        local.reset();
        state.ResumeTiming();
    }
}

// The desk's settings of the next start name the file.
void NameCompanyFile(const std::string& file) {
    TkbxSettings settings;
    settings.SetRootKey(HKEY_CURRENT_USER);
    settings.SetPath(kApplicationKey);
    settings.WriteString("QBFileName", file);
    // The market report's one-time offer answered: no dialog at the start.
    settings.WriteBool("NPDPrompted", true);
    settings.Save();
}

// Arg 2: Browse Transactions as the main window first shows.
void TimeFirstBrowse(benchmark::State& state, const std::string& file) {
    NameCompanyFile(file);
    for (auto _ : state) {
        auto local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
        RegisterQBLocalPackage(local);
        auto form = std::make_unique<TMainForm>();
        form->BuildFramesOnFirstUse();
        if (!form->FormCreate()) {
            state.SkipWithError("the main window did not start");
            return;
        }
        form->resize(1280, 800);
        form->show();
        // The window's first paint: the user clicks on what shows.
        QCoreApplication::processEvents();
        const bool opening = static_cast<bool>(AccountingSession().CompanyFileOpenWait());
        const auto page = [&form] {
            return qobject_cast<TTransactionsPage*>(form->FindPage(PageClassOf<TTransactionsPage>()));
        };
        bool searching = false;
        const auto listed = [&] {
            TTransactionsPage* shown = page();
            if (!shown || form->GetActivePage() != shown)
                return false;
            if (shown->ListFill().Busy() || TCompanyFileWait::Instance().Waiting())
                searching = true;
            return searching && !shown->ListFill().Busy() && !TCompanyFileWait::Instance().Waiting();
        };
        bench::TWindowThreadBlocks blocks;
        try {
            blocks = bench::MeasureUntilShown(
                [&] { form->ExecuteAction("BrowseInvoicesAction"); }, listed,
                [&]() -> QWidget* { return page() ? page()->InvoiceView()->viewport() : nullptr; },
                std::chrono::minutes(1), bench::TUntil::Settled);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        const int rows = page()->Model()->rowCount();
        if (rows == 0) {
            state.SkipWithError("the search listed no rows");
            return;
        }
        bench::ReportUntilShown(state, blocks);
        bench::AddAveragedCounter(state, "rows", rows);
        bench::AddAveragedCounter(state, "opening", opening ? 1 : 0);
        form.reset();
        bench::Settle(100);
        RegisterQBLocalPackage(nullptr);
        local.reset();
    }
    state.counters["peak_MiB"] = bench::PeakResidentMegabytes();
}

void BM_FirstAccountingCall(benchmark::State& state) {
    const std::string& file = ShopFile(static_cast<int>(state.range(0)));
    const auto command = static_cast<TFirstCommand>(state.range(1));
    if (command == TFirstCommand::DuringTheOpen)
        TimeFirstBrowse(state, file);
    else
        TimeFirstCompanyQuery(state, file, command);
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

// The main window's world: the stand-in server, the stored login, every
// feature (the desk's session lives in the data module, and a command
// reaches the package only then).
int main(int argc, char** argv) {
    return bench::RunMainWindowBenchmarks<bench::TTimedApplication>(
        argc, argv, {.FolderPrefix = "torvane-bench-first-call-", .HomePages = true});
}
