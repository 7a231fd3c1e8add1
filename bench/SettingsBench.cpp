// Writes 10,000 settings through the store, saves them to the registry store
// and reads them back in a fresh store, reporting time per setting.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace {
constexpr int kCount = 10000;
const char* kPath = "Software\\Brenmoor, Inc.\\Torvane\\Bench\\";

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < kCount; ++i)
        names.push_back("Setting" + std::to_string(i));
    return names;
}

void BM_WriteAndSave(benchmark::State& state) {
    torvane::test::TestHome home;
    const auto names = Names();
    for (auto _ : state) {
        torvane::TkbxSettings settings;
        settings.SetPath(kPath);
        for (int i = 0; i < kCount; ++i)
            settings.WriteInteger(names[i], i);
        settings.Save();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_WriteAndSave)->Unit(benchmark::kMillisecond);

void BM_ReadFromRegistry(benchmark::State& state) {
    torvane::test::TestHome home;
    const auto names = Names();
    {
        torvane::TkbxSettings settings;
        settings.SetPath(kPath);
        for (int i = 0; i < kCount; ++i)
            settings.WriteInteger(names[i], i);
    }
    for (auto _ : state) {
        torvane::TkbxSettings settings;
        settings.SetPath(kPath);
        for (int i = 0; i < kCount; ++i)
            benchmark::DoNotOptimize(settings.ReadInteger(names[i], -1));
        settings.SetPath(""); // read-only run: nothing saved
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadFromRegistry)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
