// Spreading a payment over many open invoices and adding up the totals.
#include <benchmark/benchmark.h>

#include "sales/core/uPaymentApplication.h"

namespace {

// Measures loading a fresh payment application with invoices, entering an amount, spreading it,
// and reading back totals and details. Loading is part of the timed work, as an application is
// built anew per iteration.
void BM_LoadAndAutoApply(benchmark::State& state) {
    const auto count = static_cast<std::int64_t>(state.range(0));
    for (auto _ : state) {
        torvane::TPaymentApplication application;
        for (std::int64_t i = 0; i < count; ++i)
            application.AddInvoice({"T-" + std::to_string(i), std::to_string(i), "2026-03-01", 5000, 5000});
        // Half of the invoices' amounts: ten at 5,000 make 50,000, and 25,000 is entered and
        // applied.
        application.EnterAmount(count * 2500);
        application.AutoApply(count * 2500);
        benchmark::DoNotOptimize(application.Totals());
        benchmark::DoNotOptimize(application.ApplicationDetails());
    }
    state.SetComplexityN(count);
    state.counters["invoices/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadAndAutoApply)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

} // namespace

BENCHMARK_MAIN();
