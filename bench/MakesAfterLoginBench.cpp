// A real small call with a body on loopback: the vehicle makes
// (GetVehicleMakes3) as the program asks for them right after signing in,
// through the generated proxy, the envelope and the HTTP channel, against the
// stand-in server with its seeded database. BM_EmptyCallHTTP of
// bench_remoting is the same path without a body.
#include <benchmark/benchmark.h>

#include <memory>

#include "StandInBenchServer.h"

using namespace torvane;

namespace {

bench::TStandInBenchServer& Server() {
    static bench::TStandInBenchServer server;
    return server;
}

void BM_VehicleMakesAfterLogin(benchmark::State& state) {
    bench::TBenchClient client(Server());
    if (client.SessionId.empty()) {
        state.SkipWithError("the demo account did not sign in");
        return;
    }
    std::unique_ptr<hvVehicleMakeArray> makes;
    for (auto _ : state) {
        client.Vehicles->GetVehicleMakes3(client.SessionId, makes);
        benchmark::DoNotOptimize(makes.get());
    }
    state.counters["makes"] = makes ? makes->Count() : 0;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_VehicleMakesAfterLogin)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
