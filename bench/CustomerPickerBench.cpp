// What the window's thread does when a letter is chosen in the customer
// picker with 20,000 customers sharing it (the sample company plus 20,000
// whose names start with "B"), until the picker's tree holds them: the first
// choice of the desk's session (nothing cached) and a choice again once the
// customers are cached. The iteration's time is the longest block of the
// window's thread; window_ms, wall_ms and blocks are counters.
#include <QAbstractItemModel>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/kit/GridView.h"
#include "books/BooksLocal.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/fCustomerSelect.h"
#include "scheduling/dmScheduling.h"
#include "support/BenchApplication.h"
#include "support/BenchCustomers.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace torvane::bench {
namespace {

constexpr int kLetterA = 0;
constexpr int kLetterB = 1;

// The sample company with count more customers whose names start with "B".
class TManyCustomers {
public:
    explicit TManyCustomers(int count)
        : file_(folder_.Path() + "Customers.qbw"),
          local_(std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder())) {
        CreateCompanyWithCustomers(file_, count);
        RegisterQBLocalPackage(local_);
    }
    const std::string& File() const { return file_; }

private:
    test::TempFolder folder_;
    std::string file_;
    std::shared_ptr<books::TBooksLocalPackage> local_;
};

int Rows(TCustomerSelectPage& page) { return page.CustomerTreeList()->SourceModel()->rowCount(); }

// Letter "B" clicked after "A" was shown; first: the session's lists freed
// before, as when the desk's session starts.
void ChooseLetter(benchmark::State& state, bool first) {
    const int count = static_cast<int>(state.range(0));
    TCustomerSelectPage page;
    page.resize(1000, 700);
    page.show();
    page.LetterButtons()[kLetterB]->click();
    MeasureWindowThread([] {}, [&] { return Rows(page) >= count; });
    for (auto _ : state) {
        page.LetterButtons()[kLetterA]->click();
        MeasureWindowThread([] {}, [&] { return Rows(page) < count; });
        if (first)
            AccountingSession().FreeQBLists();
        ReportWindowThread(state, MeasureWindowThread([&] { page.LetterButtons()[kLetterB]->click(); },
                                                      [&] { return Rows(page) >= count; }));
    }
    state.counters["rows"] = Rows(page);
    state.counters["peak_MiB"] = PeakResidentMegabytes();
}

void BM_CustomerLetter(benchmark::State& state) { ChooseLetter(state, true); }
void BM_CustomerLetterAgain(benchmark::State& state) { ChooseLetter(state, false); }

} // namespace
} // namespace torvane::bench

BENCHMARK(torvane::bench::BM_CustomerLetter)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(torvane::bench::BM_CustomerLetterAgain)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    using namespace torvane;
    bench::UseOffscreenPlatform();
    bench::TTimedApplication application(argc, argv);
    // The desk's windows read the package while the scheduling module lives.
    RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
    bench::TBenchApplication& world = bench::BenchApplication();
    world.Open({.FolderPrefix = "torvane-bench-customer-picker-"});
    {
        bench::TManyCustomers company(20000);
        world.Data->GetSettings()->WriteString("QBFileName", company.File());
        // Probed once, outside the measurements.
        AccountingSession().GetQBConnection().SupportsQBXML41();
        bench::RunBenchmarks(argc, argv);
    }
    world.Close();
    return 0;
}
