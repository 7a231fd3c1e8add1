// The product structure and manufacturer list: the category tree from the
// vehicle service's array, products from their records, look-ups by id, the
// merge of a vehicle's products, the loads through the product loader, and
// the structure cache.
#include <gtest/gtest.h>

#include <filesystem>

#include <pugixml.hpp>

#include "guide/core/hvProductStructure.h"
#include "platform/SysUtils.h"
#include "tests/guide/core/StructureTestSupport.h"
#include "tests/support/TestHome.h"

namespace torvane {
namespace {

using test::FakeSession;

// HasNonUniversalProducts is the opposite of HasProducts, so a load that mixed up the two flags
// would fail. Dates are day counts with the time of day as the fraction: .25 is a quarter of 24
// hours, hence 06:00. HasCategories is left to the caller.
std::unique_ptr<hvProductCategory4> MakeProductCategory(int id, int parent, const std::string& caption,
                                                        bool hasProducts) {
    auto c = std::make_unique<hvProductCategory4>();
    c->CategoryId = id;
    c->ParentCategoryId = parent;
    c->Category = caption;
    c->FlattenedName = "Audio > " + caption;
    c->HasProducts = hasProducts;
    c->HasNonUniversalProducts = !hasProducts;
    c->CreateDate = 39448.25;           // 2008-01-01 06:00
    c->UpdateDate = 40000.123456789012; // with a fraction the cache must keep
    return c;
}

// The record type is a parameter because the generations share these field names; hvProduct4 is
// used unless another is named. Most values follow from the ids: 10, 2, 7 gives PN-10, Maker 7 and
// Universal true. The attribute groups are added in the order 3, 5, and tests address them by
// position.
template <class TRecord = hvProduct4> std::unique_ptr<TRecord> MakeProduct(int id, int category, int manufacturer) {
    auto p = std::make_unique<TRecord>();
    p->ProductID = id;
    p->CategoryID = category;
    p->ManufacturerID = manufacturer;
    p->Manufacturer = "Maker " + std::to_string(manufacturer);
    p->PartNumber = "PN-" + std::to_string(id);
    p->Description = "a product";
    p->CreateDate = "1/1/2009";
    p->Updatedate = "2/2/2010";
    p->Link = "http://example.invalid/" + std::to_string(id);
    p->Image = "img.jpg";
    p->Instructions = "inst.pdf";
    p->Universal = id % 2 == 0;
    p->ApplicationNotes = "notes";
    p->GetAttributeGroups()->Add(3);
    p->GetAttributeGroups()->Add(5);
    return p;
}

// The name is built from the id in the same way as in MakeProduct, so a manufacturer and the
// products that refer to it agree.
std::unique_ptr<hvProductManufacturer> MakeManufacturer(int id) {
    auto m = std::make_unique<hvProductManufacturer>();
    m->ManufacturerID = id;
    m->Manufacturer = "Maker " + std::to_string(id);
    m->Website = "maker.invalid";
    m->City = "Springfield";
    m->Email = "info@maker.invalid";
    return m;
}

// Speakers (1, no products) > Coaxial (2, products), Component (3, none);
// Remote starts (4, products; HasCategories false with a sub-category sent).
std::unique_ptr<hvProductCategory4Array> SampleProductCategories() {
    auto speakers = MakeProductCategory(1, 0, "Speakers", false);
    // Speakers needs the flag for its two sub-categories to be read. Remote starts below does not
    // get it, so its sub-category 40 has to stay out of the tree although the array holds it.
    speakers->HasCategories = true;
    speakers->GetCategories()->Add(MakeProductCategory(2, 1, "Coaxial", true));
    speakers->GetCategories()->Add(MakeProductCategory(3, 1, "Component", false));
    auto remote = MakeProductCategory(4, 0, "Remote starts", true);
    remote->GetCategories()->Add(MakeProductCategory(40, 4, "Never loaded", true));
    auto array = std::make_unique<hvProductCategory4Array>();
    array->Add(std::move(speakers));
    array->Add(std::move(remote));
    return array;
}

class FakeProductLoader : public IhvProductLoader {
public:
    std::unique_ptr<hvProduct4Array> GetProducts2(ThvSessionManager* session, std::int32_t categoryId) override {
        ++calls;
        lastSession = session;
        lastCategory = categoryId;
        if (fail)
            throw Exception("connection lost");
        return std::move(products);
    }
    std::unique_ptr<hvProduct4Array> SearchAllProducts(ThvSessionManager* session,
                                                       const hvStringArray& terms) override {
        ++calls;
        lastSession = session;
        lastTerms.clear();
        for (int i = 0; i < terms.Count(); ++i)
            lastTerms.push_back(terms.GetItems(i));
        return std::move(products);
    }
    // The list and the result are separate: the list is handed over even when allResult is false.
    // That lets a test check that the caller goes by the result and not by the presence of a list.
    bool GetAllProductManufacturers(ThvSessionManager* session,
                                    std::unique_ptr<hvProductManufacturerArray>& list) override {
        ++calls;
        lastSession = session;
        if (fail)
            throw Exception("connection lost");
        list = std::move(all);
        return allResult;
    }
    std::unique_ptr<hvProductManufacturer2Array> GetVisibleProductManufacturers(ThvSessionManager* session) override {
        ++calls;
        lastSession = session;
        if (fail)
            throw Exception("connection lost");
        return std::move(visible);
    }
    // The reply is made from the request, one manufacturer for each id and in the same order, so
    // no reply member has to be filled. The failure is raised after the ids are noted, and a test
    // can therefore read what was asked for in a call that failed.
    std::unique_ptr<hvProductManufacturerArray>
    PopulateManufacturers(ThvSessionManager* session, const hvProductManufacturerArray& request) override {
        ++calls;
        lastSession = session;
        requested.clear();
        auto answer = std::make_unique<hvProductManufacturerArray>();
        for (int i = 0; i < request.Count(); ++i) {
            EXPECT_TRUE(request.GetItems(i)->Manufacturer.empty()); // only the id is sent
            requested.push_back(request.GetItems(i)->ManufacturerID);
            answer->Add(MakeManufacturer(request.GetItems(i)->ManufacturerID));
        }
        if (fail)
            throw Exception("connection lost");
        return answer;
    }

    std::unique_ptr<hvProduct4Array> products;
    std::unique_ptr<hvProductManufacturerArray> all;
    bool allResult = true;
    std::unique_ptr<hvProductManufacturer2Array> visible;
    bool fail = false;
    int calls = 0;
    ThvSessionManager* lastSession = nullptr;
    int lastCategory = -1;
    std::vector<std::string> lastTerms;
    std::vector<int> requested;
};

class ProductStructureTest : public ::testing::Test {
protected:
    void SetUp() override {
        top.SetSessionManager(FakeSession());
        top.SetProductLoader(&loader);
        root = top.Add();
        root->SetCategory("Products");
        root->Categories().LoadFromArray(*SampleProductCategories());
        // The manufacturer list is not part of the category tree, so it gets the session and
        // loader separately. Both structures share one fake, and its call count covers the two
        // together.
        manufacturers.SetSessionManager(FakeSession());
        manufacturers.SetProductLoader(&loader);
    }

    // The vehicle merge as the data module runs it, with the structure's calls.
    void MergeVehicleProducts(const hvProduct6Array& products, int vehicleId) {
        // Collects each manufacturer id once, in order of first appearance. Manufacturers 7, 8, 9,
        // 8, 7 give 7, 8, 9.
        hvIntegerArray ids;
        for (int i = 0; i < products.Count(); ++i) {
            const hvProduct6* record = products.GetItems(i);
            // The manufacturer is noted before the category is looked up, so a product that is
            // skipped for want of a category still contributes its manufacturer.
            bool seen = false;
            for (int j = 0; j < ids.Count(); ++j)
                seen = seen || ids.GetItems(j) == record->ManufacturerID;
            if (!seen)
                ids.Add(record->ManufacturerID);
            ThvProductCategory* category = top.FindById(record->CategoryID);
            if (!category)
                continue;
            ThvProductList& list = category->Products();
            // A product already listed keeps its contents and gets the new vehicle id; a new one
            // is filled first. Without this look-up, a product sent twice would appear twice.
            const int index = list.IndexOfProductId(record->ProductID);
            ThvProduct* product = index >= 0 ? list.GetItem(index) : list.Add();
            if (index < 0)
                product->LoadFromStruct(*record);
            product->SetVehicleId(vehicleId);
            category->SetHasVehicleProducts(1);
        }
        // The completion runs once after the loop, so a merge causes at most one request for
        // manufacturers, however many products it has.
        if (ids.Count() > 0)
            manufacturers.AddMissing(ids);
    }

    // The loader is declared before the lists that point to it and is therefore destroyed after
    // them.
    FakeProductLoader loader;
    ThvProductCategoryList top;
    ThvProductCategory* root = nullptr;
    ThvManufacturerList manufacturers;
};

TEST_F(ProductStructureTest, LoadFromArrayBuildsTheCategoryTree) {
    ThvProductCategoryList& level = root->Categories();
    ASSERT_EQ(level.GetCount(), 2);
    ThvProductCategory* speakers = level.GetItem(0);
    EXPECT_EQ(speakers->Category(), "Speakers");
    EXPECT_EQ(speakers->FlattenedName(), "Audio > Speakers");
    EXPECT_FALSE(speakers->HasProducts());
    EXPECT_TRUE(speakers->HasNonUniversalProducts());
    EXPECT_DOUBLE_EQ(speakers->CreateDate(), 39448.25);
    EXPECT_EQ(speakers->OwnerList(), &level);
    EXPECT_EQ(speakers->SessionManager(), FakeSession());
    EXPECT_EQ(speakers->ProductLoader(), &loader);
    EXPECT_EQ(speakers->Categories().OwnerCategory(), speakers);
    ThvProductCategory* coaxial = speakers->Categories().GetItem(0);
    EXPECT_EQ(coaxial->ParentCategoryId(), 1); // from the record
    EXPECT_EQ(coaxial->Products().Category(), coaxial);
    EXPECT_EQ(coaxial->Products().SessionManager(), FakeSession());
    EXPECT_EQ(level.GetItem(1)->Categories().GetCount(), 0); // HasCategories false
    EXPECT_EQ(top.FindById(3), speakers->Categories().GetItem(1));
    EXPECT_EQ(top.FindById(40), nullptr);
    // The root was given a name but no id. It answers to 0, the value a new category starts with,
    // and is found on the top level before any branch is searched.
    EXPECT_EQ(top.FindById(0), root);

    // Deleting Speakers takes Coaxial with it, so the pointers speakers and coaxial are not used
    // from here on. Remote starts moves up to index 0, and index 1 then raises.
    level.Delete(0);
    EXPECT_EQ(top.FindById(2), nullptr);
    EXPECT_EQ(top.FindById(4), level.GetItem(0));
    EXPECT_THROW(level.GetItem(1), Exception);
}

TEST_F(ProductStructureTest, ProductsAreFilledFromAnyGenerationAndCopiedDeep) {
    // The later record type is used here and hvProduct4 further down, so both go through the same
    // LoadFromStruct into one product type.
    auto record = MakeProduct<hvProduct6>(10, 2, 7);
    ThvProductList& list = top.FindById(2)->Products();
    ThvProduct* product = list.Add();
    EXPECT_EQ(product->VehicleId(), -1);
    // Set before the fill to show that loading a record leaves the vehicle id alone.
    product->SetVehicleId(3);
    product->LoadFromStruct(*record);
    EXPECT_EQ(product->ProductID(), 10);
    EXPECT_EQ(product->CategoryID(), 2);
    EXPECT_EQ(product->ManufacturerID(), 7);
    EXPECT_EQ(product->Manufacturer(), "Maker 7");
    EXPECT_EQ(product->PartNumber(), "PN-10");
    EXPECT_EQ(product->Description(), "a product");
    EXPECT_EQ(product->CreateDate(), "1/1/2009");
    EXPECT_EQ(product->Updatedate(), "2/2/2010");
    EXPECT_EQ(product->Link(), "http://example.invalid/10");
    // Product texts keep the spelling of the record, whereas document names and file names are
    // turned into capitals.
    EXPECT_EQ(product->Image(), "img.jpg");
    EXPECT_EQ(product->Instructions(), "inst.pdf");
    EXPECT_EQ(product->ApplicationNotes(), "notes");
    EXPECT_TRUE(product->Universal());
    EXPECT_EQ(product->VehicleId(), 3); // the fill leaves it
    ASSERT_EQ(product->AttributeGroups().Count(), 2);
    record->GetAttributeGroups()->SetItems(0, 99); // a deep copy
    EXPECT_EQ(product->AttributeGroups().GetItems(0), 3);

    ThvProduct copy;
    copy.Assign(*product);
    EXPECT_EQ(copy.ProductID(), 10);
    EXPECT_EQ(copy.ApplicationNotes(), "notes");
    EXPECT_EQ(copy.VehicleId(), 3);
    ASSERT_EQ(copy.AttributeGroups().Count(), 2);
    // Changing the source after Assign must not reach the copy: position 1 becomes 42 in the
    // source and stays 5 in the copy. A shared array would show 42 in both.
    product->AttributeGroups().SetItems(1, 42);
    EXPECT_EQ(copy.AttributeGroups().GetItems(1), 5);

    // A record without attribute groups empties them.
    auto bare = std::make_unique<hvProduct4>();
    bare->ProductID = 11;
    product->LoadFromStruct(*bare);
    EXPECT_EQ(product->AttributeGroups().Count(), 0);
    // The refill changed the id of a product already in the list from 10 to 11. The look-up has to
    // follow, or a later merge would add the same product again.
    EXPECT_EQ(list.IndexOfProductId(11), 0);
    EXPECT_EQ(list.IndexOfProductId(10), -1);
}

TEST_F(ProductStructureTest, MergingAVehiclesProductsMarksThemAndCompletesTheManufacturers) {
    // Manufacturer 7 is held from the start, so the merge has one id that it must not request.
    manufacturers.Add()->ManufacturerID = 7;
    hvProduct6Array products;
    products.Add(MakeProduct<hvProduct6>(100, 2, 7));
    products.Add(MakeProduct<hvProduct6>(101, 2, 8));
    products.Add(MakeProduct<hvProduct6>(102, 99, 9)); // no such category: skipped
    products.Add(MakeProduct<hvProduct6>(103, 4, 8));
    products.Add(MakeProduct<hvProduct6>(100, 2, 7)); // listed twice: one product
    MergeVehicleProducts(products, 42);

    ThvProductCategory* coaxial = top.FindById(2);
    ASSERT_EQ(coaxial->Products().Count(), 2);
    EXPECT_EQ(coaxial->Products().GetItem(0)->VehicleId(), 42);
    EXPECT_EQ(coaxial->HasVehicleProducts(), 1);
    EXPECT_EQ(top.FindById(3)->HasVehicleProducts(), 0);
    // Speakers has no products of its own. HasLoadedProducts is true because it also looks below,
    // where Coaxial received two, while Component has none at either level.
    EXPECT_TRUE(top.FindById(1)->HasLoadedProducts());
    EXPECT_FALSE(top.FindById(3)->HasLoadedProducts());
    // Only the manufacturers of the answer not held yet were fetched, in order
    // of first appearance (9 belongs to the skipped product).
    EXPECT_EQ(loader.requested, (std::vector<int>{8, 9}));
    ASSERT_EQ(manufacturers.Count(), 3);
    EXPECT_EQ(manufacturers.GetItem(1)->ManufacturerID, 8);
    EXPECT_EQ(manufacturers.GetItem(1)->City, "Springfield");
    EXPECT_EQ(manufacturers.IndexOfId(9), 2);
    EXPECT_EQ(manufacturers.IndexOfId(10), -1);
    EXPECT_EQ(loader.lastSession, FakeSession());

    // Every manufacturer present, or none asked for: no remote call.
    const int calls = loader.calls;
    // After the first merge 7, 8 and 9 are all held, so AddMissing has nothing to request. The
    // products are found again by id and get vehicle 43 in place of 42.
    MergeVehicleProducts(products, 43);
    hvIntegerArray none;
    manufacturers.AddMissing(none);
    EXPECT_EQ(loader.calls, calls);
    EXPECT_EQ(coaxial->Products().Count(), 2);
    EXPECT_EQ(coaxial->Products().GetItem(1)->VehicleId(), 43);
}

TEST_F(ProductStructureTest, LoadProductsReplacesMergedProductsWithFreshOnes) {
    ThvProductList& list = top.FindById(2)->Products();
    // The product carries a vehicle mark and is sent again by the service. Unlike the document
    // list, the product list does not carry marks over a load, so product 100 comes back with -1
    // and a caller that needs the mark has to merge the vehicle's products again.
    list.Add()->LoadFromStruct(*MakeProduct(100, 2, 7));
    list.GetItem(0)->SetVehicleId(42);
    loader.products = std::make_unique<hvProduct4Array>();
    loader.products->Add(MakeProduct(100, 2, 7));
    loader.products->Add(MakeProduct(104, 2, 7));
    list.LoadProducts();
    EXPECT_EQ(loader.lastCategory, 2);
    EXPECT_EQ(loader.lastSession, FakeSession());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->VehicleId(), -1);
    EXPECT_EQ(list.IndexOfProductId(104), 1);
    EXPECT_EQ(list.Loaded(), 0); // the caller sets it

    // A failed load keeps what the list held, marks included.
    list.GetItem(1)->SetVehicleId(42);
    loader.fail = true;
    // The wait count must be the same after the failure, so LoadProducts has to end its wait even
    // when the loader raises. The old products must remain in place until the answer has arrived.
    const int waits = WaitCount();
    EXPECT_THROW(list.LoadProducts(), Exception);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1)->VehicleId(), 42);
    EXPECT_EQ(list.IndexOfProductId(104), 1);
    EXPECT_EQ(WaitCount(), waits);
}

TEST_F(ProductStructureTest, SearchSendsTheWholeTextAsOneTerm) {
    loader.products = std::make_unique<hvProduct4Array>();
    loader.products->Add(MakeProduct(5, 2, 7));
    // The text goes out as one term, spaces included; splitting it would give three. The products
    // found are new objects without a vehicle mark.
    std::unique_ptr<ThvProductSearchResults> results = top.Search("two way remote");
    EXPECT_EQ(loader.lastTerms, (std::vector<std::string>{"two way remote"}));
    ASSERT_EQ(results->Count(), 1);
    EXPECT_EQ(results->GetItem(0)->VehicleId(), -1);
    EXPECT_EQ(results->SessionManager(), FakeSession());

    // Without a session and a loader there is nothing to ask, and Search raises instead of
    // returning no results.
    ThvProductSearchResults unconnected;
    EXPECT_THROW(unconnected.Search("radio"), Exception);
}

TEST_F(ProductStructureTest, ManufacturerLoads) {
    // An entry is present beforehand so that a load which kept the old content on a false answer
    // would be noticed: the expected count is 0, not 1.
    manufacturers.Add()->ManufacturerID = 1;
    loader.all = std::make_unique<hvProductManufacturerArray>();
    loader.all->Add(MakeManufacturer(2));
    loader.all->Add(MakeManufacturer(3));
    loader.allResult = false; // a false answer leaves the list empty
    manufacturers.LoadAll();
    EXPECT_EQ(manufacturers.Count(), 0);

    // The reply has to be built again, because the fake moved the first array out even though it
    // answered false.
    loader.all = std::make_unique<hvProductManufacturerArray>();
    loader.all->Add(MakeManufacturer(2));
    loader.all->Add(MakeManufacturer(3));
    loader.allResult = true;
    manufacturers.LoadAll();
    ASSERT_EQ(manufacturers.Count(), 2);
    EXPECT_EQ(manufacturers.GetItem(1)->Manufacturer, "Maker 3");
    EXPECT_EQ(manufacturers.GetItem(1)->Email, "info@maker.invalid");

    loader.visible = std::make_unique<hvProductManufacturer2Array>();
    // The visible manufacturers arrive in a different record type. LoadVisible converts them to
    // the entries the list holds and replaces the two from the full load.
    auto visible = std::make_unique<hvProductManufacturer2>();
    visible->ManufacturerID = 6;
    visible->Website = "six.invalid";
    visible->Quorvex = true;
    loader.visible->Add(std::move(visible));
    manufacturers.LoadVisible();
    ASSERT_EQ(manufacturers.Count(), 1);
    EXPECT_EQ(manufacturers.GetItem(0)->Website, "six.invalid");
    // The loads leave the flag at 0; setting it is up to the caller, as with the product and
    // document lists.
    EXPECT_EQ(manufacturers.Loaded(), 0);
    manufacturers.SetLoaded(1);
    EXPECT_EQ(manufacturers.Loaded(), 1);

    // A failed completion leaves the list as it was.
    loader.fail = true;
    hvIntegerArray ids;
    // Id 6 is held and 12 is not, so the request consists of 12 alone. The loader raises after
    // noting it, and the list must still have its one entry.
    ids.Add(6);
    ids.Add(12);
    EXPECT_THROW(manufacturers.AddMissing(ids), Exception);
    EXPECT_EQ(loader.requested, std::vector<int>{12});
    EXPECT_EQ(manufacturers.Count(), 1);
    // So do failed full loads: the manufacturers held stay.
    EXPECT_THROW(manufacturers.LoadAll(), Exception);
    EXPECT_THROW(manufacturers.LoadVisible(), Exception);
    ASSERT_EQ(manufacturers.Count(), 1);
    EXPECT_EQ(manufacturers.GetItem(0)->ManufacturerID, 6);
}

TEST_F(ProductStructureTest, CacheRoundTripKeepsTheCategoriesOnly) {
    top.FindById(2)->Products().Add()->LoadFromStruct(*MakeProduct(1, 2, 7));
    const std::string folder = test::MakeTempFolder();
    const std::string file = folder + "ProductStructure2.xml";
    ASSERT_TRUE(SaveXObjectToFile(top, "ProductStructure2", file));

    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(file.c_str()));
    // The path goes from the cache's root element through the top list and the root category to
    // the list named Categories, whose first child is Speakers.
    pugi::xml_node speakers = xml.child("ProductStructure2")
                                  .child("hvProductCategoryList")
                                  .child("hvProductCategory")
                                  .find_child_by_attribute("hvProductCategoryList", "Name", "Categories")
                                  .first_child();
    std::vector<std::string> names;
    for (pugi::xml_attribute a : speakers.attributes())
        names.push_back(a.name());
    // The comparison covers names and order, so a new stored field has to be added here in its
    // alphabetical place. The vehicle mark is not among them.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Category", "CategoryId", "CreateDate", "FlattenedName",
                                        "HasNonUniversalProducts", "HasProducts", "ParentCategoryId", "UpdateDate"}));
    EXPECT_EQ(test::ReadFile(file).find("PN-1"), std::string::npos);

    ThvProductCategoryList restored;
    restored.Add()->SetCategory("Products");
    ASSERT_TRUE(LoadXObjectFromFile(restored, "ProductStructure2", file));
    for (int id : {1, 2, 3, 4}) {
        ThvProductCategory* a = top.FindById(id);
        ThvProductCategory* b = restored.FindById(id);
        ASSERT_TRUE(b) << id;
        EXPECT_EQ(b->Category(), a->Category());
        EXPECT_EQ(b->FlattenedName(), a->FlattenedName());
        EXPECT_EQ(b->ParentCategoryId(), a->ParentCategoryId());
        EXPECT_EQ(b->HasProducts(), a->HasProducts());
        EXPECT_EQ(b->HasNonUniversalProducts(), a->HasNonUniversalProducts());
        // The dates pass through text, so they are compared with a tolerance: 1e-9 of a day is
        // less than a tenth of a millisecond. Writing six significant digits would turn 40000.1234
        // into 40000.1, about 34 minutes off, and fail.
        EXPECT_NEAR(b->CreateDate(), a->CreateDate(), 1e-9);
        EXPECT_NEAR(b->UpdateDate(), a->UpdateDate(), 1e-9);
        EXPECT_EQ(b->Products().Count(), 0);
        EXPECT_EQ(b->HasVehicleProducts(), 0);
    }

    // This file is well-formed XML, but the date is not a number. Such a value raises, whereas a
    // file that cannot be parsed makes the load return false, so callers have to expect both
    // outcomes.
    test::WriteFile(file, "<ProductStructure2><hvProductCategoryList><hvProductCategory CreateDate=\"yesterday\"/>"
                          "</hvProductCategoryList></ProductStructure2>");
    ThvProductCategoryList damaged;
    EXPECT_THROW(LoadXObjectFromFile(damaged, "ProductStructure2", file), Exception);
    // The test leaves open whether the category being read stays in the list. If it does, it still
    // has id 0 and the look-up must return it; if not, the look-up must return null. Either way
    // look-up and list have to agree.
    EXPECT_EQ(damaged.FindById(0), damaged.GetCount() > 0 ? damaged.GetItem(0) : nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace torvane
