// The item drop-down's first open with a shop's catalogue: 5,281 items (parts
// under 240 parents, services, discounts) answered by a local stand-in package
// in this process. Each iteration is a new line-item frame on a stale item
// list whose item cell the user drops down, timed as the window's thread sees
// it until the shown picker has painted the items. The iteration's time is
// the window thread's blocks together (what the user waits on); longest_ms,
// wall_ms and blocks are counters. BM_ItemDropDownFirstReadInline is the
// same open with the list read on the window's thread first, for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "sales/LineItemModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBInventory.h"
#include "sales/fInventorySelect.h"
#include "sales/fTransactionItems.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/dmScheduling.h"
#include "support/BenchApplication.h"
#include "support/DeskBenchMain.h"
#include "support/PreparedPackage.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace torvane::bench {
namespace {

constexpr int kShopItems = 5281;
constexpr int kParents = 240;

std::string ItemsAnswer(int count) {
    std::string rets;
    for (int at = 0; at < count; ++at) {
        const bool parent = at < kParents;
        const char* tag = parent || at % 5 != 0 ? "ItemInventoryRet" : (at % 2 ? "ItemServiceRet" : "ItemDiscountRet");
        const std::string name = parent ? Format("Line %d", at) : Format("Part %05d", at);
        const std::string parentRef =
            parent ? std::string()
                   : Format("<ParentRef><ListID>P%d</ListID><FullName>Line %d</FullName></ParentRef>", at % kParents,
                            at % kParents);
        const std::string fullName = parent ? name : Format("Line %d:%s", at % kParents, name.c_str());
        rets += Format("<%s><ListID>%s%d</ListID><Name>%s</Name><FullName>%s</FullName><IsActive>true</IsActive>%s"
                       "<SalesTaxCodeRef><ListID>T1</ListID><FullName>Tax</FullName></SalesTaxCodeRef>"
                       "<SalesDesc>Installed part number %d with its harness</SalesDesc><SalesPrice>%d.%02d"
                       "</SalesPrice><PurchaseCost>%d.00</PurchaseCost><QuantityOnHand>%d</QuantityOnHand>"
                       "<ReorderPoint>%d</ReorderPoint></%s>",
                       tag, parent ? "P" : "I", at, name.c_str(), fullName.c_str(), parentRef.c_str(), at,
                       20 + at % 480, at % 100, 10 + at % 300, at % 40, at % 7, tag);
    }
    return QueryAnswer("ItemQuery", rets);
}

int Listed(TTransactionItemsFrame& frame) {
    return frame.InventorySelect()->InventoryTreeList()->SourceModel()->rowCount();
}

void RunFirstOpen(benchmark::State& state, bool readInline) {
    RegisterQBLocalPackage(std::make_shared<TPreparedPackage>("ItemQuery", ItemsAnswer(kShopItems)));
    TAccountingSession& accounting = *DeskAccounting();
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        accounting.GetInventoryItems()->Clear();
        accounting.GetInventoryItems()->SetFresh(false);
        TTransactionItemsFrame frame;
        frame.resize(900, 320);
        frame.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        TGridView* view = frame.ItemView();
        const QModelIndex cell = view->MapFromSource(view->SourceModel()->index(0, TLineItemModel::ItemNameColumn));
        TPopupEdit* editor = nullptr;
        ReportUntilShown(state, MeasureUntilShown(
                                    [&] {
                                        if (readInline)
                                            accounting.PopulateInventoryItems();
                                        // The user's click on the item cell's button.
                                        view->setCurrentIndex(cell);
                                        if (!view->indexWidget(cell))
                                            view->edit(cell);
                                        editor = qobject_cast<TPopupEdit*>(view->indexWidget(cell));
                                        if (editor)
                                            editor->DropDown();
                                    },
                                    [&] { return editor && !frame.ItemsReading() && Listed(frame) > 0; },
                                    [&] { return frame.InventorySelect()->InventoryTreeList(); }));
        if (!editor || !editor->IsPoppedUp())
            state.SkipWithError("the drop-down did not show");
        listed = Listed(frame);
        if (accounting.GetInventoryItems()->GetCount() != kShopItems)
            state.SkipWithError("not every item arrived");
    }
    state.counters["items"] = accounting.GetInventoryItems()->GetCount();
    state.counters["top_rows"] = listed;
    state.counters["peak_MiB"] = PeakResidentMegabytes();
    RegisterQBLocalPackage(nullptr);
}

void BM_ItemDropDownFirst(benchmark::State& state) { RunFirstOpen(state, false); }
void BM_ItemDropDownFirstReadInline(benchmark::State& state) { RunFirstOpen(state, true); }

} // namespace
} // namespace torvane::bench

BENCHMARK(torvane::bench::BM_ItemDropDownFirst)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(torvane::bench::BM_ItemDropDownFirstReadInline)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return torvane::bench::RunDeskBenchmarks(argc, argv, "torvane-bench-item-drop-down-");
}
