// What a hostile client can make the stand-ins do within their bounds, over a
// shop of years (20,000 customers, 100,000 invoices with two lines each):
//
// - BM_WriteSetOfManyQueries: one add and `n` queries that find nothing in
//   one message set with an id (the set is run in one transaction and its
//   answer kept). Counters: the answer's bytes and the most memory the
//   package held while answering.
// - BM_WriteSetOfScans: one add and 499 queries that read every invoice and
//   find nothing, while another user adds a customer: how long that add
//   waited for the write lock (other_add_ms) and whether it was saved.
// - BM_ParallelLargeSets: `n` clients at once each send a set of 14.5 MB
//   (250,000 queries): the most memory the package held.
// - BM_ParallelLargestAnswers: 16 clients at once each send a set whose
//   answer is as large as the package sends: the most memory it held.
// - BM_TextSearchPastItsWork: the scheduling server's search of 4,100
//   appointments' texts of 64 KB (256 MiB) for one word; it is refused.
//
// Memory (held_MiB) is what the process's resident set rose to while the
// package answered, above what it held before (/proc's high-water mark, reset
// before each round): the sets' texts, parses and answers, and the company
// file's pages read meanwhile.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksPackage.h"
#include "platform/SysUtils.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "server/ScheduledInstalls.h"
#include "server/SeedFolders.h"
#include "server/ServerDatabase.h"
#include "support/BenchSupport.h"
#include "support/ShopCompanyFile.h"
#include "tests/books/BooksRequestTexts.h"
#include "tests/support/TestHome.h"

using namespace torvane;

namespace {

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in MiB.
double StatusMegabytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0)
            return std::stod(line.substr(name.size())) / 1024.0;
    return 0;
}

// What the resident set rises to from now on above what it is now: its
// high-water mark (reset by clear_refs 5) less the resident set at the reset.
class TPeakAbove {
public:
    TPeakAbove() {
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = StatusMegabytes("VmRSS:");
    }
    double Megabytes() const { return StatusMegabytes("VmHWM:") - base_; }

private:
    double base_ = 0;
};

const std::string& ShopFile() {
    static test::TestHome home;
    static const std::string file = [] {
        const std::string path = home.Path() + "Shop.qbw";
        bench::CreateShopCompanyFile(path, 100000, bench::TShopInvoices::Worked);
        return path;
    }();
    return file;
}

int added = 0;

void BM_WriteSetOfManyQueries(benchmark::State& state) {
    auto company = books::OpenCompanyFile(ShopFile());
    books::TBooksPackage package;
    std::size_t answerBytes = 0;
    double held = 0;
    const std::string request = WithQBMessageSetID(
        test::ContinuingSetText(test::CustomerAddText(Format("Hostile %d", ++added)) +
                                test::ManyTimes(test::kQueryFindingNothing, static_cast<std::size_t>(state.range(0)))),
        NewQBMessageSetID());
    for (auto _ : state) {
        const TPeakAbove peak;
        answerBytes = package.Process(*company, request, "user:Admin").size();
        held = peak.Megabytes();
    }
    state.counters["answer_KB"] = static_cast<double>(answerBytes) / 1024.0;
    state.counters["held_MiB"] = held;
}

void BM_WriteSetOfScans(benchmark::State& state) {
    auto company = books::OpenCompanyFile(ShopFile());
    books::TBooksPackage package;
    books::TBooksPackage other;
    double otherMs = 0;
    bool otherSaved = false;
    const std::string request =
        WithQBMessageSetID(test::ContinuingSetText(test::CustomerAddText(Format("Hostile %d", ++added)) +
                                                   test::ManyTimes(test::kQueryScanningInvoices, 499)),
                           NewQBMessageSetID());
    for (auto _ : state) {
        std::atomic<bool> started{false};
        std::thread hostile([&] {
            started = true;
            package.Process(*company, request, "user:Admin");
        });
        while (!started)
            std::this_thread::yield();
        // Once the hostile set holds the lock, another user adds.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto begin = std::chrono::steady_clock::now();
        const std::string answer = other.Process(
            *company, QBXMLRequestText("2.1", test::CustomerAddText(Format("Other %d", ++added))), "user:Clerk");
        otherMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        otherSaved = answer.find("statusCode=\"0\"") != std::string::npos;
        hostile.join();
    }
    state.counters["other_add_ms"] = otherMs;
    state.counters["other_add_saved"] = otherSaved ? 1 : 0;
}

void Parallel(benchmark::State& state, int clients, const std::string& request) {
    auto company = books::OpenCompanyFile(ShopFile());
    books::TBooksPackage package;
    double held = 0;
    for (auto _ : state) {
        const TPeakAbove peak;
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&] { benchmark::DoNotOptimize(package.Process(*company, request, "user:Admin")); });
        for (std::thread& thread : threads)
            thread.join();
        held = peak.Megabytes();
    }
    state.counters["held_MiB"] = held;
}

void BM_ParallelLargeSets(benchmark::State& state) {
    static const std::string request = test::ContinuingSetText(test::ManyTimes(test::kQueryFindingNothing, 250000));
    Parallel(state, static_cast<int>(state.range(0)), request);
}

void BM_ParallelLargestAnswers(benchmark::State& state) {
    // Every customer, as often as a set holds: the answer stops at its bound.
    static const std::string request = test::ContinuingSetText(test::ManyTimes("<CustomerQueryRq/>", 500));
    Parallel(state, static_cast<int>(state.range(0)), request);
}

void BM_TextSearchPastItsWork(benchmark::State& state) {
    static test::TestHome home;
    static server::TServerDatabase database(home.Path(), server::StandInSeedFolder());
    static const bool seeded = [] {
        // 4,100 appointments of company 1 with notes of 64 KB.
        database.ExecuteFixed("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4099) "
                              "INSERT INTO scheduled_installs (company_id, bays, subject, description, notes, "
                              "start_time, end_time) SELECT 1, '1', 'Bulk ' || i, '', hex(zeroblob(32760)), "
                              "60000 + i, 60000.1 + i FROM n");
        return true;
    }();
    benchmark::DoNotOptimize(seeded);
    server::TScheduledInstalls installs(database, 1);
    hvStringArray terms;
    terms.Add("needle");
    std::string outcome;
    for (auto _ : state) {
        try {
            installs.Search(sbAppointmentText, terms);
            outcome = "answered";
        } catch (const std::exception& refused) {
            outcome = refused.what();
        }
    }
    state.counters["refused"] = outcome.find("fewer words") != std::string::npos ? 1 : 0;
}

} // namespace

BENCHMARK(BM_WriteSetOfManyQueries)->Arg(499)->Arg(250000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSetOfScans)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParallelLargeSets)->Arg(1)->Arg(3)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParallelLargestAnswers)->Arg(16)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextSearchPastItsWork)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
