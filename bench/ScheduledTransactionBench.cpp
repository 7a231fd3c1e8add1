// The transaction header frame loading a work order of 10, 100 and 500 lines
// from the in-process accounting package through the application's
// accounting session, and saving it back: time per load
// and per save, fitted complexity over the line counts. The lines pass
// through a holder that keeps what was loaded and writes it back.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "sales/TransactionItems.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/uQBConnection.h"
#include "sales/fScheduledTransaction.h"
#include "scheduling/dmScheduling.h"
#include "support/BenchApplication.h"
#include "support/BenchWorkOrders.h"
#include "utils/kbxSettings.h"

namespace torvane::bench {
namespace {

// The lines as loaded, written back unchanged.
class TKeptLines : public ITransactionItems {
public:
    QWidget* Widget() override { return new QLabel; }
    Currency GetSubtotal() override { return {}; }
    Currency GetTaxableSubtotal() override { return {}; }
    int GetItemCount() override { return static_cast<int>(lines_.size()); }
    void SetDefaultClassId(const std::string&) override {}
    void SetCustomerTaxCode(const std::string&) override {}
    void SetReadOnly(bool) override {}
    void SetSuppressStockWarning(bool) override {}
    void SetChangeHandler(std::function<void()>) override {}
    void LoadLines(const std::vector<TTransactionLine>& lines, TTransactionKind) override { lines_ = lines; }
    std::vector<TTransactionLine> Lines() override { return lines_; }

private:
    std::vector<TTransactionLine> lines_;
};

TBenchWorkOrders& Company() {
    static TBenchWorkOrders company("Header.qbw");
    return company;
}

std::unique_ptr<TScheduledTransactionFrame> NewFrame() {
    auto frame = std::make_unique<TScheduledTransactionFrame>();
    frame->SetTransactionItems(std::make_unique<TKeptLines>());
    frame->SetWorkOrderOnly(true);
    return frame;
}

void BM_LoadWorkOrder(benchmark::State& state) {
    const std::string id = Company().Order(static_cast<int>(state.range(0)));
    auto frame = NewFrame();
    for (auto _ : state)
        frame->PopulateFromWorkOrderId(id);
    state.SetComplexityN(state.range(0));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveWorkOrder(benchmark::State& state) {
    const std::string id = Company().Order(static_cast<int>(state.range(0)));
    auto frame = NewFrame();
    frame->PopulateFromWorkOrderId(id);
    for (auto _ : state)
        frame->SaveToEvent(nullptr, false);
    state.SetComplexityN(state.range(0));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace
} // namespace torvane::bench

BENCHMARK(torvane::bench::BM_LoadWorkOrder)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(torvane::bench::BM_SaveWorkOrder)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv) {
    using namespace torvane;
    // The desk's windows read the package while the scheduling module lives.
    RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
    return bench::RunApplicationBenchmarks(argc, argv, {.FolderPrefix = "torvane-bench-transaction-header-"},
                                           [](TApplicationData& data) {
                                               data.GetSettings()->WriteString("QBFileName", bench::Company().File());
                                               // Probed once, outside the measurements.
                                               AccountingSession().GetQBConnection().SupportsQBXML60();
                                               AccountingSession().GetQBConnection().SupportsQBXML30();
                                           });
}
