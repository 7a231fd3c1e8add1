// The transaction editor opening a work order of 10, 100 and 500 lines (its
// pages built, the header and line items loaded from the in-process
// accounting package, the job page filled) and saving it (the work order
// written back and the appointment stored on the stand-in scheduling
// service): time per open and per save, fitted complexity over the lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/fScheduledTransaction.h"
#include "sales/fTransactionEditor.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fInstallerSelect.h"
#include "support/BenchApplication.h"
#include "utils/kbxSettings.h"

namespace torvane {
void RegisterSchedulingEventEditor();
}

namespace torvane::bench {
namespace {

constexpr const char* kHollis = "80000001-1260000001";
constexpr const char* kLabor = "80000E11-1251000011";
constexpr const char* kNotTaxable = "80000002-1250000002";

struct TEditorCompany {
    // A folder of its own: the application's home stays as the stand-in set it.
    QTemporaryDir Folder;
    std::string File;
    std::shared_ptr<books::TBooksLocalPackage> Local;
    std::map<int, std::string> Orders;

    TEditorCompany() {
        File = Folder.filePath(QStringLiteral("Editor.qbw")).toStdString();
        books::CreateCompanyFile(File);
        Local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
        RegisterQBLocalPackage(Local);
    }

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

TEditorCompany& Company() {
    static TEditorCompany company;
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
    RegisterSchedulingDataFactory([](TApplicationData& owner) -> std::unique_ptr<ISchedulingData> {
        return std::make_unique<TSchedulingData>(owner);
    });
    RegisterSchedulingEventEditor();
    return bench::RunApplicationBenchmarks(argc, argv, {.FolderPrefix = "torvane-bench-transaction-editor-"},
                                           [](TApplicationData& data) {
                                               data.GetSettings()->WriteString("QBFileName", bench::Company().File);
                                               // Installers are left out on purpose: no question on saving.
                                               data.GetSettings()->WriteInteger("AssociateInstallers", 0);
                                           });
}
