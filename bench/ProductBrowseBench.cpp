// Shows a product category and sorts its rows by Manufacturer, as the product
// browse page does, without the window: 10^2 to 10^4 products of 60 makers
// (a third ranked, one unchecked) in the shown category, under which 10^2 to
// 10^3 subcategories stand, each with a subtree of two more levels whose
// products are not loaded and whose only map entry names the unchecked
// maker, so the visibility pass walks every subtree to its end.
//
// ShowCategory builds the rows (visibility of every subcategory and product);
// its time should grow linearly with products + categories (the maps are
// looked up by category id, not searched). SortByManufacturer reads the
// ranks once and sorts the rows with the page's comparison; n log n in the
// products.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/core/uProductBrowse.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uManufacturerRanks.h"
#include "remote/common/hvCommon_Intf.h"

namespace torvane {
namespace {

constexpr int kMakers = 60;
constexpr std::int32_t kUncheckedMaker = 7;

struct TCatalogue {
    ThvProductCategoryList Roots;
    ThvProductCategory* Shown = nullptr;
    hvIntegerIntegerArrayArray NonUniversal;
    hvIntegerIntegerArrayArray All;
    std::unordered_map<std::int32_t, std::int32_t> Ranks;
};

void AddEntry(hvIntegerIntegerArrayArray& map, std::int32_t category, std::int32_t maker) {
    auto entry = std::make_unique<hvIntegerIntegerArray>();
    entry->Id = category;
    entry->GetItems()->Add(maker);
    map.Add(std::move(entry));
}

std::unique_ptr<TCatalogue> MakeCatalogue(int products, int categories) {
    auto catalogue = std::make_unique<TCatalogue>();
    ThvProductCategory* root = catalogue->Roots.Add();
    root->SetCategory("Products");
    catalogue->Shown = root->Categories().Add();
    catalogue->Shown->SetCategoryId(1);
    catalogue->Shown->SetCategory("Audio Accessories");
    std::int32_t nextId = 100;
    for (int c = 0; c < categories; ++c) {
        ThvProductCategory* level = catalogue->Shown;
        for (int depth = 0; depth < 3; ++depth) {
            level = level->Categories().Add();
            level->SetCategoryId(nextId++);
            level->SetCategory("Category " + std::to_string(nextId));
        }
        AddEntry(catalogue->NonUniversal, level->CategoryId(), kUncheckedMaker);
        AddEntry(catalogue->All, level->CategoryId(), kUncheckedMaker);
    }
    ThvProductList& list = catalogue->Shown->Products();
    for (int p = 0; p < products; ++p) {
        ThvProduct* product = list.Add();
        const std::int32_t maker = 1 + (p * 37) % kMakers;
        product->SetProductID(1000 + p);
        product->SetManufacturerID(maker);
        product->SetManufacturer((maker % 5 == 0 ? "maker " : "Maker ") + std::to_string(maker));
        product->SetPartNumber("PN-" + std::to_string(p));
        product->SetDescription("Product " + std::to_string(p));
        product->SetCreateDate("3/4/2016");
        product->SetUpdatedate("11/12/2024");
        product->SetUniversal(p % 9 == 0);
    }
    for (std::int32_t maker = 1; maker <= kMakers; maker += 3)
        catalogue->Ranks[maker] = maker % 4;
    return catalogue;
}

TProductVisibility VisibilityOf(TCatalogue& catalogue) {
    TProductBrowseSettings settings;
    settings.ShowUniversalProducts = true;
    settings.ManufacturerChecked = [](std::int32_t id) { return id != kUncheckedMaker; };
    settings.NonUniversalMap = &catalogue.NonUniversal;
    settings.AllProductsMap = &catalogue.All;
    return TProductVisibility(std::move(settings));
}

void BM_ShowCategory(benchmark::State& state) {
    const int products = static_cast<int>(state.range(0));
    const int categories = static_cast<int>(state.range(1));
    auto catalogue = MakeCatalogue(products, categories);
    std::size_t rows = 0;
    for (auto _ : state) {
        const TProductRows shown = ProductCategoryRows(*catalogue->Shown, kNoVehicleFilter, VisibilityOf(*catalogue));
        rows = shown.Rows.size();
        benchmark::DoNotOptimize(shown.Rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetComplexityN(products + 3 * categories);
    state.SetItemsProcessed(state.iterations() * (products + 3 * categories));
}
BENCHMARK(BM_ShowCategory)
    ->ArgsProduct({{100, 1000, 10000}, {100, 1000}})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_SortByManufacturer(benchmark::State& state) {
    const int products = static_cast<int>(state.range(0));
    auto catalogue = MakeCatalogue(products, static_cast<int>(state.range(1)));
    const TProductRows rows = ProductCategoryRows(*catalogue->Shown, kNoVehicleFilter, VisibilityOf(*catalogue));
    std::vector<int> order(rows.Rows.size());
    for (auto _ : state) {
        TProductRowComparer comparer(&rows, false, CompareManufacturerRanks);
        comparer.ReadRanks([&](std::int32_t id) {
            const auto found = catalogue->Ranks.find(id);
            return found == catalogue->Ranks.end() ? -1 : found->second;
        });
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return comparer.Compare(a, b, 0, true) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetComplexityN(static_cast<std::int64_t>(rows.Rows.size()));
}
BENCHMARK(BM_SortByManufacturer)
    ->ArgsProduct({{100, 1000, 10000}, {100, 1000}})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

} // namespace
} // namespace torvane

BENCHMARK_MAIN();
