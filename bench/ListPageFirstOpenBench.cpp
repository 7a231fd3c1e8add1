// The sales list pages' first open in a started main window, as the
// Browse Transactions and Browse Payments commands make them (the
// navigator's panel, the page, its first search started), with an
// accounting company file configured: timed from the command until the
// page's grid has painted. The iteration's time is the window thread's
// blocks together (what the user waits on); longest_ms, wall_ms and blocks
// are counters. Each iteration starts a new main window, so each open is a
// first one. The search's rows are no part of it (the fill benchmarks time
// them): the configured file is no company file, and the package's answer
// is a recorded error dialog.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/shell/fMain.h"
#include "sales/fPayments.h"
#include "sales/fTransactions.h"
#include "support/BenchSupport.h"
#include "support/DeskMainWindow.h"
#include "support/MainWindowBenchMain.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace torvane::bench {
namespace {

template <class Page>
void TimeFirstOpen(benchmark::State& state, const char* command, TGridView* (Page::*gridOf)() const) {
    const test::TempFolder folder("torvane-bench-list-open-file-");
    const std::string companyFile = folder.Path() + "Shop.qbw";
    std::ofstream(companyFile) << "company";
    for (auto _ : state) {
        auto form = StartDeskMainWindow(state, companyFile, TDeskSettings::Applied);
        if (!form)
            return;
        const auto page = [&form] { return qobject_cast<Page*>(form->FindPage(PageClassOf<Page>())); };
        if (page()) {
            state.SkipWithError("the page is open before the command");
            return;
        }
        const TWindowThreadBlocks blocks = MeasureUntilShown(
            [&] { form->ExecuteAction(command); }, [&] { return page() && form->GetActivePage() == page(); },
            [&]() -> QWidget* { return page() ? (page()->*gridOf)()->viewport() : nullptr; });
        ReportUntilShown(state, blocks);
        form.reset();
        Settle(100);
    }
    state.counters["peak_MiB"] = PeakResidentMegabytes();
}

void BM_TransactionsFirstOpen(benchmark::State& state) {
    TimeFirstOpen<TTransactionsPage>(state, "BrowseInvoicesAction", &TTransactionsPage::InvoiceView);
}

void BM_PaymentsFirstOpen(benchmark::State& state) {
    TimeFirstOpen<TPaymentsPage>(state, "BrowsePaymentsAction", &TPaymentsPage::PaymentView);
}

BENCHMARK(BM_TransactionsFirstOpen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentsFirstOpen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench

int main(int argc, char** argv) {
    using namespace torvane::bench;
    return RunMainWindowBenchmarks<TTimedApplication>(argc, argv,
                                                      {.FolderPrefix = "torvane-bench-list-open-", .HomePages = true});
}
