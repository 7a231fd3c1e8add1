// The product options page against the stand-in server: the manufacturers to
// show loaded once per run, their order and checks from the "Rank\" key,
// moving, checking and restoring the defaults, what a save writes under
// "Rank\", Apply following real changes, and a reopened dialog showing what
// was saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>

#include "OptionsFixture.h"
#include "app/core/dmApplication.h"
#include "app/options/fOptions.h"
#include "app/options/fProductOptions.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uManufacturerRanks.h"
#include "platform/Registry.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// Tests the product page inside the dialog with a logged-in session, because its manufacturers
// come from the server. Saved ranks are checked in two ways: StoredRanks reads the registry
// directly, which needs an explicit Save of the rank settings beforehand, and Reopen replaces the
// dialog while the application data stays, so a new page can show only what was kept outside the
// old one. The last test stands apart and calls only the comparison behind the order.
class ProductOptionsTest : public OptionsFixture {
protected:
    void SetUp() override {
        OptionsFixture::SetUp();
        LogIn(); // as the main window does at start
        form_ = std::make_unique<TOptionsForm>();
        // An empty callback is enough, as these tests look at stored values and not at how often
        // settings are re-applied.
        form_->OnApplySettings = [] {};
    }
    void TearDown() override {
        form_.reset();
        OptionsFixture::TearDown();
    }
    TProductOptionsFrame* OpenPage() {
        form_->Panel("ProductsPanel")->Click();
        auto* page = qobject_cast<TProductOptionsFrame*>(form_->Page());
        EXPECT_NE(page, nullptr);
        return page;
    }
    // The new form is built before the assignment destroys the old one. Pages fetched earlier
    // belong to the old dialog, so tests call OpenPage again afterwards.
    void Reopen() {
        form_ = std::make_unique<TOptionsForm>();
        form_->OnApplySettings = [] {};
    }
    static std::vector<std::string> Names(const QListWidget& list) {
        std::vector<std::string> names;
        for (int i = 0; i < list.count(); ++i)
            names.push_back(list.item(i)->text().toStdString());
        return names;
    }
    // The values of the rank key as stored: "name=value", in stored order.
    static std::vector<std::string> StoredRanks() {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        std::vector<std::string> out;
        // A rank key that does not exist gives an empty list and no failure.
        if (!registry.OpenKeyReadOnly(kRankKey))
            return out;
        // The name decides how a value is read: "Ranked" and names ending in "chk" are Booleans
        // printed as 0 or 1, and the rest are integers. A maker with ID 12 in first place and
        // shown gives "12=0" and "12chk=1".
        for (const std::string& name : registry.GetValueNames())
            out.push_back(name + "=" +
                          (name.ends_with("chk") || name == "Ranked" ? std::to_string(registry.ReadBool(name))
                                                                     : std::to_string(registry.ReadInteger(name))));
        return out;
    }
    bool ApplyEnabled() {
        form_->ApplyActionUpdate();
        return form_->ApplyAction()->isEnabled();
    }

    std::unique_ptr<TOptionsForm> form_;
};

TEST_F(ProductOptionsTest, WithoutRanksEveryVisibleManufacturerIsShownAlphabeticallyAndTheListLoadsOnce) {
    TProductOptionsFrame* page = OpenPage();
    QListWidget& list = *page->ManufacturerList();
    // Fatal, because the order and check tests below would pass on an empty list.
    ASSERT_GT(list.count(), 30); // the sample's makers with products; the closed one is not shown
    std::vector<std::string> names = Names(list);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Foxglove Audio (closed)"), 0);
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.item(i)->checkState(), Qt::Checked);
    // The first row is selected from the start, which is why Up is off and Down is on.
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_FALSE(page->DefaultsAction()->isEnabled());
    EXPECT_FALSE(page->UpAction()->isEnabled());
    EXPECT_TRUE(page->DownAction()->isEnabled());
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(Calls("GetVisibleProductManufacturers"), 1);
    SaveWidgetShot(*form_, "options-products");

    // A second opening and another dialog use the list already loaded.
    form_->CancelButtonClick();
    OpenPage();
    Reopen();
    OpenPage();
    // Still one request after three openings: the first, a second in the same dialog and a third
    // in a new one. The list is therefore kept outside the dialog.
    EXPECT_EQ(Calls("GetVisibleProductManufacturers"), 1);
    EXPECT_EQ(Calls("GetAllProductManufacturers"), 0);
}

TEST_F(ProductOptionsTest, SavingWritesTheRankingAsAWholeAndAReopenedDialogShowsIt) {
    TProductOptionsFrame* page = OpenPage();
    QListWidget& list = *page->ManufacturerList();
    const std::vector<std::string> alphabetical = Names(list);
    // The second one goes to the top; the third is hidden.
    list.setCurrentRow(1);
    // Row 1 changes places with row 0 and stays selected: A, B, C becomes B, A, C. Row 2 is not
    // affected, so the item unchecked below is still the third one alphabetically.
    page->UpAction()->trigger();
    EXPECT_EQ(list.currentRow(), 0);
    list.item(2)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(page->DefaultsAction()->isEnabled());
    EXPECT_TRUE(ApplyEnabled());
    const std::vector<std::string> arranged = Names(list);
    // Taken now, along with the names, because OK closes the page and its list is not used after
    // that.
    const int makerCount = list.count();
    EXPECT_EQ(arranged[0], alphabetical[1]);
    EXPECT_EQ(arranged[1], alphabetical[0]);

    form_->OkActionExecute(); // stores and closes the page
    TkbxSettings& ranks = *Data().GetRankSettings();
    // StoredRanks reads the registry and not the settings object, so the values have to be written
    // out first.
    ranks.Save();
    const std::vector<std::string> stored = StoredRanks();
    // All makers are stored, not only the two that were changed: 31 makers would give 63 values.
    EXPECT_EQ(static_cast<int>(stored.size()), 2 * makerCount + 1); // two per maker and "Ranked"
    EXPECT_EQ(std::count(stored.begin(), stored.end(), "Ranked=1"), 1);
    ThvManufacturerList& makers = *Data().ContentStructures().GetManufacturers();
    // An unknown name gives -1, and the counts below then find no matching entry and fail.
    auto idOf = [&](const std::string& name) {
        for (int i = 0; i < makers.Count(); ++i)
            if (makers.GetItem(i)->Manufacturer == name)
                return makers.GetItem(i)->ManufacturerID;
        return -1;
    };
    // Stored positions count from 0, so the maker moved to the top has 0 and the hidden one keeps
    // 2.
    const int top = idOf(alphabetical[1]), hidden = idOf(alphabetical[2]);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), std::to_string(top) + "=0"), 1);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), std::to_string(hidden) + "=2"), 1);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), std::to_string(hidden) + "chk=0"), 1);

    Reopen();
    TProductOptionsFrame* again = OpenPage();
    EXPECT_EQ(Names(*again->ManufacturerList()), arranged);
    EXPECT_EQ(again->ManufacturerList()->item(2)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(again->DefaultsAction()->isEnabled());

    // Defaults: alphabetical, all shown, "Ranked" false, positions stored all the same.
    again->DefaultsAction()->trigger();
    EXPECT_EQ(Names(*again->ManufacturerList()), alphabetical);
    EXPECT_FALSE(again->DefaultsAction()->isEnabled());
    form_->OkActionExecute();
    ranks.Save();
    const std::vector<std::string> restored = StoredRanks();
    EXPECT_EQ(std::count(restored.begin(), restored.end(), "Ranked=0"), 1);
    // In alphabetical order this maker is second again, so its position goes from 0 back to 1.
    EXPECT_EQ(std::count(restored.begin(), restored.end(), std::to_string(top) + "=1"), 1);
    EXPECT_EQ(std::count(restored.begin(), restored.end(), std::to_string(hidden) + "chk=1"), 1);
}

TEST_F(ProductOptionsTest, TheUniversalBoxAloneTurnsApplyOnAndOffAndIsSaved) {
    TProductOptionsFrame* page = OpenPage();
    EXPECT_FALSE(page->UniversalCheckBox()->isChecked());
    page->UniversalCheckBox()->setChecked(true);
    EXPECT_TRUE(ApplyEnabled());
    // Back at the stored state, so Apply goes off although the box was clicked twice.
    page->UniversalCheckBox()->setChecked(false);
    EXPECT_FALSE(ApplyEnabled());
    page->UniversalCheckBox()->setChecked(true);
    form_->ApplyActionExecute();
    EXPECT_TRUE(Data().GetShowUniversalProducts());
    EXPECT_FALSE(ApplyEnabled());
}

TEST(ManufacturerRanks, RankedFirstByPositionThenUnrankedEachByName) {
    struct Case {
        int RankA;
        const char* NameA;
        int RankB;
        const char* NameB;
        int Sign;
    };
    // A rank of -1 means unranked. Zeta at 0 comes before an unranked Alpha, so rank outweighs
    // name; Beta and Alpha both at 3 fall back to the name and give 1. Lower-case "alpha" sorts
    // after "Beta" because capitals have the smaller character codes.
    const Case cases[] = {
        {-1, "Alpha", -1, "Beta", -1}, {3, "Beta", 3, "Alpha", 1}, {0, "Zeta", -1, "Alpha", -1},
        {-1, "Alpha", 5, "Zeta", 1},   {2, "Alpha", 1, "Zeta", 1}, {-1, "alpha", -1, "Beta", 1}, // with case
        {4, "Same", 4, "Same", 0},
    };
    for (const Case& c : cases) {
        const int result = CompareManufacturerRanks(c.RankA, c.NameA, c.RankB, c.NameB);
        // Reduces the result to its sign, since only that matters: 5 gives 1 - 0 = 1, -3 gives 0 -
        // 1 = -1, and 0 stays 0.
        EXPECT_EQ((result > 0) - (result < 0), c.Sign) << c.NameA << " " << c.NameB;
    }
}

} // namespace
} // namespace torvane::test
