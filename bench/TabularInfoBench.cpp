// Building the tabular sheet (TTabularInfoFrame::LoadGroups and a refit) for
// 100 groups of 200 cells each (20 rows of 10 columns: one column of row
// names, nine of attribute values), for vehicles of 500, 2,000 and 8,000
// attribute values. Every cell's attribute is found through the attribute
// structure's index by id and its text looked up once per id, so the build
// grows at most linearly with the vehicle; the fitted complexity is
// reported (building the widgets dominates, so it is about flat). Only the
// groups in the 700 x 600 sheet's sight are filled and fitted (and have a
// grid at all); the others are filled when they scroll into it, so this is
// what a vehicle switch keeps the user waiting for. The paint case adds the
// window's own work until the sheet is painted: the posted layout requests
// and one paint of the sheet. Runs
// against the stand-in server on loopback (the vehicle selection),
// offscreen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "app/core/dmApplication.h"
#include "guide/TabularGroupContent.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvAttributeValues.h"
#include "guide/fTabularGroup.h"
#include "guide/fTabularInfo.h"
#include "support/BenchApplication.h"

using namespace torvane;

namespace {

constexpr int kGroups = 100;
constexpr int kRows = 20;
constexpr int kColumns = 10;
constexpr std::int32_t kFirstAttributeId = 500000;

bench::TBenchApplication& World() { return bench::BenchApplication(); }

// The vehicle's attributes: Count values in categories of 50, every tenth
// one blank.
void GenerateVehicle(ThvAttributeCategoryList& categories, int count) {
    categories.Clear();
    for (int made = 0; made < count;) {
        ThvAttributeCategory* category = categories.Add();
        category->SetCategoryId(900000 + made);
        category->SetCategory("Category " + std::to_string(made));
        category->SetHasAttributes(true);
        for (int i = 0; i < 50 && made < count; ++i, ++made) {
            ThvAttribute* attribute = category->Attributes().Add();
            attribute->SetAttributeId(kFirstAttributeId + made);
            attribute->SetCaption("Attribute " + std::to_string(made));
            attribute->SetValue(made % 10 == 0 ? std::string() : "VALUE " + std::to_string(made));
        }
    }
}

// The groups, their cells naming attributes spread over the vehicle.
std::vector<TTabularGroupDef> GenerateGroups(int attributeCount) {
    std::vector<TTabularGroupDef> groups(kGroups);
    int next = 0;
    for (int g = 0; g < kGroups; ++g) {
        TTabularGroupDef& group = groups[static_cast<std::size_t>(g)];
        group.Caption = "Group " + std::to_string(g);
        for (int c = 0; c < kColumns; ++c)
            group.Columns.push_back({g * 100 + c, "Column " + std::to_string(c), c == 0 ? 120 : 80});
        for (int r = 0; r < kRows; ++r) {
            group.Rows.push_back({g * 100 + r, "Row " + std::to_string(r), kRows - r});
            group.Cells.push_back({g * 100, g * 100 + r, std::nullopt, "Row " + std::to_string(r)});
            for (int c = 1; c < kColumns; ++c) {
                next = (next + 7919) % attributeCount;
                group.Cells.push_back({g * 100 + c, g * 100 + r, kFirstAttributeId + next, {}});
            }
        }
    }
    return groups;
}

// A shown sheet that has shown the generated vehicle once: the benchmarks
// time the vehicle after it.
struct TShownSheet {
    explicit TShownSheet(int values) {
        ThvAttributeCategory* root = World().Data->ContentStructures().GetAttributeStructure()->Categories().GetItem(0);
        GenerateVehicle(root->Categories(), values);
        groups = GenerateGroups(values);
        frame.resize(700, 600);
        frame.show();
        frame.LoadGroups(groups);
        frame.RefitGroups();
    }
    std::vector<TTabularGroupDef> groups;
    TTabularInfoFrame frame;
};

void BM_BuildTabularSheet(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    TShownSheet sheet(values);
    auto& [groups, frame] = sheet;
    for (auto _ : state) {
        frame.LoadGroups(groups);
        frame.RefitGroups();
        benchmark::DoNotOptimize(frame.GroupFrames().back()->height());
    }
    state.counters["cells"] = kGroups * kRows * kColumns;
    state.SetComplexityN(values);
}
BENCHMARK(BM_BuildTabularSheet)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

// The same until the sheet is laid out and painted: the events the build
// posted, then a paint of the whole sheet.
void BM_BuildAndPaintTabularSheet(benchmark::State& state) {
    TShownSheet sheet(static_cast<int>(state.range(0)));
    auto& [groups, frame] = sheet;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        frame.LoadGroups(groups);
        frame.RefitGroups();
        QCoreApplication::processEvents();
        frame.repaint();
        benchmark::DoNotOptimize(frame.GroupFrames().back()->height());
    }
}
BENCHMARK(BM_BuildAndPaintTabularSheet)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same on a sheet that has shown no vehicle yet: the first vehicle's
// cost, with every group's frame made anew.
void BM_BuildTabularSheetFirstVehicle(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    ThvAttributeCategory* root = World().Data->ContentStructures().GetAttributeStructure()->Categories().GetItem(0);
    GenerateVehicle(root->Categories(), values);
    const std::vector<TTabularGroupDef> groups = GenerateGroups(values);
    for (auto _ : state) {
        state.PauseTiming();
        auto frame = std::make_unique<TTabularInfoFrame>();
        frame->resize(700, 600);
        frame->show();
        state.ResumeTiming();
        frame->LoadGroups(groups);
        frame->RefitGroups();
        benchmark::DoNotOptimize(frame->GroupFrames().back()->height());
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTabularSheetFirstVehicle)->Arg(2000)->Unit(benchmark::kMillisecond);

// The layout alone (no widgets): the part that reads the vehicle.
void BM_LayOutTabularGroups(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    ThvAttributeCategory* root = World().Data->ContentStructures().GetAttributeStructure()->Categories().GetItem(0);
    GenerateVehicle(root->Categories(), values);
    const std::vector<TTabularGroupDef> groups = GenerateGroups(values);
    for (auto _ : state) {
        TTabularAttributeTexts texts(
            World().Data->ContentStructures().GetAttributeStructure()->Categories(), [](const ThvAttribute& attribute) {
                std::string text;
                GetAttributeDisplayText(*World().Data->ContentStructures().GetAttributeStructure(), attribute, text);
                return text;
            });
        std::size_t rows = 0;
        for (const TTabularGroupDef& group : groups)
            rows += LayOutTabularGroup(group, texts, true).Rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.SetComplexityN(values);
}
BENCHMARK(BM_LayOutTabularGroups)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char** argv) {
    return bench::RunApplicationBenchmarks(argc, argv, {.FolderPrefix = "torvane-bench-tabular-"},
                                           [](TApplicationData& data) { data.SelectVehicle(409); });
}
