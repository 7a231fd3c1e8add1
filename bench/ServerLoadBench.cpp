// The stand-in server under load on loopback: 1, 8 and 32 clients, each on a
// connection of its own and signed in, call a cheap session-checked operation
// (GetCompanyVehicleId: the session check and one indexed look-up) as fast as
// they can. Counters: calls per second of all clients together, that as a
// multiple of the one-client figure of the same run, and the median, 99th
// percentile and worst wait of one call in milliseconds. Clients and server
// share this process, so its processor time tells what a call costs both
// sides together (cpu_us_per_call) and how many cores the round kept busy
// (cores_busy): a ratio below the client count with few cores busy means a
// wait somewhere, with a growing cost per call contention, and with neither
// a machine whose cores are taken by other work. For that last case
// machine_x_one gives, measured right after the rounds, how much more a
// plain computation gets done on as many threads as there are clients (at
// most the cores) than on one: about the most the calls could gain on this
// machine at this moment. worst_timer_late_ms: the latest that a thread
// sleeping a millisecond at a time woke during the rounds; a worst wait of
// about that size was a wait for a core, not for the server.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "support/StandInBenchServer.h"

using namespace torvane;

namespace {

constexpr int kCallsPerRound = 3200;

bench::TStandInBenchServer& Server() {
    static bench::TStandInBenchServer server;
    return server;
}

// Processor time of the whole process so far (all threads, user and system).
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Steps of a plain computation that threads threads get done together in a
// fifth of a second, counted from when all of them are running; the better
// of two tries, so one thread kept waiting by the machine at the start does
// not count as the machine's speed.
double ComputationSteps(int threads) {
    double best = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::atomic<bool> stop{false};
        std::vector<long long> steps(static_cast<std::size_t>(threads) * 8); // a cache line apart
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                ++ready;
                while (!go.load())
                    std::this_thread::yield();
                long long done = 0;
                unsigned value = 1;
                while (!stop.load(std::memory_order_relaxed)) {
                    for (int k = 0; k < 1000; ++k)
                        value = value * 1664525u + 1013904223u;
                    benchmark::DoNotOptimize(value);
                    ++done;
                }
                steps[static_cast<std::size_t>(t) * 8] = done;
            });
        while (ready.load() < threads)
            std::this_thread::yield();
        go = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
        for (std::thread& worker : workers)
            worker.join();
        double total = 0;
        for (int t = 0; t < threads; ++t)
            total += static_cast<double>(steps[static_cast<std::size_t>(t) * 8]);
        best = std::max(best, total);
    }
    return best;
}

double& OneClientCallsPerSecond() {
    static double figure = 0;
    return figure;
}

void BM_ServerLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<bench::TBenchClient>> pool;
    for (int i = 0; i < clients; ++i) {
        pool.push_back(std::make_unique<bench::TBenchClient>(Server()));
        if (pool.back()->SessionId.empty()) {
            state.SkipWithError("the demo account did not sign in");
            return;
        }
    }
    std::vector<double> waits; // milliseconds, every call of every round
    std::atomic<int> failures{0};
    double seconds = 0;
    double cpuSeconds = 0;
    int calls = 0;
    // A thread that only sleeps a millisecond at a time: how late its wake-ups
    // come tells how long any thread of the process may wait for a core,
    // whatever the server does.
    double worstLateness = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> own(static_cast<std::size_t>(clients));
        std::atomic<bool> roundOver{false};
        std::thread watch([&] {
            while (!roundOver.load()) {
                const auto before = std::chrono::steady_clock::now();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                const double late =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count() - 1;
                worstLateness = std::max(worstLateness, late);
            }
        });
        std::vector<std::thread> threads;
        const int perClient = kCallsPerRound / clients;
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                bench::TBenchClient& client = *pool[static_cast<std::size_t>(c)];
                std::vector<double>& mine = own[static_cast<std::size_t>(c)];
                mine.reserve(static_cast<std::size_t>(perClient));
                for (int i = 0; i < perClient; ++i) {
                    const auto sent = std::chrono::steady_clock::now();
                    try {
                        int32_t vehicleId = 0;
                        client.Vehicles->GetCompanyVehicleId(client.SessionId, client.CompanyId, "bench", vehicleId);
                    } catch (const std::exception&) {
                        ++failures;
                    }
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
                }
            });
        for (std::thread& t : threads)
            t.join();
        roundOver = true;
        watch.join();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        calls += perClient * clients;
        for (const auto& mine : own)
            waits.insert(waits.end(), mine.begin(), mine.end());
    }
    if (failures > 0) {
        state.SkipWithError("calls failed");
        return;
    }
    std::sort(waits.begin(), waits.end());
    const double callsPerSecond = calls / seconds;
    if (clients == 1)
        OneClientCallsPerSecond() = callsPerSecond;
    state.counters["calls_per_s"] = callsPerSecond;
    if (OneClientCallsPerSecond() > 0)
        state.counters["x_one_client"] = callsPerSecond / OneClientCallsPerSecond();
    state.counters["median_wait_ms"] = waits[waits.size() / 2];
    state.counters["p99_wait_ms"] = waits[waits.size() * 99 / 100];
    state.counters["worst_wait_ms"] = waits.back();
    state.counters["worst_timer_late_ms"] = worstLateness;
    state.counters["cpu_us_per_call"] = cpuSeconds * 1e6 / calls;
    state.counters["cores_busy"] = cpuSeconds / seconds;
    if (clients > 1)
        state.counters["machine_x_one"] =
            ComputationSteps(std::min<int>(clients, static_cast<int>(std::thread::hardware_concurrency()))) /
            ComputationSteps(1);
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_ServerLoad)
    ->ArgName("clients")
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
