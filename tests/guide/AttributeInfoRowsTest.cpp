// The rows of the attribute sheet without a window: what blanks hide, the
// warnings category, the products by manufacturer rank and check, the search
// that keeps ancestors and descendants, the common-install filter and the
// collapsed keys.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "guide/AttributeRows.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvProductStructure.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/kbxSettings.h"

namespace torvane {
namespace {

// Builds one small attribute tree with products, manufacturers, ranks and collapsed keys in the
// constructor, and lets each test change that data before it is turned into a flat list of rows.
// Build points the row source at the fixture's members and runs a new builder over the root's
// content, so a later Build picks up what a test changed in between. Rows name their parent by
// index, which Outline turns back into indentation for comparing. The two filters cut a built list
// in place, so a test that needs the full list again has to build it again.
class AttributeRowsTest : public ::testing::Test {
protected:
    // The blanks sit at three levels: Sunroof beside a filled attribute, Blank One alone in a
    // subgroup, and Nothing alone in a category. That shows whether hiding a blank also removes a
    // group or category left with nothing to show. Airbag has a value, so the Warnings category
    // cannot be missing merely because it is blank.
    AttributeRowsTest() {
        root = structure.Categories().Add();
        root->SetCategory("Vehicle Information");
        general = root->Categories().Add();
        general->SetCategory("General");
        general->SetCategoryId(10);
        AddAttribute(general->Attributes(), 101, "Engine", "5.4l v8");
        AddAttribute(general->Attributes(), 102, "Sunroof", "");
        audio = general->Groups().Add();
        audio->SetGroup("Audio");
        audio->SetGroupId(11);
        AddAttribute(audio->Attributes(), 111, "Radio Brand", "ford");
        ThvAttributeGroup* empty = audio->Groups().Add();
        empty->SetGroup("Empty Group");
        empty->SetGroupId(12);
        AddAttribute(empty->Attributes(), 121, "Blank One", "");
        ThvAttributeCategory* warnings = root->Categories().Add();
        warnings->SetCategory("Warnings");
        warnings->SetCategoryId(254);
        AddAttribute(warnings->Attributes(), 2541, "Airbag", "CHECK FIRST");
        ThvAttributeCategory* blank = root->Categories().Add();
        blank->SetCategory("Blank Category");
        blank->SetCategoryId(20);
        AddAttribute(blank->Attributes(), 201, "Nothing", "");

        AddManufacturer(1, "Alpha Audio");
        AddManufacturer(2, "Bravo Sound");
        AddManufacturer(3, "Charlie Wiring");
        AddProduct(1, "Alpha Audio", "A-1", "alpha speaker", {11});
        AddProduct(2, "Bravo Sound", "B-1", "bravo speaker", {11});
        AddProduct(3, "Charlie Wiring", "C-1", "charlie harness", {11});
        // The same manufacturer id as B-1 with another spelling: both parts have to appear under
        // one "Bravo Sound" row.
        AddProduct(2, "BRAVO SOUND", "B-2", "second bravo", {11});
        // X-1, U-1 and O-1 must stay out of the default rows: X-1 because id 9 is not among the
        // manufacturers, U-1 until universal products are switched on, and O-1 because no group in
        // the tree has the id 99.
        AddProduct(9, "Unlisted Maker", "X-1", "not in the list", {11});
        AddProduct(1, "Alpha Audio", "U-1", "universal fit", {11}).SetUniversal(true);
        AddProduct(1, "Alpha Audio", "O-1", "other group", {99});
    }

    static void AddAttribute(ThvAttributeList& list, std::int32_t id, const std::string& caption,
                             const std::string& value) {
        ThvAttribute* attribute = list.Add();
        attribute->SetAttributeId(id);
        attribute->SetCaption(caption);
        attribute->SetValue(value);
    }

    void AddManufacturer(std::int32_t id, const std::string& name) {
        ThvManufacturer* manufacturer = manufacturers.Add();
        manufacturer->ManufacturerID = id;
        manufacturer->Manufacturer = name;
    }

    // The returned reference stays valid while more products are added: the vector holds pointers,
    // so growing it moves those and not the products.
    ThvProduct& AddProduct(std::int32_t manufacturerId, const std::string& manufacturer, const std::string& part,
                           const std::string& description, std::vector<std::int32_t> groups) {
        auto product = std::make_unique<ThvProduct>();
        product->SetManufacturerID(manufacturerId);
        product->SetManufacturer(manufacturer);
        product->SetPartNumber(part);
        product->SetDescription(description);
        hvIntegerArray ids;
        for (std::int32_t id : groups)
            ids.Add(id);
        product->SetAttributeGroups(ids);
        products.push_back(std::move(product));
        return *products.back();
    }

    std::vector<TAttributeRow> Build(bool hideBlanks) {
        source.DisplayText = [](const ThvAttribute& attribute) { return attribute.ShownText(); };
        source.Products = &products;
        source.Manufacturers = &manufacturers;
        source.Ranks = &ranks;
        // ShowUniversalProducts is not set here, so once a test turns it on it stays on for later
        // builds.
        source.HideBlanks = hideBlanks;
        source.CollapsedKeys = &collapsed;
        TAttributeRowBuilder builder(source);
        // The root itself gets no row: its categories have -1 as parent and therefore come out at
        // depth 0.
        builder.AddCategoryContent(*root, -1);
        return builder.TakeRows();
    }

    // "Caption" indented by two blanks per level, one per row.
    static std::vector<std::string> Outline(const std::vector<TAttributeRow>& rows) {
        std::vector<std::string> lines;
        // One forward pass is enough because a parent comes before its children, so its depth is
        // already known. General has 0, Audio 1 and Radio Brand 2, which gives Radio Brand four
        // blanks.
        std::vector<int> depth(rows.size(), 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].Parent >= 0) {
                EXPECT_LT(rows[i].Parent, static_cast<int>(i)) << "a parent precedes its children";
                depth[i] = depth[static_cast<std::size_t>(rows[i].Parent)] + 1;
            }
            lines.push_back(std::string(static_cast<std::size_t>(depth[i]) * 2, ' ') + rows[i].Caption);
        }
        return lines;
    }

    static std::vector<std::string> ProductParts(const std::vector<TAttributeRow>& rows) {
        std::vector<std::string> parts;
        for (const TAttributeRow& row : rows)
            if (row.Kind == TAttributeRowKind::Product || row.Kind == TAttributeRowKind::Manufacturer)
                parts.push_back(row.Caption);
        return parts;
    }

    ThvAttributeStructure structure;
    ThvAttributeCategory* root = nullptr;
    ThvAttributeCategory* general = nullptr;
    ThvAttributeGroup* audio = nullptr;
    std::vector<std::unique_ptr<ThvProduct>> products;
    ThvManufacturerList manufacturers;
    TkbxSettings ranks;
    std::set<std::string> collapsed;
    TAttributeRowSource source;
};

TEST_F(AttributeRowsTest, BlanksDecideWhatShowsAndTheWarningsCategoryNever) {
    using Lines = std::vector<std::string>;
    // Within a level, groups come before the plain attributes, and a group's products follow its
    // own attributes; hence Engine is the last row although it was added first.
    EXPECT_EQ(Outline(Build(true)), (Lines{"General", "  Audio", "    Radio Brand", "    Products", "      Alpha Audio",
                                           "        A-1", "      Bravo Sound", "        B-1", "        B-2",
                                           "      Charlie Wiring", "        C-1", "  Engine"}));
    EXPECT_EQ(Outline(Build(false)),
              (Lines{"General", "  Audio", "    Empty Group", "      Blank One", "    Radio Brand", "    Products",
                     "      Alpha Audio", "        A-1", "      Bravo Sound", "        B-1", "        B-2",
                     "      Charlie Wiring", "        C-1", "  Engine", "  Sunroof", "Blank Category", "  Nothing"}));
    const std::vector<TAttributeRow> rows = Build(true);
    // The indices follow the first outline: 2 is Radio Brand and 5 is A-1. The values were set in
    // small letters but are shown in capitals.
    EXPECT_EQ(rows[2].Value, "FORD");
    EXPECT_EQ(rows[2].Attribute->AttributeId(), 111);
    EXPECT_EQ(rows[5].Value, "ALPHA SPEAKER");
    EXPECT_EQ(rows[5].Product, products[0].get());

    // Without any shown attribute a group loses its product rows as well.
    audio->Attributes().GetItem(0)->SetValue("");
    EXPECT_EQ(Outline(Build(true)), (Lines{"General", "  Engine"}));
}

// A cleared check hides nothing by itself: "3chk" takes effect only once "Ranked" is true. Alpha
// Audio and Bravo Sound have no such entry and stay visible then, so a missing check counts as
// checked.
TEST_F(AttributeRowsTest, ManufacturersFollowTheirRanksAndChecks) {
    struct Case {
        const char* Name;
        std::function<void()> Setup;
        std::vector<std::string> Expected;
    };
    // The cases run in order on the same ranks and source, so each one starts from what the
    // earlier ones wrote. That is why Charlie Wiring, id 3, is still missing in the last case.
    const std::vector<Case> cases = {
        {"no ranks: by name", [] {}, {"Alpha Audio", "A-1", "Bravo Sound", "B-1", "B-2", "Charlie Wiring", "C-1"}},
        {"ranks 3 and 1, one unranked",
         [&] {
             // The key is the manufacturer's id and the value its rank: Bravo Sound (2) has rank
             // 1, Charlie Wiring (3) has rank 3, and Alpha Audio without a rank goes last.
             ranks.WriteInteger("3", 3);
             ranks.WriteInteger("2", 1);
         },
         {"Bravo Sound", "B-1", "B-2", "Charlie Wiring", "C-1", "Alpha Audio", "A-1"}},
        {"unchecked but not ranked: shown",
         [&] { ranks.WriteBool("3chk", false); },
         {"Bravo Sound", "B-1", "B-2", "Charlie Wiring", "C-1", "Alpha Audio", "A-1"}},
        {"ranked and unchecked: hidden",
         [&] { ranks.WriteBool("Ranked", true); },
         {"Bravo Sound", "B-1", "B-2", "Alpha Audio", "A-1"}},
        {"universal products shown",
         [&] { source.ShowUniversalProducts = true; },
         {"Bravo Sound", "B-1", "B-2", "Alpha Audio", "A-1", "U-1"}},
    };
    for (const Case& c : cases) {
        c.Setup();
        EXPECT_EQ(ProductParts(Build(true)), c.Expected) << c.Name;
    }
}

// A match does not keep its siblings: "brand" drops the Products branch beside Radio Brand, while
// "audi" matches the group above both and so keeps that branch.
TEST_F(AttributeRowsTest, SearchKeepsAncestorsAndDescendantsOfMatches) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* Term;
        Lines Expected;
    };
    const std::vector<Case> cases = {
        // A caption in another case: the row with its ancestors.
        {"brand", {"General", "  Audio", "    Radio Brand"}},
        // A group caption: the group with everything below it.
        {"audi",
         {"General", "  Audio", "    Radio Brand", "    Products", "      Alpha Audio", "        A-1",
          "      Bravo Sound", "        B-1", "        B-2", "      Charlie Wiring", "        C-1"}},
        // A value of an attribute and of a product.
        {"v8", {"General", "  Engine"}},
        {"harness", {"General", "  Audio", "    Products", "      Charlie Wiring", "        C-1"}},
        {"nowhere", {}},
    };
    for (const Case& c : cases) {
        std::vector<TAttributeRow> rows = Build(true);
        FilterRowsBySearch(rows, c.Term);
        EXPECT_EQ(Outline(rows), c.Expected) << c.Term;
    }
    std::vector<TAttributeRow> rows = Build(true);
    FilterRowsBySearch(rows, "v8");
    // The rows are now General and Engine, so index 1 is Engine, which matched by its value "5.4l
    // v8" and not by its caption.
    EXPECT_FALSE(rows[1].CaptionMatch);
    EXPECT_TRUE(rows[1].ValueMatch);
    FilterRowsBySearch(rows, "general");
    EXPECT_TRUE(rows[0].CaptionMatch);
}

TEST_F(AttributeRowsTest, CommonInstallFilterDropsCategoriesAndGroupsLeftWithoutAttributes) {
    std::vector<TAttributeRow> rows = Build(false);
    // Id 101 is Engine alone. Audio has no listed attribute left, so it goes together with its
    // Products branch, and General stays as Engine's parent.
    FilterRowsByAttributeIds(rows, {101});
    EXPECT_EQ(Outline(rows), (std::vector<std::string>{"General", "  Engine"}));

    rows = Build(false);
    // A listed id keeps a blank attribute too: Nothing (201) stays with its category, because this
    // Build did not hide blanks. Empty Group goes, since Blank One (121) is not listed.
    FilterRowsByAttributeIds(rows, {111, 201});
    EXPECT_EQ(Outline(rows),
              (std::vector<std::string>{"General", "  Audio", "    Radio Brand", "    Products", "      Alpha Audio",
                                        "        A-1", "      Bravo Sound", "        B-1", "        B-2",
                                        "      Charlie Wiring", "        C-1", "Blank Category", "  Nothing"}));
}

TEST_F(AttributeRowsTest, CollapsedKeysMarkTheirRows) {
    // A key is a prefix and an id: AG for the group 11, here Audio, and AC for the category 20,
    // here Blank Category.
    collapsed = {"AG;11", "AC;20"};
    const std::vector<TAttributeRow> rows = Build(false);
    for (const TAttributeRow& row : rows) {
        const std::string key = CollapsedKey(row);
        EXPECT_EQ(row.Key, key) << row.Caption;
        EXPECT_EQ(row.Collapsed, key == "AG;11" || key == "AC;20") << row.Caption;
        if (row.Kind == TAttributeRowKind::Category) {
            EXPECT_EQ(key, "AC;" + std::to_string(row.Category->CategoryId()));
        }
        if (row.IsEditorRow() || row.Kind == TAttributeRowKind::Products) {
            EXPECT_EQ(key, "");
        }
    }
}

} // namespace
} // namespace torvane
