// The settings store with 100, 1,000 and 10,000 names under one key, timed
// per setting (a flat cost per setting across the sizes is the goal):
// - BM_WriteAndSave: writing every setting, then saving them to the registry
//   store (one registry write each, over values it already holds);
// - BM_ReadFromRegistry: reading every setting back in a fresh store, each
//   from the registry store;
// - BM_WriteCached and BM_ReadCached: writing and reading settings the store
//   already holds, its own look-up by name alone.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace {
const char* kPath = "Software\\Brenmoor, Inc.\\Torvane\\Bench\\";

std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("Setting" + std::to_string(i));
    return names;
}

void BM_WriteAndSave(benchmark::State& state) {
    torvane::test::TestHome home;
    const int count = static_cast<int>(state.range(0));
    const auto names = Names(count);
    // Every run then rewrites values the registry store holds, whatever the
    // number of runs.
    auto writeAndSave = [&] {
        torvane::TkbxSettings settings;
        settings.SetPath(kPath);
        for (int i = 0; i < count; ++i)
            settings.WriteInteger(names[i], i);
        settings.Save();
    };
    writeAndSave();
    for (auto _ : state)
        writeAndSave();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WriteAndSave)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadFromRegistry(benchmark::State& state) {
    torvane::test::TestHome home;
    const int count = static_cast<int>(state.range(0));
    const auto names = Names(count);
    {
        torvane::TkbxSettings settings;
        settings.SetPath(kPath);
        for (int i = 0; i < count; ++i)
            settings.WriteInteger(names[i], i);
    }
    for (auto _ : state) {
        torvane::TkbxSettings settings;
        settings.SetPath(kPath);
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(settings.ReadInteger(names[i], -1));
        settings.SetPath(""); // read-only run: nothing saved
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadFromRegistry)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A store holding count integer settings, never saved.
struct CachedStore {
    torvane::TkbxSettings Settings;
    explicit CachedStore(const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i)
            Settings.WriteInteger(names[i], static_cast<int>(i));
    }
};

void BM_WriteCached(benchmark::State& state) {
    const auto names = Names(static_cast<int>(state.range(0)));
    CachedStore store(names);
    size_t next = 0;
    for (auto _ : state) {
        store.Settings.WriteInteger(names[next], 1);
        next = (next + 7919) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteCached)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ReadCached(benchmark::State& state) {
    const auto names = Names(static_cast<int>(state.range(0)));
    CachedStore store(names);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Settings.ReadInteger(names[next], -1));
        next = (next + 7919) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadCached)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
