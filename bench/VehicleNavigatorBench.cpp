// Rebuilding the Vehicles navigator for the current vehicle while keeping the
// user's view (RebuildVehicleBranches), for attribute trees of 500, 5,000
// and 20,000 categories, with a tenth of the nodes collapsed and a few
// selected. Collapsed and selected nodes are found again through the frame's
// index of nodes by their data, so the rebuild grows linearly; the fitted
// complexity is reported. Runs against the stand-in server on loopback (the
// vehicle selection and the structure load), offscreen.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/core/dmApplication.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/NavigatorNodes.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/fVehicleCategories.h"
#include "remote/users/kbxROFuncs.h"
#include "support/BenchApplication.h"
#include "support/StandInBenchServer.h"

using namespace torvane;

namespace {

bench::TBenchApplication& World() { return bench::BenchApplication(); }

// Replaces the vehicle's attribute categories by Count generated ones, ten
// below each, each with content.
void GenerateCategories(ThvAttributeCategoryList& categories, int count) {
    categories.Clear();
    std::vector<ThvAttributeCategoryList*> level{&categories};
    int made = 0;
    while (made < count) {
        std::vector<ThvAttributeCategoryList*> next;
        for (ThvAttributeCategoryList* list : level)
            for (int i = 0; i < 10 && made < count; ++i) {
                ThvAttributeCategory* category = list->Add();
                category->SetCategoryId(100000 + made);
                category->SetCategory("Category " + std::to_string(made));
                category->SetHasAttributes(true);
                next.push_back(&category->Categories());
                ++made;
            }
        level = std::move(next);
    }
}

void BM_RebuildVehicleBranches(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TVehicleCategoriesFrame frame;
    frame.resize(305, 600);
    frame.RebuildTree();
    ThvAttributeCategory* root = World().Data->ContentStructures().GetAttributeStructure()->Categories().GetItem(0);
    GenerateCategories(root->Categories(), count);
    frame.RebuildVehicleBranches();
    // The user's view: every tenth node collapsed, three selected.
    int index = 0;
    std::vector<QTreeWidgetItem*> nodes;
    frame.CategoryTree()->ForEachItem([&](QTreeWidgetItem* node) { nodes.push_back(node); });
    for (QTreeWidgetItem* node : nodes)
        if (++index % 10 == 0 && node->childCount() > 0)
            node->setExpanded(false);
    frame.CategoryTree()->clearSelection();
    for (size_t i = 1; i < nodes.size(); i += nodes.size() / 3)
        nodes[i]->setSelected(true);
    for (auto _ : state)
        frame.RebuildVehicleBranches();
    int total = 0;
    frame.CategoryTree()->ForEachItem([&](QTreeWidgetItem*) { ++total; });
    state.counters["nodes"] = total;
    state.SetComplexityN(count);
}
BENCHMARK(BM_RebuildVehicleBranches)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

} // namespace

int main(int argc, char** argv) {
    return bench::RunApplicationBenchmarks(argc, argv, {.FolderPrefix = "torvane-bench-navigator-"},
                                           [](TApplicationData& data) {
                                               data.SelectVehicle(409);
                                               data.SetSuppressBlankValues(false);
                                           });
}
