// What the document browse pages list, without windows: subcategories that
// hold a vehicle's documents, the rows of a category and of search results,
// the local search on document names and the row order.
#include <gtest/gtest.h>

#include "content/core/uDocumentBrowse.h"
#include "guide/core/hvDocumentStructure.h"

namespace torvane {
namespace {

// Builds a small category tree in memory and checks what the document browse functions list from
// it. The fixture adds the categories before each test, each test hangs its own documents on them,
// and the listing, search and visibility functions then run directly on that tree. The category
// pointers point into lists that start at roots_, so they are usable only while roots_ lives. A
// vehicle id of -1 means no filter when passed to a function, and no particular vehicle when set
// on a document.
constexpr std::int32_t kDocumentsVehicle = 812;

class DocumentBrowseTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = roots_.Add();
        guides_ = AddCategory(*root_, 1, "Installation Guides");
        radio_ = AddCategory(*guides_, 11, "Radio Installation");
        amps_ = AddCategory(*guides_, 13, "Amplifier Integration");
        factory_ = AddCategory(*amps_, 131, "Factory Amplifiers");
        empty_ = AddCategory(*guides_, 14, "Archived");
    }
    // Returns the item that now sits in the parent's own list, so the caller can hang further
    // subcategories or documents on it.
    static ThvDocumentCategory* AddCategory(ThvDocumentCategory& parent, std::int32_t id, const std::string& name) {
        ThvDocumentCategory* category = parent.Categories().Add();
        category->SetCategoryId(id);
        category->SetCategory(name);
        category->SetCreateDate("2/1/2009");
        category->SetUpdateDate("5/2/2025");
        return category;
    }
    static ThvDocument* AddDocument(ThvDocumentCategory& category, const std::string& name, const std::string& file,
                                    std::int32_t vehicle) {
        ThvDocument* document = category.Documents().Add();
        document->SetDocumentName(name);
        document->SetFileName(file);
        document->SetCreateDate("3/3/2018");
        document->SetUpdateDate("4/4/2024");
        document->SetVehicleId(vehicle);
        return document;
    }
    // Row names in list order, so one comparison checks both which rows are present and how they
    // are ordered.
    static std::vector<std::string> Names(const TDocumentRows& rows) {
        std::vector<std::string> names;
        for (const TDocumentRow& row : rows.Rows)
            names.push_back(row.Name);
        return names;
    }

    ThvDocumentCategoryList roots_;
    ThvDocumentCategory* root_ = nullptr;
    ThvDocumentCategory* guides_ = nullptr;
    ThvDocumentCategory* radio_ = nullptr;
    ThvDocumentCategory* amps_ = nullptr;
    ThvDocumentCategory* factory_ = nullptr;
    ThvDocumentCategory* empty_ = nullptr;
};

// With filter 812, Amplifier Integration stays only because its child Factory Amplifiers holds a
// matching document, so the check has to descend the tree.
TEST_F(DocumentBrowseTest, WithAFilterOnlySubcategoriesHoldingTheVehiclesDocumentsAreListed) {
    // Vehicle 813 leaves this category filled but without a match for the filter 812.
    AddDocument(*radio_, "F150 Radio", "F150_RADIO.PDF", kDocumentsVehicle + 1);
    AddDocument(*factory_, "Camry Amplifier", "CAMRY_1824_AMP.PDF", kDocumentsVehicle);
    // A document for no particular vehicle is listed without a filter and dropped as soon as one
    // is set.
    AddDocument(*guides_, "General Notes", "NOTES.TXT", -1);
    AddDocument(*guides_, "Camry Notes", "CAMRY.PDF", kDocumentsVehicle);

    const TDocumentRows all = DocumentCategoryRows(*guides_, -1);
    EXPECT_EQ(all.SubcategoryCount, 3); // also the one without documents
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Radio Installation", "Amplifier Integration", "Archived",
                                                    "GENERAL NOTES", "CAMRY NOTES"}));
    EXPECT_EQ(all.Rows[0].Type, "Document Category");
    // The type comes from the extension of the file name, here NOTES.TXT.
    EXPECT_EQ(all.Rows[3].Type, "TXT File");
    // The date was set as text, so a nonzero value shows that it was converted.
    EXPECT_NE(all.Rows[3].Modified, 0);

    const TDocumentRows mine = DocumentCategoryRows(*guides_, kDocumentsVehicle);
    EXPECT_EQ(mine.SubcategoryCount, 1);
    EXPECT_EQ(Names(mine), (std::vector<std::string>{"Amplifier Integration", "CAMRY NOTES"}));
    EXPECT_EQ(mine.Rows[0].Category, amps_);

    // Without a filter even an empty category passes, which agrees with Archived being listed
    // above.
    EXPECT_TRUE(HasDocuments(*empty_, -1));
    EXPECT_FALSE(HasDocuments(*empty_, kDocumentsVehicle));
    EXPECT_FALSE(HasDocuments(*radio_, kDocumentsVehicle));
}

TEST_F(DocumentBrowseTest, TheLocalSearchMatchesDocumentNamesNeverFileNames) {
    AddDocument(*factory_, "Camry 2018-2024 Amplifier Integration", "CAMRY_1824_AMP.PDF", kDocumentsVehicle);
    AddDocument(*radio_, "Camry Radio", "CAMRY_RADIO.PDF", kDocumentsVehicle + 1);
    AddDocument(*radio_, "Camry Radio Catalogue", "CAMRY_RADIO2.PDF", -1);

    auto names = [](const ThvCustomDocumentList& list) {
        std::vector<std::string> found;
        for (int i = 0; i < list.Count(); ++i)
            found.push_back(list.GetItem(i)->DocumentName());
        return found;
    };
    // 1824 occurs in the file name CAMRY_1824_AMP.PDF, while the document name has only 2018-2024,
    // so nothing may be found.
    EXPECT_TRUE(names(*SearchLoadedDocuments(roots_, kDocumentsVehicle, "1824")).empty());
    EXPECT_TRUE(names(*SearchLoadedDocuments(roots_, kDocumentsVehicle, ".pdf")).empty());
    // Case is ignored. The two other Camry documents carry 813 and -1, and neither belongs to
    // vehicle 812.
    EXPECT_EQ(names(*SearchLoadedDocuments(roots_, kDocumentsVehicle, "camry")),
              std::vector<std::string>{"CAMRY 2018-2024 AMPLIFIER INTEGRATION"});
    // An empty search text finds nothing instead of matching every document.
    EXPECT_TRUE(names(*SearchLoadedDocuments(roots_, kDocumentsVehicle, "")).empty());

    ThvDocumentSearchResults results;
    results.Add()->Assign(*radio_->Documents().GetItem(0));
    const TDocumentRows rows = DocumentSearchRows(results);
    EXPECT_EQ(rows.SubcategoryCount, 0);
    ASSERT_EQ(rows.Rows.size(), 1u);
    EXPECT_EQ(rows.Rows[0].Type, "PDF File");
}

// The first rows, as many as the subcategory count, are subcategories. With a count of 2, rows 0
// and 3 are of different kinds, so the grid's result 1 is overridden by -1. Rows 0 and 1, or 2 and
// 3, are of one kind and keep the grid's result. Search mode or a count of 0 switches the override
// off.
TEST(CompareDocumentRows, SubcategoriesGoFirstOutsideSearchMode) {
    struct Case {
        int a, b, result, subcategories;
        bool search;
        int expected;
    } const cases[] = {
        {0, 3, 1, 2, false, -1},  {3, 1, -1, 2, false, 1}, {0, 1, 1, 2, false, 1},
        {2, 3, -1, 2, false, -1}, {0, 3, 1, 2, true, 1},   {0, 3, 1, 0, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareDocumentRows(c.a, c.b, c.result, c.subcategories, c.search), c.expected) << c.a << " " << c.b;
}

} // namespace
} // namespace torvane
