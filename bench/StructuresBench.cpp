// Merges one vehicle's content into filled content structures, as selecting a
// vehicle does: 2,000 attribute values (plus 200 local values), 500 products
// and 300 documents per unit of scale, into an attribute structure of about
// 2,400 attributes, a product tree of 300 categories already holding 3,000
// products and a document tree of 150 categories, every tree growing with the
// scale. The Fresh run merges into structures that do not hold the vehicle's
// products and documents yet; the Again run into structures that do. The
// fitted complexity over scales 1 to 8 shows whether the merge stays linear.
// Reports merged items per second and the peak resident size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "support/BenchSupport.h"

namespace torvane {
namespace {

// The manufacturer completion answers from nothing: every manufacturer of
// the vehicle is already in the list, so it is never called.
class TNoProductService : public IhvProductLoader {
public:
    std::unique_ptr<hvProduct4Array> GetProducts2(ThvSessionManager*, std::int32_t) override { return nullptr; }
    std::unique_ptr<hvProduct4Array> SearchAllProducts(ThvSessionManager*, const hvStringArray&) override {
        return nullptr;
    }
    bool GetAllProductManufacturers(ThvSessionManager*, std::unique_ptr<hvProductManufacturerArray>&) override {
        return false;
    }
    std::unique_ptr<hvProductManufacturer2Array> GetVisibleProductManufacturers(ThvSessionManager*) override {
        return nullptr;
    }
    std::unique_ptr<hvProductManufacturerArray> PopulateManufacturers(ThvSessionManager*,
                                                                      const hvProductManufacturerArray&) override {
        return nullptr;
    }
};

constexpr int kManufacturers = 80;

struct TContent {
    ThvAttributeStructure Attributes;
    ThvProductCategoryList Products;
    ThvDocumentCategoryList Documents;
    ThvManufacturerList Manufacturers;
    TNoProductService Service;
    int AttributeCount = 0;
};

// Filled structures: categories with sub-categories and groups, every
// attribute id in 1..2000*scale, one in six of them placed twice; products
// already loaded in the catalogue; the manufacturers known.
std::unique_ptr<TContent> MakeContent(int scale) {
    auto content = std::make_unique<TContent>();
    ThvAttributeCategory* root = content->Attributes.Categories().Add();
    root->SetCategory("Vehicle Information");
    int nextId = 1;
    const int attributes = 2000 * scale;
    for (int c = 0; nextId <= attributes; ++c) {
        ThvAttributeCategory* category = root->Categories().Add();
        category->SetCategoryId(c + 1);
        category->SetCategory("Category " + std::to_string(c));
        ThvAttributeCategory* sub = category->Categories().Add();
        sub->SetCategoryId(10000 + c);
        for (int g = 0; g < 4; ++g) {
            ThvAttributeGroup* group = (g % 2 ? sub : category)->Groups().Add();
            group->SetGroupId(c * 10 + g);
            ThvAttributeGroup* inner = group->Groups().Add();
            inner->SetGroupId(100000 + c * 10 + g);
            for (int a = 0; a < 8 && nextId <= attributes; ++a) {
                ThvAttribute* attribute = (a % 2 ? inner : group)->Attributes().Add();
                attribute->SetAttributeId(nextId);
                attribute->SetAttributeTypeId(nextId % 60);
                attribute->SetCaption("Attribute");
                if (nextId % 6 == 0) {
                    ThvAttribute* twin = category->Attributes().Add();
                    twin->SetAttributeId(nextId);
                    twin->SetAttributeTypeId(nextId % 60);
                    ++content->AttributeCount;
                }
                ++content->AttributeCount;
                ++nextId;
            }
        }
    }
    for (int t = 0; t < 60; ++t) {
        ThvAttributeType* type = content->Attributes.AttributeTypes().Add();
        type->SetAttributeTypeId(t);
        type->SetAttributeType(t == 41 ? "Length" : "Text");
    }

    content->Products.SetProductLoader(&content->Service);
    ThvProductCategory* products = content->Products.Add();
    products->SetCategory("Products");
    for (int c = 0; c < 100 * scale; ++c) {
        ThvProductCategory* category = products->Categories().Add();
        category->SetCategoryId(c + 1);
        for (int s = 0; s < 2; ++s) {
            ThvProductCategory* sub = category->Categories().Add();
            sub->SetCategoryId(1000000 + c * 2 + s);
            for (int p = 0; p < 15; ++p) {
                ThvProduct* product = sub->Products().Add();
                product->SetProductID(5000000 + (c * 2 + s) * 100 + p);
                product->SetManufacturerID(p % kManufacturers);
            }
        }
    }
    ThvDocumentCategory* documents = content->Documents.Add();
    documents->SetCategory("Documents");
    for (int c = 0; c < 50 * scale; ++c) {
        ThvDocumentCategory* category = documents->Categories().Add();
        category->SetCategoryId(c + 1);
        for (int s = 0; s < 2; ++s)
            category->Categories().Add()->SetCategoryId(1000000 + c * 2 + s);
    }
    content->Manufacturers.SetProductLoader(&content->Service);
    for (int m = 0; m < kManufacturers; ++m)
        content->Manufacturers.Add()->ManufacturerID = m;
    return content;
}

struct TVehicleAnswer {
    hvAttributeValueArray Values;
    hvAttributeValueArray LocalValues;
    hvProduct6Array Products;
    hvDocument6Array Documents;
};

// The answer of the vehicle service for one vehicle: every attribute valued
// (some text in lower case), the products spread over the leaf categories
// with a fifth of them in one crowded category, the documents likewise.
std::unique_ptr<TVehicleAnswer> MakeAnswer(int scale) {
    auto answer = std::make_unique<TVehicleAnswer>();
    for (int i = 1; i <= 2000 * scale; ++i) {
        auto value = std::make_unique<hvAttributeValue>();
        value->AttributeID = i;
        value->Value = i % 41 == 0 ? "12\" x 8\"" : "value " + std::to_string(i);
        answer->Values.Add(std::move(value));
        if (i % 10 == 0) {
            auto local = std::make_unique<hvAttributeValue>();
            local->AttributeID = i;
            local->Value = "shop " + std::to_string(i);
            answer->LocalValues.Add(std::move(local));
        }
    }
    const int leafCategories = 200 * scale;
    for (int i = 0; i < 500 * scale; ++i) {
        auto product = std::make_unique<hvProduct6>();
        product->ProductID = 100 + i;
        product->CategoryID = 1000000 + (i % 5 == 0 ? 0 : i % leafCategories);
        product->ManufacturerID = i % kManufacturers;
        product->Manufacturer = "Maker";
        product->PartNumber = "PN-" + std::to_string(i);
        product->Description = "A product that fits";
        product->GetAttributeGroups()->Add(i % 7);
        answer->Products.Add(std::move(product));
    }
    const int documentLeaves = 100 * scale;
    for (int i = 0; i < 300 * scale; ++i) {
        auto document = std::make_unique<hvDocument6>();
        document->DocumentID = 100 + i;
        document->CategoryID = 1000000 + (i % 3 == 0 ? 0 : i % documentLeaves);
        document->DocumentName = "Wiring diagram " + std::to_string(i);
        document->FileName = "doc" + std::to_string(i) + ".pdf";
        answer->Documents.Add(std::move(document));
    }
    return answer;
}

void ResetProducts(const ThvProductCategoryList& list) {
    for (int i = 0; i < list.GetCount(); ++i) {
        ThvProductCategory* category = list.GetItem(i);
        ResetProducts(category->Categories());
        for (int p = 0; p < category->Products().Count(); ++p)
            category->Products().GetItem(p)->SetVehicleId(-1);
    }
}

void ResetDocuments(const ThvDocumentCategoryList& list) {
    for (int i = 0; i < list.GetCount(); ++i) {
        ThvDocumentCategory* category = list.GetItem(i);
        ResetDocuments(category->Categories());
        for (int d = 0; d < category->Documents().Count(); ++d)
            category->Documents().GetItem(d)->SetVehicleId(-1);
    }
}

// The merge steps of a vehicle selection, through the structures' calls.
void MergeVehicle(TContent& content, TVehicleAnswer& answer, int vehicleId, ThvCustomProductList& vehicleProducts) {
    ResetProducts(content.Products);
    ResetDocuments(content.Documents);
    ThvAttributeCategoryList& categories = content.Attributes.Categories();
    categories.ClearValues();

    // Products, with a copy of each kept for the vehicle's product list.
    vehicleProducts.Clear();
    hvIntegerArray manufacturerIds;
    std::vector<bool> seen(kManufacturers, false);
    for (int i = 0; i < answer.Products.Count(); ++i) {
        const hvProduct6* record = answer.Products.GetItems(i);
        ThvProductCategory* category = content.Products.FindById(record->CategoryID);
        if (category) {
            ThvProductList& list = category->Products();
            const int index = list.IndexOfProductId(record->ProductID);
            ThvProduct* product = index >= 0 ? list.GetItem(index) : list.Add();
            if (index < 0)
                product->LoadFromStruct(*record);
            product->SetVehicleId(vehicleId);
            ThvProduct* copy = vehicleProducts.Add();
            copy->LoadFromStruct(*record);
            copy->SetVehicleId(vehicleId);
            category->SetHasVehicleProducts(1);
        }
        if (!seen[static_cast<size_t>(record->ManufacturerID)]) {
            seen[static_cast<size_t>(record->ManufacturerID)] = true;
            manufacturerIds.Add(record->ManufacturerID);
        }
    }
    content.Manufacturers.AddMissing(manufacturerIds);

    // Attribute values: the type of each value decides its unit conversion.
    int withUnits = 0;
    for (int i = 0; i < answer.Values.Count(); ++i)
        if (categories.FindAttributeTypeId(answer.Values.GetItems(i)->AttributeID) == 41)
            ++withUnits;
    benchmark::DoNotOptimize(withUnits);
    categories.ApplyValues(answer.Values);
    categories.ApplyLocalValues(answer.LocalValues);

    // Documents.
    for (int i = 0; i < answer.Documents.Count(); ++i) {
        const hvDocument6* record = answer.Documents.GetItems(i);
        ThvDocumentCategory* category = content.Documents.FindById(record->CategoryID);
        if (!category)
            continue;
        ThvDocumentList& list = category->Documents();
        const int index = list.IndexOfDocumentId(record->DocumentID);
        ThvDocument* document = index >= 0 ? list.GetItem(index) : list.Add();
        if (index < 0)
            document->LoadFromStruct(*record);
        document->SetVehicleId(vehicleId);
        category->SetHasVehicleDocuments(1);
    }
}

void ReportMemory(benchmark::State& state, int scale) {
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
    const double merged = (2000.0 + 200.0 + 500.0 + 300.0) * scale;
    state.counters["items_merged"] = merged;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * merged));
}

// Every iteration merges into structures that have not seen the vehicle.
void BM_SelectVehicleFresh(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    auto answer = MakeAnswer(scale);
    for (auto _ : state) {
        state.PauseTiming();
        auto content = MakeContent(scale);
        // The look-up indexes are built by the first look-ups of the merge,
        // as after a structure load.
        ThvCustomProductList vehicleProducts;
        state.ResumeTiming();
        MergeVehicle(*content, *answer, 77, vehicleProducts);
        state.PauseTiming();
        content.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(scale);
    ReportMemory(state, scale);
}
BENCHMARK(BM_SelectVehicleFresh)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Complexity();

// The structures already hold the vehicle's products and documents (the user
// selects vehicles that share them).
void BM_SelectVehicleAgain(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    auto answer = MakeAnswer(scale);
    auto content = MakeContent(scale);
    ThvCustomProductList vehicleProducts;
    MergeVehicle(*content, *answer, 76, vehicleProducts);
    int vehicle = 77;
    for (auto _ : state)
        MergeVehicle(*content, *answer, vehicle++, vehicleProducts);
    state.SetComplexityN(scale);
    ReportMemory(state, scale);
    state.counters["attributes"] = content->AttributeCount;
}
BENCHMARK(BM_SelectVehicleAgain)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Complexity();

// The attribute values alone: clear, then 2,000 values and 200 local values
// applied by id.
void BM_ApplyAttributeValues(benchmark::State& state) {
    auto answer = MakeAnswer(1);
    auto content = MakeContent(1);
    ThvAttributeCategoryList& categories = content->Attributes.Categories();
    for (auto _ : state) {
        categories.ClearValues();
        categories.ApplyValues(answer->Values);
        categories.ApplyLocalValues(answer->LocalValues);
    }
    state.SetItemsProcessed(state.iterations() * (answer->Values.Count() + answer->LocalValues.Count()));
    state.counters["attributes"] = content->AttributeCount;
}
BENCHMARK(BM_ApplyAttributeValues)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane

BENCHMARK_MAIN();
