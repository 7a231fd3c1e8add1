// The transaction editor opening a work order of 10, 100 and 500 lines (its
// pages built, the header and line items loaded from the in-process
// accounting package, the job page filled) and saving it (the work order
// written back and the appointment stored on the stand-in scheduling
// service): time per open and per save, fitted complexity over the lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <memory>
#include <string>

#include "sales/core/AccountingSession.h"
#include "sales/fScheduledTransaction.h"
#include "sales/fTransactionEditor.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fInstallerSelect.h"
#include "support/BenchApplication.h"
#include "support/BenchWorkOrders.h"
#include "utils/kbxSettings.h"

namespace torvane {
void RegisterSchedulingEventEditor();
}

namespace torvane::bench {
namespace {

TBenchWorkOrders& Company() {
    static TBenchWorkOrders company("Editor.qbw");
    return company;
}

TSchedulerEventData Appointment() {
    TSchedulerEventData data;
    data.Start = 46100 + 9.0 / 24;
    data.Finish = data.Start + 2.0 / 24;
    return data;
}

// What the launcher for a work order does.
std::unique_ptr<TTransactionEditorForm> OpenEditor(const std::string& order) {
    auto editor = std::make_unique<TTransactionEditorForm>(SchedulingData->SchedulerStorage(), nullptr, Appointment());
    editor->Initialize();
    editor->TransactionFrame()->SetTypeText("Work Order");
    editor->SetPageTabsVisible(true);
    editor->TransactionFrame()->PopulateFromWorkOrderId(order);
    editor->AppointmentCheckbox()->setChecked(true);
    editor->ApplyTransactionType();
    editor->ResetModified();
    return editor;
}

void BM_OpenWorkOrder(benchmark::State& state) {
    const std::string id = Company().Order(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto editor = OpenEditor(id);
        benchmark::DoNotOptimize(editor.get());
    }
    state.SetComplexityN(state.range(0));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveWorkOrder(benchmark::State& state) {
    const std::string id = Company().Order(static_cast<int>(state.range(0)));
    auto editor = OpenEditor(id);
    for (auto _ : state) {
        editor->OnChanged();
        editor->SaveAll();
    }
    state.SetComplexityN(state.range(0));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_OpenWorkOrder)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SaveWorkOrder)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace torvane::bench

int main(int argc, char** argv) {
    using namespace torvane;
    RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
    RegisterSchedulingEventEditor();
    return bench::RunApplicationBenchmarks(argc, argv, {.FolderPrefix = "torvane-bench-transaction-editor-"},
                                           [](TApplicationData& data) {
                                               data.GetSettings()->WriteString("QBFileName", bench::Company().File());
                                               // Installers are left out on purpose: no question on saving.
                                               data.GetSettings()->WriteInteger("AssociateInstallers", 0);
                                           });
}
