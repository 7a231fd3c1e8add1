// The catalogue, custom install and vehicle favourites navigators in the main
// window against the stand-in server: favourite codes and what they find,
// the calculators tree opening its page, the install tree's order and its
// messages, the favourites' commands and refusals, and the catalogue's
// commands bringing their page back.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/fMain.h"
#include "community/fCommunityCategories.h"
#include "content/fDocumentCategories.h"
#include "content/fProductCategories.h"
#include "guide/core/hvVehicleFavorites.h"
#include "guide/core/uInstallProjects.h"
#include "guide/fAddFavorite.h"
#include "guide/fInstallCategories.h"
#include "guide/fVehicleFavorites.h"
#include "server/SeedFolders.h"
#include "solvers/fSolverCategories.h"
#include "solvers/fSolvers.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

// Starts the main window in each test and drives its navigator frames through their own calls,
// tree items, commands and broadcast messages. Frame fetches the frame of a navigation group,
// FindCode asks it for the node of a favourite code, and Texts reads captions to compare. Results
// are checked in the tree and, where a change must reach them, in the favourites list or the
// active page. StartMainWindow has to succeed before Frame is used, since Frame goes through
// form_. Shot activates its group, so it changes the window's state as well as saving a picture.
class CatalogueNavigatorsTest : public AppWindowFixture {
protected:
    CatalogueNavigatorsTest() : AppWindowFixture("torvane-catalogue-navigators-server-") {}

    // A group whose frame is missing or of another class gives null and a recorded failure, but
    // the test goes on, so callers assert on the result before using it.
    template <class T> T* Frame(const std::string& group) {
        auto* frame = qobject_cast<T*>(form_->GroupFrame(group));
        EXPECT_NE(frame, nullptr) << group;
        return frame;
    }

    // Only the code is filled in, so the node has to be found without the favourite's name.
    static QTreeWidgetItem* FindCode(TCategoriesBaseFrame& frame, const std::string& code) {
        ThvCategoryFavorite favorite;
        favorite.Code = code;
        return frame.FindFavoriteNode(&favorite);
    }

    static QStringList Texts(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr) {
        QStringList texts;
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count; ++i)
            texts << (parent ? parent->child(i) : tree->topLevelItem(i))->text(0);
        return texts;
    }

    void Shot(const std::string& group, const std::string& name) {
        form_->SetActiveNavigationGroup(group);
        form_->resize(1100, 720);
        SaveWidgetShot(*form_, name);
    }
};

TEST_F(CatalogueNavigatorsTest, CalculatorCodesMatchTheNumberExactly) {
    ASSERT_TRUE(StartMainWindow());
    auto* frame = Frame<TSolverCategoriesFrame>("SolversGroup");
    ASSERT_NE(frame, nullptr);
    QTreeWidgetItem* resistance = FindCode(*frame, "PS;7");
    ASSERT_NE(resistance, nullptr);
    EXPECT_EQ(resistance->text(0), "Resistance");
    EXPECT_EQ(frame->GetNodeCode(resistance), "PS;7");
    // A leading zero is enough to miss the node, so 07 does not find 7. The case of the prefix
    // does not matter, as ps;13 below shows.
    for (const char* code : {"PS;07", "PS;x", "PS;", "P;7"})
        EXPECT_EQ(FindCode(*frame, code), nullptr) << code;
    EXPECT_EQ(FindCode(*frame, "ps;13")->text(0), "Measurements");
    // A favourite shows its node's images: a calculator, a group, none.
    ThvCategoryFavorite calculator{"PS;7", "Resistance"}, group{"PS;1", "Electricity"}, gone{"PS;99", "Gone"};
    // The second favourite is a group, for which the selected image is asked. A code without a
    // node still gets an index, 37.
    EXPECT_EQ(frame->GetFavoriteImageIndex(&calculator), 92);
    EXPECT_EQ(frame->GetFavoriteSelectedIndex(&group), 38);
    EXPECT_EQ(frame->GetFavoriteImageIndex(&gone), 37);

    // The first activation opens "Electricity" on the calculators page.
    form_->SetActiveNavigationGroup("SolversGroup");
    // Nothing was clicked: activating the group is enough to select a node and to have its page in
    // the window.
    EXPECT_EQ(frame->CategoryTree()->currentItem()->text(0), "Electricity");
    EXPECT_NE(form_->FindPage(PageClassOf<TSolversPage>()), nullptr);
    Shot("SolversGroup", "nav-solvers");
}

TEST_F(CatalogueNavigatorsTest, CatalogueTreesListWhatTheyShouldAndIdsThatAreNoNumbersFindNothing) {
    ASSERT_TRUE(StartMainWindow());
    auto* products = Frame<TProductCategoriesFrame>("ProductsGroup");
    auto* documents = Frame<TDocumentCategoriesFrame>("DocumentsGroup");
    auto* community = Frame<TCommunityCategoriesFrame>("CommunityGroup");
    ASSERT_TRUE(products && documents && community);

    form_->SetActiveNavigationGroup("ProductsGroup");
    ASSERT_GT(products->CategoryTree()->topLevelItemCount(), 0);
    // The codes are read from the tree and not written out, so the test does not depend on the ids
    // in the server's data. What is checked is the round trip from node to code and back to the
    // same node.
    QTreeWidgetItem* first = products->CategoryTree()->topLevelItem(0);
    const std::string code = products->GetNodeCode(first);
    // rfind at position 0 tests for a prefix; substr(2) below then cuts off "P;" to put a small p
    // in front of the same id.
    ASSERT_EQ(code.rfind("P;", 0), 0u);
    EXPECT_EQ(FindCode(*products, code), first);
    EXPECT_EQ(FindCode(*products, "p;" + code.substr(2)), first);
    Shot("ProductsGroup", "nav-products");

    form_->SetActiveNavigationGroup("DocumentsGroup");
    ASSERT_GT(documents->CategoryTree()->topLevelItemCount(), 0);
    QTreeWidgetItem* document = documents->CategoryTree()->topLevelItem(0);
    EXPECT_EQ(FindCode(*documents, documents->GetNodeCode(document)), document);
    Shot("DocumentsGroup", "nav-documents");

    form_->SetActiveNavigationGroup("CommunityGroup");
    ASSERT_GT(community->CategoryTree()->topLevelItemCount(), 0);
    QTreeWidgetItem* category = community->CategoryTree()->topLevelItem(0);
    EXPECT_EQ(FindCode(*community, community->GetNodeCode(category)), category);
    if (category->childCount() > 0) {
        QTreeWidgetItem* forum = category->child(0);
        EXPECT_EQ(community->GetNodeCode(forum).rfind("F;", 0), 0u);
        EXPECT_EQ(FindCode(*community, community->GetNodeCode(forum)), forum);
    }
    Shot("CommunityGroup", "nav-community");

    // An id that is no number finds nothing, whichever frame.
    for (auto [frame, bad] : std::vector<std::pair<TCategoriesBaseFrame*, std::string>>{
             {products, "P;abc"}, {products, "P;"}, {documents, "D;1x"}, {community, "FC;x"}, {community, "F;-"}})
        EXPECT_EQ(FindCode(*frame, bad), nullptr) << bad;
}

// The ribbon's Products and Documents, chosen while a document opened from
// their group is in the page, bring the group's page back.
TEST_F(CatalogueNavigatorsTest, ProductsAndDocumentsShowTheirPageInPlaceOfAPreviewedDocument) {
    ASSERT_TRUE(StartMainWindow());
    const std::string pdf = server::StandInSeedFolder() + "documents/Documents/Vehicle/AIRBAG_SAFETY.PDF";
    struct TCase {
        const char* Action;
        const char* Group;
        const char* Page;
    };
    for (const TCase& c : {TCase{"ViewProductsAction", "ProductsGroup", "torvane::TProductsPage"},
                           TCase{"ViewDocumentsAction", "DocumentsGroup", "torvane::TDocumentsPage"}}) {
        ASSERT_TRUE(form_->ExecuteAction(c.Action)) << c.Action;
        ASSERT_EQ(form_->ActiveNavigationGroup(), c.Group);
        ASSERT_NE(form_->GetActivePage(), nullptr);
        EXPECT_STREQ(form_->GetActivePage()->metaObject()->className(), c.Page);
        ShowInAppPreview(pdf);
        ASSERT_STREQ(form_->GetActivePage()->metaObject()->className(), "torvane::TPreviewPage");
        // The group was already chosen by the first run, so the page has to come back without a
        // change of group.
        ASSERT_TRUE(form_->ExecuteAction(c.Action)) << c.Action;
        EXPECT_EQ(form_->ActiveNavigationGroup(), c.Group);
        EXPECT_STREQ(form_->GetActivePage()->metaObject()->className(), c.Page) << c.Action << " from a document";
    }
}

TEST_F(CatalogueNavigatorsTest, InstallTreeOrdersYearsNewestFirstAndFollowsProjectMessages) {
    ASSERT_TRUE(StartMainWindow());
    const std::string installs = AppInstallsPath();
    // Each path is a vehicle folder with a project folder in it. A leading year decides the group
    // and is cut from the vehicle's caption; Shop Demo has none and falls under Other.
    for (const char* project : {"2004 Ford F150 Regular Cab XL/Remote Start", "2007 Jeep  Wrangler SUV Sport/Amp Rack",
                                "Shop Demo/Demo Board", "2004 Honda Civic Sedan LX/Speakers"})
        fs::create_directories(installs + project);
    // A vehicle folder without a project adds no group, so 2010 is missing from the tree until a
    // project is created in it below.
    fs::create_directories(installs + "2010 Dodge Charger Sedan SE"); // no project yet
    auto* frame = Frame<TInstallCategoriesFrame>("InstallsGroup");
    ASSERT_NE(frame, nullptr);
    form_->SetActiveNavigationGroup("InstallsGroup");
    TNavigatorTree* tree = frame->CategoryTree();

    EXPECT_EQ(Texts(tree), QStringList({"2007", "2004", "Other"}));
    EXPECT_EQ(Texts(tree, tree->topLevelItem(0)), QStringList({"Jeep Wrangler SUV Sport"}));
    EXPECT_EQ(Texts(tree, tree->topLevelItem(1)), QStringList({"Ford F150 Regular Cab XL", "Honda Civic Sedan LX"}));
    // Below Other the project itself is the direct child, with no vehicle node in between; that is
    // why child(0) further down is the demo project.
    EXPECT_EQ(Texts(tree, tree->topLevelItem(2)), QStringList({"Demo Board"}));
    EXPECT_EQ(frame->GetNodeCode(tree->topLevelItem(0)), ""); // a year is no favourite
    QTreeWidgetItem* demo = tree->topLevelItem(2)->child(0);
    // The code carries the project's full path with a slash at the end, and the delete message
    // below names the project in the same form.
    EXPECT_EQ(frame->GetNodeCode(demo), "CIP;" + installs + "Shop Demo/Demo Board/");
    EXPECT_EQ(FindCode(*frame, frame->GetNodeCode(demo)), demo);
    EXPECT_EQ(frame->HelpPanel()->Caption(), kCategoriesHelpText);
    Shot("InstallsGroup", "nav-installs");

    // A first project of a new year: its group comes first, the node is
    // selected, and a collapsed group stays collapsed.
    tree->topLevelItem(1)->setExpanded(false);
    const std::string created = CreateProject(installs + "2010 Dodge Charger Sedan SE/", "Subwoofer", "");
    TInstallChange change;
    change.Path = created;
    // The tree is read right after the broadcast, without waiting, so the frame has to handle the
    // message within the call.
    ApplicationData->GetMessageDispatcher()->Broadcast(kInstallProjectCreated, &change, nullptr);
    EXPECT_EQ(Texts(tree), QStringList({"2010", "2007", "2004", "Other"}));
    EXPECT_EQ(tree->currentItem()->text(0), "Subwoofer");
    // The new 2010 group moved the others down by one: 2004 was at index 1 when it was collapsed
    // and is at 2 now.
    EXPECT_FALSE(tree->topLevelItem(2)->isExpanded());

    // The last project below "Other" goes, and with it the group.
    change.Path = installs + "Shop Demo/Demo Board/";
    // The folder is still on disk here; the message alone has to take the node away.
    ApplicationData->GetMessageDispatcher()->Broadcast(kInstallProjectDeleted, &change, nullptr);
    EXPECT_EQ(Texts(tree), QStringList({"2010", "2007", "2004"}));
    EXPECT_EQ(FindCode(*frame, "CIP;" + change.Path), nullptr);
}

TEST_F(CatalogueNavigatorsTest, FavouritesRefuseADuplicateAndTheCommandsActOnTheSelectedFavourite) {
    ASSERT_TRUE(StartMainWindow());
    auto* frame = Frame<TVehicleFavoritesFrame>("FavoritesGroup");
    ASSERT_NE(frame, nullptr);
    ThvVehicleFavoriteList* favorites = ApplicationData->VehicleHistory().GetFavorites();
    // The list is filled directly and not through AddFavorite, so the test adds each node itself.
    // Both go in the same order, which lets child(1) and GetItem(1) below mean the same favourite,
    // Jeep.
    for (auto [id, name] : std::vector<std::pair<int, const char*>>{{409, "Shop Truck"}, {6666, "Jeep"}}) {
        ThvVehicleFavorite* favorite = favorites->Add();
        favorite->SetVehicleId(id);
        favorite->SetName(name);
        frame->AddVehicleNode(*favorite);
    }
    QTreeWidgetItem* root = frame->CategoryTree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);

    // The same vehicle again: the message with the existing name, nothing added.
    dialogs_->Clear();
    ApplicationData->VehicleHistory().AddFavorite(409, "2004 FORD F150",
                                                  [](std::string& name) { return AskFavoriteNameInDialog(name); });
    EXPECT_EQ(favorites->Count(), 2);
    const std::vector<std::string> shown = dialogs_->Contents();
    EXPECT_NE(
        std::find(shown.begin(), shown.end(), "The selected vehicle is already in your favorites as\r\n'Shop Truck'"),
        shown.end());

    // A name that differs from another favourite's only in case is refused.
    QTreeWidgetItem* jeep = root->child(1);
    frame->CategoryTree()->setCurrentItem(jeep);
    dialogs_->Clear();
    frame->NodeEdited(jeep, "SHOP TRUCK");
    // A refusal has to leave the list and the node in step, both still Jeep. The dialogs were
    // cleared just before, so the count of one holds for this edit alone.
    EXPECT_EQ(favorites->GetItem(1)->Name(), "Jeep");
    EXPECT_EQ(jeep->text(0), "Jeep");
    EXPECT_EQ(dialogs_->Shown().size(), 1u);
    frame->NodeEdited(jeep, "Weekend Jeep");
    EXPECT_EQ(favorites->GetItem(1)->Name(), "Weekend Jeep");

    // A vehicle that cannot be loaded keeps the name; a known one gets its description.
    favorites->GetItem(1)->SetVehicleId(999999);
    frame->RestoreActionExecute();
    EXPECT_EQ(favorites->GetItem(1)->Name(), "Weekend Jeep");
    favorites->GetItem(1)->SetVehicleId(6666);
    frame->RestoreActionExecute();
    EXPECT_NE(favorites->GetItem(1)->Name(), "Weekend Jeep");
    EXPECT_EQ(jeep->text(0), Q(favorites->GetItem(1)->Name()));
    Shot("FavoritesGroup", "nav-favorite-vehicles");

    // The root: every node command off; Delete asks and removes.
    frame->CategoryTree()->setCurrentItem(root);
    // The enabled states are brought up to date for the new selection before they are read. Clear
    // acts on the whole list, so it stays available with the root selected.
    frame->UpdateActions();
    EXPECT_FALSE(frame->DeleteAction()->isEnabled());
    EXPECT_TRUE(frame->ClearAction()->isEnabled());
    frame->CategoryTree()->setCurrentItem(jeep);
    // The answer is set before the command because the question is asked while it runs. No keeps
    // both favourites, Yes removes one from the list and the tree.
    dialogs_->Answer(mrNo);
    frame->DeleteActionExecute();
    EXPECT_EQ(favorites->Count(), 2);
    dialogs_->Answer(mrYes);
    // The node goes with its favourite, so jeep is not used after this.
    frame->DeleteActionExecute();
    EXPECT_EQ(favorites->Count(), 1);
    EXPECT_EQ(root->childCount(), 1);
    dialogs_->Answer(mrYes);
    frame->ClearActionExecute();
    EXPECT_EQ(favorites->Count(), 0);
    EXPECT_FALSE(frame->ClearAction()->isEnabled());
}

} // namespace
} // namespace torvane::test
