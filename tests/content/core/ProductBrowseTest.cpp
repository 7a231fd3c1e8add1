// What the product browse pages list, without windows: visible
// subcategories under the manufacturer maps and the user's choices, the rows
// of a category and of search results, the local search over loaded
// products, and the row order by rank.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/core/uProductBrowse.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uManufacturerRanks.h"
#include "remote/common/hvCommon_Intf.h"

namespace torvane {
namespace {

// Checks which categories and products the browse functions list, and in what order, on a tree
// built in memory. A category can become visible through loaded products or through the
// manufacturer maps, which stand for products not loaded yet, and both ways depend on the user's
// checked manufacturers and the universal setting. The fixture holds the tree, the two maps and
// the set of unchecked makers, and its Visibility method ties them into the object that the
// listing functions consult. Tests fill this state first and create the visibility object
// afterwards. The last tests cover row comparison, map lookup and collecting manufacturer ids
// without the fixture.
constexpr std::int32_t kVehicle = 4711;

// Root "Products" > Audio (1) > Speakers (12) > Crossovers (1221) > Bi-Amp (12211),
// and Audio > Deadening (16). Products are added per test.
class ProductBrowseTest : public ::testing::Test {
protected:
    // The pointers kept here refer to items inside root_list_ and its descendants, so the list
    // must stay alive and keep those items for the whole test.
    void SetUp() override {
        root_ = root_list_.Add();
        root_->SetCategory("Products");
        audio_ = AddCategory(*root_, 1, "Audio");
        speakers_ = AddCategory(*audio_, 12, "Speakers");
        crossovers_ = AddCategory(*speakers_, 1221, "Crossovers");
        biamp_ = AddCategory(*crossovers_, 12211, "Bi-Amp Crossovers");
        deadening_ = AddCategory(*audio_, 16, "Sound Deadening");
    }

    static ThvProductCategory* AddCategory(ThvProductCategory& parent, std::int32_t id, const std::string& name) {
        ThvProductCategory* category = parent.Categories().Add();
        category->SetCategoryId(id);
        category->SetCategory(name);
        return category;
    }
    // Adds a product that by default is neither universal nor tied to a vehicle, which makes it a
    // plain catalogue product. Callers adjust the returned item in place.
    static ThvProduct* AddProduct(ThvProductCategory& category, std::int32_t manufacturer, const std::string& part,
                                  bool universal = false, std::int32_t vehicle = -1) {
        ThvProduct* product = category.Products().Add();
        // The count already includes the new product, so the first one of maker 8 in a category
        // gets 1 * 100 + 8 = 108. Ids are not unique across categories.
        product->SetProductID(static_cast<std::int32_t>(category.Products().Count()) * 100 + manufacturer);
        product->SetManufacturerID(manufacturer);
        product->SetManufacturer("Maker " + std::to_string(manufacturer));
        product->SetPartNumber(part);
        product->SetDescription(part + " description");
        product->SetCreateDate("3/4/2016");
        product->SetUpdatedate("11/12/2024");
        product->SetUniversal(universal);
        product->SetVehicleId(vehicle);
        return product;
    }
    // A map entry per category: the manufacturers with products in it.
    static void AddEntry(hvIntegerIntegerArrayArray& map, std::int32_t category, std::vector<std::int32_t> makers) {
        // The entry is filled before it is moved into the map, because the local pointer is empty
        // after the move.
        auto entry = std::make_unique<hvIntegerIntegerArray>();
        entry->Id = category;
        for (std::int32_t maker : makers)
            entry->GetItems()->Add(maker);
        map.Add(std::move(entry));
    }

    // Builds a new visibility object over the fixture's current state. The maps are passed by
    // address and the callback captures the fixture, so the result must not outlive the test.
    // Since the object remembers the checks it has read, a changed unchecked_ needs a new object.
    TProductVisibility Visibility(bool universal) {
        TProductBrowseSettings settings;
        settings.ShowUniversalProducts = universal;
        settings.ManufacturerChecked = [this](std::int32_t id) {
            // Counts the calls so that a test can prove the answer is remembered.
            ++checkReads_;
            return !unchecked_.count(id);
        };
        settings.NonUniversalMap = &nonUniversal_;
        settings.AllProductsMap = &all_;
        return TProductVisibility(std::move(settings));
    }

    ThvProductCategoryList root_list_;
    ThvProductCategory* root_ = nullptr;
    ThvProductCategory* audio_ = nullptr;
    ThvProductCategory* speakers_ = nullptr;
    ThvProductCategory* crossovers_ = nullptr;
    ThvProductCategory* biamp_ = nullptr;
    ThvProductCategory* deadening_ = nullptr;
    hvIntegerIntegerArrayArray nonUniversal_;
    hvIntegerIntegerArrayArray all_;
    // Makers in this set are switched off; an id that is absent counts as checked.
    std::set<std::int32_t> unchecked_;
    int checkReads_ = 0;
};

// Speakers (12) has no entry of its own. It shows only because the search goes down through 1221
// to 12211, where maker 8 is listed. Deadening (16) appears only in the all-products map, so it
// needs the universal setting as well as a checked maker 3.
TEST_F(ProductBrowseTest, AnUnloadedSubcategoryIsVisibleThroughTheMapsOfItsDescendants) {
    // Only the deepest category has entries; nothing is loaded.
    AddEntry(nonUniversal_, 12211, {8});
    AddEntry(all_, 12211, {8});
    AddEntry(all_, 16, {3});

    struct Case {
        const char* name;
        std::set<std::int32_t> unchecked;
        bool universal;
        bool speakersVisible;
        bool deadeningVisible;
    } const cases[] = {
        {"maker 8 checked", {}, false, true, false},
        {"maker 8 unchecked hides what only it supplies", {8}, false, false, false},
        {"universal products bring in the all-products entry", {}, true, true, true},
        {"an unchecked maker's entry brings in nothing", {3}, true, true, false},
    };
    for (const Case& c : cases) {
        // Set before Visibility is called, so that each case starts with no remembered checks.
        unchecked_ = c.unchecked;
        const TProductVisibility visibility = Visibility(c.universal);
        EXPECT_EQ(visibility.IsCategoryVisible(*speakers_, kNoVehicleFilter), c.speakersVisible) << c.name;
        EXPECT_EQ(visibility.IsCategoryVisible(*deadening_, kNoVehicleFilter), c.deadeningVisible) << c.name;
    }
}

// Both maps stay empty here, so visibility can come only from loaded products. The crossover lies
// two levels below Speakers and must be found there.
TEST_F(ProductBrowseTest, LoadedProductsMakeASubcategoryVisibleOnlyWhenListedForTheFilter) {
    AddProduct(*biamp_, 8, "IS-XO2", false, kVehicle);
    AddProduct(*deadening_, 5, "SW-DM10", true);

    struct Case {
        const char* name;
        std::int32_t filter;
        bool universal;
        // In the last case Deadening stays hidden although universal is on: its product has no
        // vehicle, and a vehicle filter lists only that vehicle's own products.
        std::set<std::int32_t> unchecked;
        bool speakers;
        bool deadening;
    } const cases[] = {
        {"no filter lists every product", kNoVehicleFilter, false, {}, true, false},
        {"the vehicle's product", kVehicle, false, {}, true, false},
        {"another vehicle", kVehicle + 1, false, {}, false, false},
        {"a universal catalogue product with universal on", kNoVehicleFilter, true, {}, true, true},
        {"its maker unchecked", kNoVehicleFilter, true, {5}, true, false},
        {"the vehicle product's maker unchecked", kVehicle, true, {8}, false, false},
    };
    for (const Case& c : cases) {
        unchecked_ = c.unchecked;
        const TProductVisibility visibility = Visibility(c.universal);
        EXPECT_EQ(visibility.IsCategoryVisible(*speakers_, c.filter), c.speakers) << c.name;
        EXPECT_EQ(visibility.IsCategoryVisible(*deadening_, c.filter), c.deadening) << c.name;
    }
}

// Twenty products share one maker, yet the callback may run only once. The maker has to be
// unchecked, since a listed product could settle the question at the first item and the count
// would prove nothing.
TEST_F(ProductBrowseTest, AManufacturersCheckIsReadOncePerPass) {
    for (int i = 0; i < 20; ++i)
        AddProduct(*deadening_, 5, "SW-" + std::to_string(i));
    unchecked_ = {5};
    const TProductVisibility visibility = Visibility(false);
    // Asked on Audio, two levels above the root list's top, so the products are reached through
    // its subcategory.
    EXPECT_FALSE(visibility.IsCategoryVisible(*audio_, kNoVehicleFilter));
    EXPECT_EQ(checkReads_, 1);
}

TEST_F(ProductBrowseTest, ACategoryListsVisibleSubcategoriesThenItsListedProducts) {
    // This entry alone makes Crossovers visible, as no product is loaded in it.
    AddEntry(nonUniversal_, 1221, {8});
    AddEntry(nonUniversal_, 16, {9});
    unchecked_ = {9};
    AddProduct(*speakers_, 1, "KA-C65");
    ThvProduct* blank = AddProduct(*speakers_, 2, "IB-X");
    // An empty description is replaced in the row by a standard sentence, checked below on the
    // third row.
    blank->SetDescription("");
    AddProduct(*speakers_, 3, "HI-U", true);            // universal, not shown
    AddProduct(*speakers_, 4, "CW-V", false, kVehicle); // a vehicle's, listed without filter too
    AddCategory(*speakers_, 129, "Tweeters");           // no entry, nothing loaded: hidden

    const TProductRows rows = ProductCategoryRows(*speakers_, kNoVehicleFilter, Visibility(false));
    ASSERT_EQ(rows.SubcategoryCount, 1);
    // One subcategory and three products: KA-C65, IB-X and CW-V, in the order they were added.
    ASSERT_EQ(rows.Rows.size(), 4u);
    EXPECT_EQ(rows.Rows[0].Category, crossovers_);
    EXPECT_EQ(rows.Rows[0].Name, "Crossovers");
    EXPECT_EQ(rows.Rows[0].Type, "Product Category");
    EXPECT_EQ(rows.Rows[0].Description, "Category for distinguishing crossover products");
    EXPECT_EQ(rows.Rows[1].Name, "KA-C65");
    // A product row takes the name of the category being listed as its type.
    EXPECT_EQ(rows.Rows[1].Type, "Speakers");
    EXPECT_EQ(rows.Rows[1].Manufacturer, "Maker 1");
    EXPECT_NE(rows.Rows[1].Created, 0);
    EXPECT_EQ(rows.Rows[2].Description, "No description available at this time");
    EXPECT_EQ(rows.Rows[3].Name, "CW-V");

    // With a filter only the vehicle's products are listed.
    const TProductRows forVehicle = ProductCategoryRows(*speakers_, kVehicle, Visibility(true));
    // HI-U is left out even though universal is on here, because it does not carry the vehicle's
    // id. Crossovers stays, since its map entry does not depend on the filter.
    ASSERT_EQ(forVehicle.Rows.size(), 2u);
    EXPECT_EQ(forVehicle.Rows[0].Category, crossovers_);
    EXPECT_EQ(forVehicle.Rows[1].Name, "CW-V");

    // The name is put in lower case and its last word made singular: an ending "ies" becomes "y",
    // and the plain "s" of "Kits" is dropped.
    EXPECT_EQ(ProductCategoryDescription("Batteries"), "Category for distinguishing battery products");
    EXPECT_EQ(ProductCategoryDescription("Amplifier Wiring Kits"),
              "Category for distinguishing amplifier wiring kit products");
}

TEST_F(ProductBrowseTest, SearchRowsKeepOnlyVisibleProducts) {
    ThvProductSearchResults results;
    // Naming the pair type in the first element fixes it for the other two. Maker 2 falls out
    // because universal is off and maker 3 because it is unchecked, which leaves P1.
    for (auto [maker, universal] : {std::pair{1, false}, {2, true}, {3, false}}) {
        ThvProduct* product = results.Add();
        product->SetManufacturerID(maker);
        product->SetPartNumber("P" + std::to_string(maker));
        product->SetUniversal(universal);
    }
    unchecked_ = {3};
    const TProductRows rows = ProductSearchRows(results, Visibility(false));
    ASSERT_EQ(rows.Rows.size(), 1u);
    EXPECT_EQ(rows.SubcategoryCount, 0);
    EXPECT_EQ(rows.Rows[0].Name, "P1");
    // The results are not tied to one category, so a fixed text takes the place of the category
    // name.
    EXPECT_EQ(rows.Rows[0].Type, "Search Results");
}

// A product must carry the vehicle's id and contain the text in its part number or its
// description, whatever the case.
TEST_F(ProductBrowseTest, TheLocalSearchMatchesTheVehiclesLoadedPartNumbersAndDescriptions) {
    AddProduct(*biamp_, 8, "IS-XO2", false, kVehicle)->SetDescription("Two-way crossover");
    AddProduct(*deadening_, 5, "SW-DM10", false, kVehicle)->SetDescription("Damping mat");
    AddProduct(*deadening_, 5, "SW-XO9", false, kVehicle + 1); // another vehicle
    AddProduct(*deadening_, 5, "SW-CAT", false, -1);           // a catalogue product
    // The maker's name is set to contain "xo" while part number and description do not, so a
    // search over the maker would add BL-1 to the first result.
    ThvProduct* maker = AddProduct(*speakers_, 6, "BL-1", false, kVehicle);
    maker->SetDescription("Seal");
    maker->SetManufacturer("Xo Corp"); // the maker's name is not searched

    // Copies the part numbers out, so the result list itself need not be kept.
    auto parts = [](const ThvCustomProductList& list) {
        std::vector<std::string> found;
        for (int i = 0; i < list.Count(); ++i)
            found.push_back(list.GetItem(i)->PartNumber());
        return found;
    };
    EXPECT_EQ(parts(*SearchLoadedProducts(root_list_, kVehicle, "xo")), std::vector<std::string>{"IS-XO2"});
    // Found through the description "Damping mat", since SW-DM10 does not contain the text.
    EXPECT_EQ(parts(*SearchLoadedProducts(root_list_, kVehicle, "MAT")), std::vector<std::string>{"SW-DM10"});
    // An empty text finds nothing instead of all of the vehicle's products.
    EXPECT_TRUE(parts(*SearchLoadedProducts(root_list_, kVehicle, "")).empty());
    auto copies = SearchLoadedProducts(root_list_, kVehicle, "seal");
    ASSERT_EQ(copies->Count(), 1);
    // The copy keeps the vehicle id of its source.
    EXPECT_EQ(copies->GetItem(0)->VehicleId(), kVehicle);
    EXPECT_NE(copies->GetItem(0), maker); // a copy, owned by the results
}

// Ranks must be read before rows are compared by manufacturer. A lower rank goes first, equal
// ranks are ordered by name, and makers without a rank (-1) follow all ranked ones.
TEST(ProductRowComparer, ByManufacturerRankedFirstThenUnrankedByCaseSensitiveName) {
    TProductRows rows;
    rows.SubcategoryCount = 1;
    auto add = [&rows](const std::string& maker, std::int32_t id, bool category = false) {
        TProductRow row;
        // One shared item of each kind is enough, because the rows here need only a non-null
        // pointer to tell a category from a product. Being static, the items outlive the rows that
        // point to them.
        static ThvProductCategory categoryItem;
        static ThvProduct productItem;
        row.Category = category ? &categoryItem : nullptr;
        row.Product = category ? nullptr : &productItem;
        row.Manufacturer = maker;
        row.ManufacturerId = id;
        rows.Rows.push_back(row);
    };
    add("", 0, true);
    add("iSonic Labs", 8);
    add("Stillwater Acoustics", 5);
    add("Northgate Mobile", 7);
    add("Kestrel Audio", 1);
    add("Brightline Lighting", 6);
    // Makers 5 and 1 share rank 0 to force the comparison by name; 8 and 7 are missing and so are
    // unranked.
    const std::map<std::int32_t, std::int32_t> ranks = {{5, 0}, {1, 0}, {6, 1}};
    int reads = 0;
    TProductRowComparer comparer(&rows, false, CompareManufacturerRanks);
    comparer.ReadRanks([&](std::int32_t id) {
        ++reads;
        const auto found = ranks.find(id);
        return found == ranks.end() ? -1 : found->second;
    });
    // Five product rows with five different makers; the subcategory row causes no read.
    EXPECT_EQ(reads, 5);

    // The subcategory starts last, so its first place in the result must come from the comparer
    // and not from the stable sort.
    std::vector<int> order = {1, 2, 3, 4, 5, 0};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return comparer.Compare(a, b, 0, true) < 0; });
    std::vector<std::string> names;
    for (int i : order)
        names.push_back(rows.Rows[static_cast<std::size_t>(i)].Manufacturer);
    // Kestrel precedes Stillwater by name at rank 0, and Brightline follows with rank 1. Among the
    // unranked, Northgate comes before iSonic because capital letters sort before small ones.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Kestrel Audio", "Stillwater Acoustics", "Brightline Lighting",
                                               "Northgate Mobile", "iSonic Labs"}));

    // Other columns keep the grid's result, except that a subcategory leads.
    EXPECT_EQ(comparer.Compare(1, 2, 1, false), 1);
    // Row 0 is the subcategory, so the grid's -1 for the product is turned into 1.
    EXPECT_EQ(comparer.Compare(1, 0, -1, false), 1);
    EXPECT_EQ(comparer.Compare(0, 3, 1, false), -1);

    // In search mode there are no subcategory rows.
    TProductRowComparer search(&rows, true, CompareManufacturerRanks);
    search.ReadRanks([](std::int32_t) { return -1; });
    // The same rows as above, but search mode keeps the grid's -1 even though the subcategory
    // count is 1.
    EXPECT_EQ(search.Compare(1, 0, -1, false), -1);
}

// Category 3 is entered twice, with makers 30 and 31. The lookup returns the first entry and does
// not merge the two.
TEST(CategoryManufacturerIndex, TheFirstEntryOfACategoryCounts) {
    hvIntegerIntegerArrayArray map;
    for (auto [category, maker] : {std::pair{3, 30}, {4, 40}, {3, 31}}) {
        auto entry = std::make_unique<hvIntegerIntegerArray>();
        entry->Id = category;
        entry->GetItems()->Add(maker);
        map.Add(std::move(entry));
    }
    const TCategoryManufacturerIndex index(&map);
    ASSERT_NE(index.Find(3), nullptr);
    EXPECT_EQ(index.Find(3)->GetItems(0), 30);
    EXPECT_EQ(index.Find(5), nullptr);
    // A null map acts like an empty one: the lookup finds nothing.
    EXPECT_EQ(TCategoryManufacturerIndex(nullptr).Find(3), nullptr);
}

// Repeats are dropped without sorting, so 5, 3, 5, 8, 3 gives 5, 3, 8.
TEST(DistinctManufacturerIds, FirstSeenOrder) {
    ThvProductSearchResults list;
    for (std::int32_t id : {5, 3, 5, 8, 3})
        list.Add()->SetManufacturerID(id);
    EXPECT_EQ(DistinctManufacturerIds(list), (std::vector<std::int32_t>{5, 3, 8}));
}

} // namespace
} // namespace torvane
