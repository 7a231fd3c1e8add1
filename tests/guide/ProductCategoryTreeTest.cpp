// The product category navigator in the main window over a small catalogue
// of its own: which categories the manufacturer check marks and the
// universal-products setting show, the selection and the products page
// after the options change, and the first full load of a category that
// already holds the selected vehicle's products.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/ContentStructures.h"
#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "content/core/CatalogueManufacturers.h"
#include "content/fProductCategories.h"
#include "content/fProducts.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uManufacturerRanks.h"
#include "platform/SysUtils.h"
#include "tests/app/support/AppWindowFixture.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace product_category_tree {

// The manufacturers of the catalogue: one the user keeps, one the tests
// uncheck, one that sells only products that fit every vehicle.
constexpr std::int32_t kKept = 1;
constexpr std::int32_t kDropped = 2;
constexpr std::int32_t kUniversalMaker = 3;
constexpr std::int32_t kVehicle = 4711;

// Ids far above the demo catalogue's, so that no map row of its own names them.
constexpr std::int32_t kAudio = 990100, kSpeakers = 990110, kAmplifiers = 990120, kCrossovers = 990130;
constexpr std::int32_t kLighting = 990200, kLed = 990210, kRemoteStart = 990300;

// The product service: the products of each category by id, a failure on
// request, and the calls counted per category.
class CatalogueLoader : public IhvProductLoader {
public:
    std::unique_ptr<hvProduct4Array> GetProducts2(ThvSessionManager*, std::int32_t categoryId) override {
        ++calls[categoryId];
        if (failing.count(categoryId))
            throw Exception("connection lost");
        auto answer = std::make_unique<hvProduct4Array>();
        for (std::int32_t id : products[categoryId]) {
            auto product = std::make_unique<hvProduct4>();
            product->ProductID = id;
            product->CategoryID = categoryId;
            product->ManufacturerID = kKept;
            product->PartNumber = "PN-" + std::to_string(id);
            answer->Add(std::move(product));
        }
        return answer;
    }
    std::unique_ptr<hvProduct4Array> SearchAllProducts(ThvSessionManager*, const hvStringArray&) override {
        return std::make_unique<hvProduct4Array>();
    }
    bool GetAllProductManufacturers(ThvSessionManager*, std::unique_ptr<hvProductManufacturerArray>&) override {
        return false;
    }
    std::unique_ptr<hvProductManufacturer2Array> GetVisibleProductManufacturers(ThvSessionManager*) override {
        return std::make_unique<hvProductManufacturer2Array>();
    }
    std::unique_ptr<hvProductManufacturerArray> PopulateManufacturers(ThvSessionManager*,
                                                                      const hvProductManufacturerArray&) override {
        return std::make_unique<hvProductManufacturerArray>();
    }

    std::map<std::int32_t, std::vector<std::int32_t>> products;
    std::set<std::int32_t> failing;
    std::map<std::int32_t, int> calls;
};

// Audio (no row of its own) > Speakers, Amplifiers, Crossovers;
// Lighting > LED; Remote Start. The rows of the two maps:
//
//   category      vehicle-matched products      all products
//   Speakers      dropped, kept                 dropped, kept
//   Amplifiers    dropped                       dropped, universal maker
//   Crossovers    dropped (a later row: kept)   dropped
//   Lighting      dropped                       dropped
//   LED           kept                          kept
//   Remote Start  (none)                        universal maker
class ProductCategoryTreeTest : public AppWindowFixture {
protected:
    ProductCategoryTreeTest() : AppWindowFixture("torvane-product-category-tree-server-") {}

    // Starts the window (the products group not activated, so the products
    // page is closed), puts the catalogue below the root "Products" and
    // builds the tree with only the dropped manufacturer unchecked.
    void StartWithCatalogue() {
        ASSERT_TRUE(StartMainWindow());
        frame_ = qobject_cast<TProductCategoriesFrame*>(form_->GroupFrame("ProductsGroup"));
        ASSERT_NE(frame_, nullptr);
        AppContentStructures()->LoadStructure();
        ThvProductCategory* root = AppContentStructures()->GetProductCategories()->GetItem(0);
        ThvProductCategory* audio = AddCategory(root->Categories(), kAudio, "Audio");
        AddCategory(audio->Categories(), kSpeakers, "Speakers");
        AddCategory(audio->Categories(), kAmplifiers, "Amplifiers");
        AddCategory(audio->Categories(), kCrossovers, "Crossovers");
        ThvProductCategory* lighting = AddCategory(root->Categories(), kLighting, "Lighting");
        AddCategory(lighting->Categories(), kLed, "LED");
        AddCategory(root->Categories(), kRemoteStart, "Remote Start");

        // Only the catalogue's rows: the demo categories have none and stay hidden.
        hvIntegerIntegerArrayArray& matched = *CatalogueManufacturers().GetProductCategoryNonUniversalManufacturers();
        hvIntegerIntegerArrayArray& all = *CatalogueManufacturers().GetProductCategoryManufacturers();
        matched.Clear();
        all.Clear();
        AddRow(matched, kSpeakers, {kDropped, kKept});
        AddRow(matched, kAmplifiers, {kDropped});
        AddRow(matched, kCrossovers, {kDropped});
        AddRow(matched, kLighting, {kDropped});
        AddRow(matched, kLed, {kKept});
        AddRow(matched, kCrossovers, {kKept}); // only the first row of a category counts
        AddRow(all, kSpeakers, {kDropped, kKept});
        AddRow(all, kAmplifiers, {kDropped, kUniversalMaker});
        AddRow(all, kCrossovers, {kDropped});
        AddRow(all, kLighting, {kDropped});
        AddRow(all, kLed, {kKept});
        AddRow(all, kRemoteStart, {kUniversalMaker});

        SetOptions({kDropped}, false);
        frame_->RebuildTree();
    }

    ThvProductCategory* AddCategory(ThvProductCategoryList& list, std::int32_t id, const std::string& name) {
        ThvProductCategory* category = list.Add();
        category->SetCategoryId(id);
        category->SetCategory(name);
        category->SetProductLoader(&loader_);
        categories_[id] = category;
        return category;
    }

    static void AddRow(hvIntegerIntegerArrayArray& map, std::int32_t category, std::vector<std::int32_t> makers) {
        auto row = std::make_unique<hvIntegerIntegerArray>();
        row->Id = category;
        for (std::int32_t maker : makers)
            row->GetItems()->Add(maker);
        map.Add(std::move(row));
    }

    // What the options page stores: the check mark of each manufacturer and
    // "UniversalProducts".
    static void SetOptions(const std::set<std::int32_t>& unchecked, bool universal) {
        for (std::int32_t maker : {kKept, kDropped, kUniversalMaker})
            ApplicationData->GetRankSettings()->WriteBool(RankCheckValueName(maker), !unchecked.count(maker));
        ApplicationData->GetSettings()->WriteBool("UniversalProducts", universal);
    }

    // The tree as "Parent[Child,Child],Root".
    std::string Outline(QTreeWidgetItem* parent = nullptr) const {
        QTreeWidget* tree = frame_->CategoryTree();
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        std::string outline;
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* node = parent ? parent->child(i) : tree->topLevelItem(i);
            outline += (i ? "," : "") + S(node->text(0));
            if (node->childCount() > 0)
                outline += "[" + Outline(node) + "]";
        }
        return outline;
    }

    // The first node of the category; null when it is not shown.
    QTreeWidgetItem* NodeOf(std::int32_t categoryId) const {
        ThvCategoryFavorite favorite;
        favorite.Code = "P;" + std::to_string(categoryId);
        return frame_->FindFavoriteNode(&favorite);
    }

    // The selected node's text; empty when none is selected.
    std::string Selected() const {
        QTreeWidgetItem* node = frame_->CategoryTree()->currentItem();
        return node && node->isSelected() ? S(node->text(0)) : std::string();
    }
    void Select(QTreeWidgetItem* node) const {
        frame_->CategoryTree()->setCurrentItem(node);
        node->setSelected(true);
    }

    TProductsPage* ProductsPage() const {
        return qobject_cast<TProductsPage*>(form_->FindPage(PageClassOf<TProductsPage>()));
    }
    std::string ShownCategory() const {
        TProductsPage* page = ProductsPage();
        return page && page->ShownCategory() ? page->ShownCategory()->Category() : std::string();
    }

    ThvProductCategory& Category(std::int32_t id) { return *categories_.at(id); }

    CatalogueLoader loader_;
    TProductCategoriesFrame* frame_ = nullptr;
    std::map<std::int32_t, ThvProductCategory*> categories_;
};

TEST_F(ProductCategoryTreeTest, CheckMarksAndUniversalProductsDecideWhichCategoriesShow) {
    ASSERT_NO_FATAL_FAILURE(StartWithCatalogue());
    struct Case {
        std::set<std::int32_t> unchecked;
        bool universal;
        std::string outline;
    };
    const std::vector<Case> cases = {
        // Speakers through its second maker; Crossovers' later row does not
        // count; Lighting's own row has no checked maker but LED has.
        {{kDropped}, false, "Audio[Speakers],Lighting[LED]"},
        // The universal-only categories come with the option.
        {{kDropped}, true, "Audio[Speakers,Amplifiers],Lighting[LED],Remote Start"},
        {{kDropped, kUniversalMaker}, true, "Audio[Speakers],Lighting[LED]"},
        {{kKept, kDropped}, true, "Audio[Amplifiers],Remote Start"},
        {{kKept, kDropped}, false, ""},
        {{kKept, kDropped, kUniversalMaker}, true, ""},
        {{}, false, "Audio[Speakers,Amplifiers,Crossovers],Lighting[LED]"},
    };
    for (const Case& c : cases) {
        SetOptions(c.unchecked, c.universal);
        frame_->ApplySettings();
        EXPECT_EQ(Outline(), c.outline) << "unchecked " << c.unchecked.size() << ", universal " << c.universal;
        // A rebuilt tree that has a node selects its first one.
        EXPECT_EQ(Selected(), c.outline.empty() ? "" : "Audio");
    }
}

TEST_F(ProductCategoryTreeTest, ApplySettingsSelectsTheSameCategoryAgainAndAnOpenProductsPageFollows) {
    ASSERT_NO_FATAL_FAILURE(StartWithCatalogue());
    ASSERT_EQ(ProductsPage(), nullptr);
    SetOptions({kDropped}, true);
    frame_->ApplySettings();
    Select(NodeOf(kAmplifiers));

    // Amplifiers is still shown, no longer first: selected again; the closed
    // products page stays closed.
    SetOptions({kKept, kDropped}, true);
    frame_->ApplySettings();
    EXPECT_EQ(Outline(), "Audio[Amplifiers],Remote Start");
    EXPECT_EQ(Selected(), "Amplifiers");
    EXPECT_EQ(ProductsPage(), nullptr);

    frame_->OpenNode(NodeOf(kAmplifiers));
    ASSERT_NE(ProductsPage(), nullptr);
    EXPECT_EQ(ShownCategory(), "Amplifiers");

    // Amplifiers goes: the first node stays selected and the open page shows it.
    SetOptions({kDropped}, false);
    frame_->ApplySettings();
    EXPECT_EQ(Outline(), "Audio[Speakers],Lighting[LED]");
    EXPECT_EQ(Selected(), "Audio");
    EXPECT_EQ(ShownCategory(), "Audio");

    // A category still shown, selected without opening it: the page follows.
    Select(NodeOf(kLed));
    SetOptions({}, false);
    frame_->ApplySettings();
    EXPECT_EQ(Selected(), "LED");
    EXPECT_EQ(ShownCategory(), "LED");
}

TEST_F(ProductCategoryTreeTest, TheFirstFullLoadKeepsTheVehicleMarksAndIsNotRepeated) {
    ASSERT_NO_FATAL_FAILURE(StartWithCatalogue());
    // The selected vehicle's products, merged and marked beforehand.
    for (auto [category, product] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{kSpeakers, 501}, {kSpeakers, 502}, {kLed, 601}}) {
        ThvProduct* merged = Category(category).Products().Add();
        merged->SetProductID(product);
        merged->SetVehicleId(kVehicle);
    }
    loader_.products[kSpeakers] = {503, 501, 504};
    loader_.products[kLed] = {601, 602};
    const auto marks = [this](std::int32_t category) {
        std::map<std::int32_t, std::int32_t> byProduct;
        const ThvProductList& products = Category(category).Products();
        for (int i = 0; i < products.Count(); ++i)
            byProduct[products.GetItem(i)->ProductID()] = products.GetItem(i)->VehicleId();
        return byProduct;
    };

    frame_->OpenNode(NodeOf(kSpeakers));
    EXPECT_TRUE(Category(kSpeakers).Products().Loaded());
    EXPECT_EQ(marks(kSpeakers), (std::map<std::int32_t, std::int32_t>{{501, kVehicle}, {503, -1}, {504, -1}}));
    EXPECT_EQ(ShownCategory(), "Speakers");
    frame_->OpenNode(NodeOf(kSpeakers));
    EXPECT_EQ(loader_.calls[kSpeakers], 1);
    EXPECT_EQ(marks(kSpeakers).at(501), kVehicle);

    // A failed load leaves the category unloaded with the vehicle's product;
    // the next opening asks again.
    loader_.failing.insert(kLed);
    EXPECT_ANY_THROW(frame_->OpenNode(NodeOf(kLed)));
    EXPECT_FALSE(Category(kLed).Products().Loaded());
    EXPECT_EQ(marks(kLed), (std::map<std::int32_t, std::int32_t>{{601, kVehicle}}));
    loader_.failing.clear();
    frame_->OpenNode(NodeOf(kLed));
    EXPECT_EQ(loader_.calls[kLed], 2);
    EXPECT_EQ(marks(kLed), (std::map<std::int32_t, std::int32_t>{{601, kVehicle}, {602, -1}}));
}

} // namespace product_category_tree
} // namespace torvane::test
