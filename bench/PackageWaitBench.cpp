// The window's thread while the accounting package is silent: the longest
// time it does not look at its events (seen from outside, by a probe that
// pings it) during a new invoice's save whose add the package took and
// never answered (the add and its status check each held until the wait
// notice showed, then lost), and during the opening of the undecided window
// while the package stays silent (its check held the same way, until the
// window lists the write). Each is reported as the iteration's time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <filesystem>
#include <memory>
#include <string>

#include "app/kit/PopupEdit.h"
#include "sales/PackageWait.h"
#include "sales/UndecidedWrites.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/fScheduledTransaction.h"
#include "sales/fTransactionEditor.h"
#include "scheduling/dmScheduling.h"
#include "support/BenchApplication.h"
#include "support/BenchWorkOrders.h"
#include "tests/sales/SilentPackage.h"
#include "tests/sales/SilentPackageWatch.h"
#include "utils/kbxSettings.h"

namespace torvane {
void RegisterSchedulingEventEditor();
}

namespace torvane::bench {
namespace {

TBenchWorkOrders& Company() {
    static TBenchWorkOrders company("Silent.qbw");
    return company;
}

void ClearJournal() {
    const TMessageSetJournal journal;
    for (const std::string& file : {journal.File(), journal.LogFile(), journal.SetAsideFile(),
                                    std::filesystem::path(journal.File()).replace_extension(".unseen").string()})
        std::filesystem::remove(file);
}

// The package behind, and the silent one in its place while it lives.
class TSilentScope {
public:
    TSilentScope() : behind_(QBLocalPackage()) {
        Silent = std::make_shared<test::TSilentPackage>(behind_, "<InvoiceAddRq");
        RegisterQBLocalPackage(Silent);
    }
    ~TSilentScope() { RegisterQBLocalPackage(behind_); }
    TSilentScope(const TSilentScope&) = delete;
    TSilentScope& operator=(const TSilentScope&) = delete;

    std::shared_ptr<test::TSilentPackage> Silent;

private:
    std::shared_ptr<IQBLocalPackage> behind_;
};

std::unique_ptr<TTransactionEditorForm> InvoiceEditor() {
    TSchedulerEventData data;
    data.Start = 46100 + 9.0 / 24;
    data.Finish = data.Start + 2.0 / 24;
    auto editor = std::make_unique<TTransactionEditorForm>(SchedulingData->SchedulerStorage(), nullptr, data);
    editor->Initialize();
    editor->TransactionFrame()->SetTypeText("Invoice");
    editor->ApplyTransactionType();
    editor->TransactionFrame()->CustomerPopupEdit()->Edit()->setText(QStringLiteral("Hollis, Grant"));
    editor->TransactionFrame()->MemoEdit()->setText(QStringLiteral("Remote start"));
    editor->OnChanged();
    editor->show();
    return editor;
}

// Saves an invoice the silent package never answers; the window thread's
// longest block meanwhile.
double SilentSave(test::TSilentPackage& silent, bool& noticeShown) {
    auto editor = InvoiceEditor();
    test::TWindowThreadWatch watch(silent, false);
    TWindowThreadProbe probe;
    try {
        editor->SaveAll();
    } catch (const std::exception&) {
        // Its answer lost, as meant.
    }
    probe.Stop();
    watch.Stop();
    noticeShown = !watch.NoticeTexts.empty();
    return probe.LongestMs();
}

void BM_SilentPackageSave(benchmark::State& state) {
    Company();
    double notices = 0;
    for (auto _ : state) {
        ClearJournal();
        const TSilentScope scope;
        bool shown = false;
        state.SetIterationTime(SilentSave(*scope.Silent, shown) / 1000.0);
        notices += shown ? 1 : 0;
    }
    state.counters["notice_shown"] = benchmark::Counter(notices, benchmark::Counter::kAvgIterations);
}

void BM_UndecidedWindowOpening(benchmark::State& state) {
    Company();
    double notices = 0;
    double listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearJournal();
        const TSilentScope scope;
        bool shown = false;
        SilentSave(*scope.Silent, shown);
        state.ResumeTiming();
        test::TWindowThreadWatch watch(*scope.Silent, false);
        TWindowThreadProbe probe;
        ShowUndecidedWrites();
        probe.Stop();
        state.SetIterationTime(probe.LongestMs() / 1000.0);
        notices += watch.NoticeTexts.empty() ? 0 : 1;
        listed += watch.WindowOpenWhileHeld && !watch.Rows.empty() ? 1 : 0;
    }
    state.counters["notice_shown"] = benchmark::Counter(notices, benchmark::Counter::kAvgIterations);
    state.counters["opened_before_checks"] = benchmark::Counter(listed, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_SilentPackageSave)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndecidedWindowOpening)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench

int main(int argc, char** argv) {
    using namespace torvane;
    RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
    RegisterSchedulingEventEditor();
    RegisterPackageWait();
    return bench::RunApplicationBenchmarks(
        argc, argv, {.FolderPrefix = "torvane-bench-package-wait-"},
        [](TApplicationData& data) { data.GetSettings()->WriteString("QBFileName", bench::Company().File()); });
}
