// The "Vehicle" sheet of the information page: showing a vehicle of 500,
// 2,000 and 8,000 attribute values in 100 groups (with a subgroup each), then
// a search over all of them. Rows are built, filtered and turned into tree
// items each in one pass, so the time grows linearly; the fitted complexity
// is reported. Runs against the stand-in server on loopback (the vehicle
// selection and the structure load), offscreen.
#include <benchmark/benchmark.h>

#include <QTreeWidget>
#include <memory>

#include "app/core/dmApplication.h"
#include "app/shell/NavigatorNodes.h"
#include "guide/GuideNodeKinds.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/fAttributeInfo.h"
#include "support/BenchApplication.h"

using namespace torvane;

namespace {

bench::TBenchApplication& World() { return bench::BenchApplication(); }

constexpr int kGroups = 100;
constexpr std::int32_t kTextType = 1;

// Replaces the root category's content by 100 groups, each with a subgroup,
// holding Count attributes with values between them.
void GenerateValues(ThvAttributeCategory& root, int count) {
    root.Categories().Clear();
    root.Groups().Clear();
    root.Attributes().Clear();
    std::vector<ThvAttributeList*> lists;
    for (int g = 0; g < kGroups; ++g) {
        ThvAttributeGroup* group = root.Groups().Add();
        group->SetGroupId(900000 + g);
        group->SetGroup("Group " + std::to_string(g));
        ThvAttributeGroup* inner = group->Groups().Add();
        inner->SetGroupId(950000 + g);
        inner->SetGroup("Details " + std::to_string(g));
        lists.push_back(&group->Attributes());
        lists.push_back(&inner->Attributes());
    }
    for (int i = 0; i < count; ++i) {
        ThvAttribute* attribute = lists[static_cast<std::size_t>(i) % lists.size()]->Add();
        attribute->SetAttributeId(800000 + i);
        attribute->SetAttributeTypeId(kTextType);
        attribute->SetCaption("Attribute " + std::to_string(i));
        attribute->SetValue("value " + std::to_string(i % 97));
    }
}

void BM_ShowVehicleAndSearch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ThvAttributeCategory* root = World().Data->ContentStructures().GetAttributeStructure()->Categories().GetItem(0);
    GenerateValues(*root, count);
    QTreeWidget navigator;
    auto* node = new QTreeWidgetItem(&navigator);
    SetNodeObject(node, kAttributeCategoryNode, root);
    TAttributeInfoFrame frame;
    frame.resize(760, 640);
    frame.SetHideBlanks(false);
    std::size_t shown = 0;
    for (auto _ : state) {
        frame.ShowCategories(node);
        shown = static_cast<std::size_t>(frame.VehicleGrid()->topLevelItemCount());
        // "VALUE 7" is in about one value of nine.
        frame.ShowSearchResults("value 7");
        benchmark::DoNotOptimize(frame.VehicleGrid()->topLevelItemCount());
    }
    state.counters["groups"] = static_cast<double>(shown);
    state.SetComplexityN(count);
}
BENCHMARK(BM_ShowVehicleAndSearch)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

} // namespace

int main(int argc, char** argv) {
    return bench::RunApplicationBenchmarks(argc, argv, {.FolderPrefix = "torvane-bench-info-page-"},
                                           [](TApplicationData& data) {
                                               data.SelectVehicle(409);
                                               data.SetSuppressBlankValues(false);
                                           });
}
