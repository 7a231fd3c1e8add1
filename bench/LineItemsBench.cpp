// Editing the quantity of a transaction's first line: the line's amount and
// every percentage row after it recomputed, over grids of 20, 200 and 2,000
// lines with every third a percentage line; fitted complexity over the line
// counts.
#include <benchmark/benchmark.h>

#include <vector>

#include "sales/core/LineItemAmounts.h"

namespace torvane::bench {
namespace {

std::vector<TLineAmounts> GridLines(int count) {
    std::vector<TLineAmounts> lines(static_cast<size_t>(count));
    for (int at = 0; at < count; ++at) {
        auto& line = lines[static_cast<size_t>(at)];
        if (at % 3 == 2) {
            StoreRate(line, {true, 10});
            continue;
        }
        line.Quantity = 1 + at % 4;
        line.Rate = Currency::FromDouble(19.99);
        line.Amount = AmountFromRate(line.Quantity, line.Rate);
    }
    return lines;
}

void BM_EditFirstQuantity(benchmark::State& state) {
    auto lines = GridLines(static_cast<int>(state.range(0)));
    double quantity = 1;
    for (auto _ : state) {
        quantity = quantity > 50 ? 1 : quantity + 1;
        lines[0].Quantity = quantity;
        lines[0].Amount = AmountFromRate(quantity, lines[0].Rate);
        RecalcPercentRows(lines);
        benchmark::DoNotOptimize(lines.back().Amount);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace
} // namespace torvane::bench

BENCHMARK(torvane::bench::BM_EditFirstQuantity)
    ->Arg(20)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

BENCHMARK_MAIN();
