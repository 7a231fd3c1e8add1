// The transaction header frame loading a work order of 10, 100 and 500 lines
// from the in-process accounting package through the application's
// accounting session, and saving it back: time per load
// and per save, fitted complexity over the line counts. The lines pass
// through a holder that keeps what was loaded and writes it back.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "sales/TransactionItems.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBConnection.h"
#include "sales/fScheduledTransaction.h"
#include "scheduling/dmScheduling.h"
#include "support/BenchApplication.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace torvane::bench {
namespace {

constexpr const char* kHollis = "80000001-1260000001";
constexpr const char* kLabor = "80000E11-1251000011";
constexpr const char* kNotTaxable = "80000002-1250000002";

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

// The company file the application's accounting session is set up with.
struct TBenchCompany {
    test::TestHome Home;
    std::string File;
    std::shared_ptr<books::TBooksLocalPackage> Local;
    std::map<int, std::string> Orders;

    TBenchCompany() {
        File = Home.Path() + "Header.qbw";
        books::CreateCompanyFile(File);
        Local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
        RegisterQBLocalPackage(Local);
    }

    // A work order of that many labor lines.
    const std::string& Order(int lines) {
        std::string& id = Orders[lines];
        if (id.empty()) {
            TibqSalesOrder order;
            order.QBConnectionString = AccountingSession().GetConnectionString();
            order.CustomerId = kHollis;
            order.SetItemCount(lines);
            for (int at = 0; at < lines; ++at) {
                order.Item(at).ItemId = kLabor;
                order.Config("Items[" + std::to_string(at) + "].Quantity=1");
                order.Item(at).ItemRate = 1000 + at;
                order.Item(at).ItemAmount = 1000 + at;
                order.Item(at).ItemTaxCodeId = kNotTaxable;
                order.Item(at).ItemDescription = "Labor line " + std::to_string(at);
            }
            order.Add();
            id = order.TxnId();
        }
        return id;
    }
};

TBenchCompany& Company() {
    static TBenchCompany company;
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
    RegisterSchedulingDataFactory([](TApplicationData& owner) -> std::unique_ptr<ISchedulingData> {
        return std::make_unique<TSchedulingData>(owner);
    });
    return bench::RunApplicationBenchmarks(argc, argv, {.FolderPrefix = "torvane-bench-transaction-header-"},
                                           [](TApplicationData& data) {
                                               data.GetSettings()->WriteString("QBFileName", bench::Company().File);
                                               // Probed once, outside the measurements.
                                               AccountingSession().GetQBConnection().SupportsQBXML60();
                                               AccountingSession().GetQBConnection().SupportsQBXML30();
                                           });
}
