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
// - BM_ParallelLargeSets: `n` clients (users) at once each send a set of 14.5 MB
//   (250,000 queries): the most memory the package held.
// - BM_ParallelLargestAnswers: 16 clients (users) at once each send a set whose
//   answer is as large as the package sends: the most memory it held, and
//   the sets turned away (those that waited a set's whole time).
// - BM_TextSearchPastItsWork: the scheduling server's search of 4,100
//   appointments' texts of 64 KB (256 MiB) for one word; it is refused.
// - BM_BurstOfOneUser: one signed-in user opens `n` connections to the
//   package over HTTP, each sending set after set of 500 queries that read
//   every invoice (a set runs for its whole time), for `s` seconds; then its
//   clients vanish. Meanwhile and after, another user adds a customer every
//   tenth of a second. Counters: that user's slowest add during the burst
//   (other_worst_ms) and its adds not saved (other_refused); how long after
//   the burst ended its add was answered (other_after_ms) and the package
//   held no set of the gone clients (drained_ms); the burst's sets turned
//   away at once, left waiting and stopped running; the most connections
//   the server held open (peak_sockets) and the most threads of the process
//   besides the bench's own clients (peak_threads).
//
// Memory (held_MiB) is what the process's resident set rose to while the
// package answered, above what it held before (/proc's high-water mark, reset
// before each round): the sets' texts, parses and answers, and the company
// file's pages read meanwhile.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksHttpServer.h"
#include "books/BooksPackage.h"
#include "platform/SysUtils.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/ibqTransport.h"
#include "server/ScheduledInstalls.h"
#include "server/SeedFolders.h"
#include "server/ServerDatabase.h"
#include "support/BenchSupport.h"
#include "support/ShopCompanyFile.h"
#include "tests/books/BooksCompanyRows.h"
#include "tests/books/BooksRequestTexts.h"
#include "tests/support/TestHome.h"

extern char** environ;

using namespace torvane;

namespace {

// The number of a line of /proc/self/status ("VmRSS:" in KiB, "Threads:").
double StatusValue(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0)
            return std::stod(line.substr(name.size()));
    return 0;
}

double StatusMegabytes(const std::string& name) { return StatusValue(name) / 1024.0; }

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
            threads.emplace_back([&, i] {
                benchmark::DoNotOptimize(package.Process(*company, request, "user:Client " + std::to_string(i)));
            });
        for (std::thread& thread : threads)
            thread.join();
        held = peak.Megabytes();
    }
    const books::TBooksPackage::TWorkCounts counts = package.WorkCounts();
    state.counters["held_MiB"] = held;
    state.counters["turned_away"] = static_cast<double>(counts.Busy + counts.TimeSpent);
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

// The server's open connections: sockets of this process on its port with
// a peer.
int ServerSockets(int port) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in local{};
        socklen_t length = sizeof local;
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 && local.sin_family == AF_INET &&
            ntohs(local.sin_port) == port && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0)
            ++count;
    }
    return count;
}

int ProcessThreads() { return static_cast<int>(StatusValue("Threads:")); }

// The burst's clients, a process of their own (this program again, with
// --burst-client): connections clients on the port, each sending set after
// set until the process is killed, which closes every one of them at once.
int RunBurstClient(int port, int connections) {
    const std::string longSet = test::ContinuingSetText(test::ManyTimes(test::kQueryScanningInvoices, 500));
    std::vector<std::thread> attackers;
    for (int i = 0; i < connections; ++i)
        attackers.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_basic_auth("Admin", "books-demo");
            client.set_keep_alive(true);
            client.set_read_timeout(std::chrono::seconds(60));
            for (;;)
                client.Post(kQBXMLPath, longSet, "application/xml");
        });
    for (std::thread& attacker : attackers)
        attacker.join();
    return 0;
}

pid_t StartBurstClient(int port, int connections) {
    std::vector<std::string> args = {"/proc/self/exe", "--burst-client", std::to_string(port),
                                     std::to_string(connections)};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start the burst's clients");
    return pid;
}

void BM_BurstOfOneUser(benchmark::State& state) {
    using TClock = std::chrono::steady_clock;
    const auto connections = static_cast<int>(state.range(0));
    const auto burst = std::chrono::seconds(state.range(1));
    auto company = books::OpenCompanyFile(ShopFile());
    test::AddRemoteUser(*company, "Clerk");
    auto package = std::make_shared<books::TBooksPackage>();
    books::TBooksHttpServer http(company, package);
    const int port = http.Start({});
    // The other user's add: whether it was saved, and the time it took.
    httplib::Client other("127.0.0.1", port);
    other.set_basic_auth("Clerk", "books-demo");
    other.set_read_timeout(std::chrono::seconds(60));
    const auto otherAdd = [&](bool& saved) {
        const auto begin = TClock::now();
        const auto res = other.Post(
            kQBXMLPath, QBXMLRequestText("2.1", test::CustomerAddText(Format("Other %d", ++added))), "application/xml");
        saved = res && res->status == 200 && res->body.find("statusCode=\"0\"") != std::string::npos;
        return std::chrono::duration<double, std::milli>(TClock::now() - begin).count();
    };
    double worstMs = 0;
    int refused = 0;
    double afterMs = -1;
    double drainedMs = -1;
    int peakSockets = 0;
    int peakThreads = 0;
    books::TBooksPackage::TWorkCounts atEnd;
    for (auto _ : state) {
        std::atomic<bool> sampling{true};
        std::thread sampler([&] {
            while (sampling) {
                peakSockets = std::max(peakSockets, ServerSockets(port));
                // Less the bench's own: its main thread and this one.
                peakThreads = std::max(peakThreads, ProcessThreads() - 2);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        const pid_t clients = StartBurstClient(port, connections);
        const auto end = TClock::now() + burst;
        while (TClock::now() < end) {
            bool saved = false;
            worstMs = std::max(worstMs, otherAdd(saved));
            refused += saved ? 0 : 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The burst's clients vanish: every connection of theirs closes.
        atEnd = package->WorkCounts();
        kill(clients, SIGKILL);
        waitpid(clients, nullptr, 0);
        const auto ended = TClock::now();
        for (bool saved = false; !saved && TClock::now() - ended < std::chrono::minutes(30);) {
            otherAdd(saved);
            if (saved)
                afterMs = std::chrono::duration<double, std::milli>(TClock::now() - ended).count();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        while (TClock::now() - ended < std::chrono::minutes(30) &&
               (package->WorkCounts().Running > 0 || package->WorkCounts().Waiting > 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        drainedMs = std::chrono::duration<double, std::milli>(TClock::now() - ended).count();
        sampling = false;
        sampler.join();
    }
    const books::TBooksPackage::TWorkCounts counts = package->WorkCounts();
    state.counters["other_worst_ms"] = worstMs;
    state.counters["other_refused"] = refused;
    state.counters["other_after_ms"] = afterMs;
    state.counters["drained_ms"] = drainedMs;
    state.counters["turned_away"] = static_cast<double>(counts.Busy + counts.TimeSpent);
    state.counters["left_waiting"] = static_cast<double>(counts.LeftWaiting - atEnd.LeftWaiting);
    state.counters["stopped_running"] = static_cast<double>(counts.StoppedRunning - atEnd.StoppedRunning);
    state.counters["peak_sockets"] = peakSockets;
    state.counters["peak_threads"] = peakThreads;
}

} // namespace

BENCHMARK(BM_WriteSetOfManyQueries)->Arg(499)->Arg(250000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSetOfScans)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParallelLargeSets)->Arg(1)->Arg(3)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParallelLargestAnswers)->Arg(16)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextSearchPastItsWork)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BurstOfOneUser)->Args({100, 15})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--burst-client")
        return RunBurstClient(std::atoi(argv[2]), std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
