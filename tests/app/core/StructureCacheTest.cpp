// The content structures and their cache files: what is fetched, when a cache
// file is used, and what happens to missing, changed, damaged and outdated
// files; pruning of empty categories.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "CoreSelectionFixture.h"
#include "app/core/AppFolders.h"
#include "content/core/CatalogueManufacturers.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "platform/Registry.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "server/VehicleContent.h"
#include "server/VehicleService.h"
#include "utils/CRC32.h"
#include "utils/XObjects.h"

namespace torvane::test {
namespace {

// Loads the content structures in separate runs of the application data module and checks which
// parts come from the server and which from the cache files. A part's file is used only if its
// stored checksum matches and the server's date isn't newer; otherwise that part is requested, and
// file and checksum are written anew. The replaced server operation notes what each request asks
// for, and Run() hands back the latest note. To test a case, one run fills the cache, files,
// registry or server dates are altered, and another run follows. The flags below hold one such
// note.
struct TRequested {
    bool Attributes = false;
    bool Documents = false;
    bool Products = false;
    bool Manufacturers = false;
};

class StructureCacheTest : public CoreSelectionFixture {
protected:
    void SetUp() override {
        CoreSelectionFixture::SetUp();
        // The catalogue keeps the manufacturer maps of the structure answer.
        RegisterCatalogueManufacturers();
        // Records what each structure request asks for (the server's own
        // answer, without its session check).
        Dispatcher().RegisterOperation(server::kVehicleServiceName, "GetMultipleStructures4",
                                       [this](server::TServerCall& call) {
                                           std::string sessionId;
                                           call.Request.ReadString("SessionId", sessionId);
                                           std::unique_ptr<hvStructureRequest3> request;
                                           call.Request.ReadRecord("Request", request);
                                           // Parts that are asked for in two halves count only
                                           // when both are set: attribute categories with types,
                                           // and the two manufacturer maps.
                                           requests_.push_back({request->AttributeCategories && request->AttributeTypes,
                                                                request->DocumentCategories, request->ProductCategories,
                                                                request->ProductCategoryManufacturers &&
                                                                    request->ProductCategoryNonUniversalManufacturers});
                                           auto result = server::LoadStructures(*call.Database, *request);
                                           call.Response.WriteRecord("Structures", result.get());
                                       });
    }

    // One run of the module: the structures loaded, then the module freed
    // (which writes its settings).
    TRequested Run() {
        Data().ContentStructures().LoadStructure();
        // The structures belong to the module, so the counts are taken before FreeData() below
        // destroys them.
        attributes_ = Data().ContentStructures().GetAttributeStructure()->Categories().CountAttributes();
        documentCategories_ = Count(*Data().ContentStructures().GetDocumentCategories());
        productCategories_ = Count(*Data().ContentStructures().GetProductCategories());
        alerts_.clear();
        for (const TRecordingUi::TAlert& alert : Ui().Alerts)
            alerts_.push_back(alert.Caption + "|" + alert.Text);
        // The recorder is emptied so that the next run reports only its own alerts.
        Ui().Alerts.clear();
        // Ends the run: the tests read the stored checksums only afterwards, and the next run
        // starts with a new module that has to go to the cache files.
        FreeData();
        // A fatal assertion can't be used in a function that returns a value, so an empty list
        // fails here and the next line returns a blank note instead of calling back() on nothing.
        EXPECT_FALSE(requests_.empty());
        return requests_.empty() ? TRequested{} : requests_.back();
    }

    // Counts the categories at all depths: the list's own plus, by recursion, those below each. A
    // root with two children, one of which has three, gives 1 + 2 + 3 = 6; a bare root gives 1.
    static int Count(const ThvDocumentCategoryList& list) {
        int count = list.GetCount();
        for (int i = 0; i < list.GetCount(); ++i)
            count += Count(list.GetItem(i)->Categories());
        return count;
    }
    static int Count(const ThvProductCategoryList& list) {
        int count = list.GetCount();
        for (int i = 0; i < list.GetCount(); ++i)
            count += Count(list.GetItem(i)->Categories());
        return count;
    }

    // Relies on folder_, which only Folder() fills. This is why the cache tests call Folder()
    // before anything else.
    std::string File(const std::string& name) const { return folder_ + name + ".xml"; }
    std::string Folder() {
        if (folder_.empty())
            folder_ = AppDataFolder() + "Structure/";
        return folder_;
    }
    // A key or value that isn't there gives a marker text, which sets it apart from an empty
    // checksum.
    static std::string StoredCrc(const std::string& name) {
        TRegistry registry(HKEY_CURRENT_USER);
        if (!registry.OpenKey(std::string("\\") + kApplicationKey, false) || !registry.ValueExists(name + "Crc"))
            return "<none>";
        return registry.ReadString(name + "Crc");
    }
    // Lets a test make a hand-written file look current, so that the load gets past the checksum
    // and on to the content. A failed assertion leaves only this helper, not the test that called
    // it.
    static void StoreCrc(const std::string& name, const std::string& crc) {
        TRegistry registry(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(std::string("\\") + kApplicationKey, true));
        registry.WriteString(name + "Crc", crc);
    }
    static std::string FileCrc(const std::string& file) {
        return CRC32Text(static_cast<std::uint32_t>(GetFileCRC32(file)));
    }
    // Binary mode keeps line ends as given, so the checksum is taken over exactly this text. The
    // stream closes on return, before anyone reads the file.
    static void WriteText(const std::string& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string ReadText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Grows over all runs of a test, whereas the alerts and counts below are overwritten by each
    // run.
    std::vector<TRequested> requests_;
    std::vector<std::string> alerts_;
    std::string folder_;
    int attributes_ = 0;
    int documentCategories_ = 0;
    int productCategories_ = 0;
};

TEST_F(StructureCacheTest, FetchedOnceThenReadFromTheCache) {
    Folder();
    const TRequested first = Run();
    EXPECT_TRUE(first.Attributes && first.Documents && first.Products && first.Manufacturers);
    // Copied, because the second run overwrites the members.
    const int attributes = attributes_, documents = documentCategories_, products = productCategories_;
    EXPECT_GT(attributes, 100);
    for (const char* name : {"AttributeStructure", "DocumentStructure", "ProductStructure2"}) {
        ASSERT_TRUE(std::filesystem::exists(File(name))) << name;
        EXPECT_EQ(StoredCrc(name), FileCrc(File(name))) << name;
    }
    const std::string before = ReadText(File("AttributeStructure"));

    // Same server dates, same files: only the manufacturer maps are fetched.
    const TRequested second = Run();
    EXPECT_FALSE(second.Attributes || second.Documents || second.Products);
    // The manufacturer maps have no cache file here, so a request goes out even when all three
    // files are current.
    EXPECT_TRUE(second.Manufacturers);
    EXPECT_EQ(attributes_, attributes);
    EXPECT_EQ(documentCategories_, documents);
    EXPECT_EQ(productCategories_, products);
    EXPECT_EQ(ReadText(File("AttributeStructure")), before);
}

TEST_F(StructureCacheTest, MissingOrChangedFilesAreFetchedAndRewritten) {
    Folder();
    Run();
    std::filesystem::remove(File("DocumentStructure"));
    // One space after the end of the document leaves the XML readable, so only the checksum can
    // give the change away.
    WriteText(File("ProductStructure2"), ReadText(File("ProductStructure2")) + " ");
    const TRequested requested = Run();
    EXPECT_FALSE(requested.Attributes);
    EXPECT_TRUE(requested.Documents);
    EXPECT_TRUE(requested.Products);
    for (const char* name : {"DocumentStructure", "ProductStructure2"}) {
        ASSERT_TRUE(std::filesystem::exists(File(name))) << name;
        EXPECT_EQ(StoredCrc(name), FileCrc(File(name))) << name;
    }
    EXPECT_GT(documentCategories_, 1);
    EXPECT_GT(productCategories_, 1);
    // A missing or changed file is stale without a word.
    EXPECT_TRUE(alerts_.empty());
}

TEST_F(StructureCacheTest, UnreadableFileIsReportedAndFetched) {
    Folder();
    Run();
    // A file that matches its checksum but holds no structure.
    WriteText(File("AttributeStructure"), "<AttributeStructure><ThvAttributeStructure><Categories>");
    // Without the new checksum the file would be dropped as stale before it was ever parsed, and
    // no alert would appear.
    StoreCrc("AttributeStructure", FileCrc(File("AttributeStructure")));
    const TRequested requested = Run();
    EXPECT_TRUE(requested.Attributes);
    EXPECT_FALSE(requested.Documents || requested.Products);
    EXPECT_GT(attributes_, 100);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0], "Error Loading Structure from Cache|There was an error loading the cached "
                          "'AttributeStructure' structure from file.");
    EXPECT_EQ(StoredCrc("AttributeStructure"), FileCrc(File("AttributeStructure")));
    EXPECT_NE(ReadText(File("AttributeStructure")).find("Vehicle Information"), std::string::npos);
}

TEST_F(StructureCacheTest, AFileNestedTooDeeplyIsReportedAndFetched) {
    Folder();
    Run();
    // 100,000 categories each inside the one before, with a matching checksum.
    const int levels = 100000;
    // Each level adds 121 characters, 75 to open and 46 to close, which makes about 12.1 million
    // in all. Every tag is closed again, so the file is well formed and only its depth can make
    // the load fail.
    std::string text = "<?xml version=\"1.0\"?><DocumentStructure><hvDocumentCategoryList>";
    for (int i = 0; i < levels; ++i)
        text += "<hvDocumentCategory Category=\"c\"><hvDocumentCategoryList Name=\"Categories\">";
    for (int i = 0; i < levels; ++i)
        text += "</hvDocumentCategoryList></hvDocumentCategory>";
    WriteText(File("DocumentStructure"), text + "</hvDocumentCategoryList></DocumentStructure>");
    StoreCrc("DocumentStructure", FileCrc(File("DocumentStructure")));

    const TRequested requested = Run();
    EXPECT_TRUE(requested.Documents);
    EXPECT_FALSE(requested.Attributes || requested.Products);
    EXPECT_GT(documentCategories_, 1);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0], "Error Loading Structure from Cache|There was an error loading the cached "
                          "'DocumentStructure' structure from file.");
    // Replaced by the fetched structure.
    EXPECT_EQ(StoredCrc("DocumentStructure"), FileCrc(File("DocumentStructure")));
    // A tenth is about 1.21 million characters; a file below that can't be the nested one.
    EXPECT_LT(ReadText(File("DocumentStructure")).size(), text.size() / 10);
}

TEST_F(StructureCacheTest, NewerServerDateOrMissingChecksumMakesStale) {
    Folder();
    Run();
    // One second later on the server.
    ExecuteSql("UPDATE structure_dates SET updated = datetime(updated, '+1 second') WHERE structure = 'Documents'");
    {
        // Only the checksum goes; the file itself stays as it was. The inner block ends the
        // registry object's life before the next run.
        TRegistry registry(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(std::string("\\") + kApplicationKey, true));
        registry.DeleteValue("ProductStructure2Crc");
    }
    const TRequested requested = Run();
    EXPECT_FALSE(requested.Attributes);
    // One second is enough to make the server's copy count as newer.
    EXPECT_TRUE(requested.Documents);
    EXPECT_TRUE(requested.Products);
    EXPECT_EQ(StoredCrc("ProductStructure2"), FileCrc(File("ProductStructure2")));
    // Dated and summed again: the next run uses every file.
    const TRequested again = Run();
    EXPECT_FALSE(again.Attributes || again.Documents || again.Products);
}

TEST_F(StructureCacheTest, EmptyFilesAndEmptyAttributeStructure) {
    Folder();
    Run();
    // A document element without a child counts as current and leaves the
    // root alone; an attribute structure without attributes is fetched.
    WriteText(File("DocumentStructure"), "<DocumentStructure/>");
    StoreCrc("DocumentStructure", FileCrc(File("DocumentStructure")));
    {
        // One category without an attribute gives a well-formed file with a matching checksum, so
        // the empty content alone makes it stale.
        ThvAttributeStructure empty;
        empty.Categories().Add()->SetCategory("Vehicle Information");
        ASSERT_TRUE(SaveXObjectToFile(empty, "AttributeStructure", File("AttributeStructure")));
    }
    StoreCrc("AttributeStructure", FileCrc(File("AttributeStructure")));
    const TRequested requested = Run();
    EXPECT_TRUE(requested.Attributes);
    EXPECT_FALSE(requested.Documents);
    EXPECT_FALSE(requested.Products);
    // The root is there without any file content, so the count is 1 and not 0.
    EXPECT_EQ(documentCategories_, 1);
    EXPECT_GT(attributes_, 100);
    // Empty content is no error: neither file raises an alert, unlike one that can't be read.
    EXPECT_TRUE(alerts_.empty());
}

TEST_F(StructureCacheTest, EmptyCategoriesArePruned) {
    TApplicationData& data = Data();
    data.ContentStructures().LoadStructure();
    // The checks start below the root, which is kept even when it holds nothing.
    ThvDocumentCategoryList& documents = data.ContentStructures().GetDocumentCategories()->GetItem(0)->Categories();
    // "Archived" holds nothing and goes; "Installation Guides" holds no
    // document itself but its sub-categories do, so it stays.
    std::vector<std::string> names;
    for (int i = 0; i < documents.GetCount(); ++i)
        names.push_back(documents.GetItem(i)->Category());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Archived"), 0);
    ThvDocumentCategory* guides = data.ContentStructures().GetDocumentCategories()->FindById(1);
    ASSERT_NE(guides, nullptr);
    EXPECT_FALSE(guides->HasDocuments());
    EXPECT_EQ(guides->Categories().GetCount(), 2);
    // Every category left holds something at some depth.
    std::function<bool(const ThvDocumentCategory&)> filled = [&](const ThvDocumentCategory& category) {
        if (category.HasDocuments())
            return true;
        for (int i = 0; i < category.Categories().GetCount(); ++i)
            if (filled(*category.Categories().GetItem(i)))
                return true;
        return false;
    };
    // The lambdas are held in std::function variables because each has to call itself by name,
    // through a captured reference to the variable.
    std::function<void(const ThvDocumentCategoryList&)> check = [&](const ThvDocumentCategoryList& list) {
        for (int i = 0; i < list.GetCount(); ++i) {
            EXPECT_TRUE(filled(*list.GetItem(i))) << list.GetItem(i)->Category();
            check(list.GetItem(i)->Categories());
        }
    };
    check(documents);
    std::function<bool(const ThvProductCategory&)> filledProducts = [&](const ThvProductCategory& category) {
        if (category.HasProducts())
            return true;
        for (int i = 0; i < category.Categories().GetCount(); ++i)
            if (filledProducts(*category.Categories().GetItem(i)))
                return true;
        return false;
    };
    ThvProductCategoryList& products = data.ContentStructures().GetProductCategories()->GetItem(0)->Categories();
    ASSERT_GT(products.GetCount(), 0);
    // Looks only at the categories right below the root; each may be filled by a product at any
    // depth.
    for (int i = 0; i < products.GetCount(); ++i)
        EXPECT_TRUE(filledProducts(*products.GetItem(i))) << products.GetItem(i)->Category();
    EXPECT_GT(CatalogueManufacturers().GetProductCategoryManufacturers()->Count(), 0);
}

} // namespace
} // namespace torvane::test
