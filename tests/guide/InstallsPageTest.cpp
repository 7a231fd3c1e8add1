// The "Custom Installs" page and the information page's custom-install sheet
// in the main window, against the stand-in server, over the installs folder
// of the test's home: the vehicle folders listed for a year and for "Other",
// a double click managing a folder and selecting its node through the
// navigator interface (a test double), and the current vehicle's folder
// opened from the Vehicles navigator's nodes, never outside the installs
// folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/fMain.h"
#include "guide/core/uInstallProjects.h"
#include "guide/fInstallCategories.h"
#include "guide/fInstalls.h"
#include "guide/fInstallsInfo.h"
#include "guide/fVehicleCategories.h"
#include "guide/uIntf.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/guide/NavigationTestVehicles.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

// The install navigator as the page sees it: a tree with one node per
// vehicle folder.
class TInstallCategoriesDouble : public IInstallCategories {
public:
    TProjectFolderNodes& GetProjectFolderNodes() override { return projects; }
    TProjectFolderNodes* GetVehicleFolderNodes() override { return &vehicles; }
    void AddVehicle(const std::string& folder) {
        auto* node = new QTreeWidgetItem(&tree, {Q(folder)});
        vehicles.push_back({folder, node});
    }
    QTreeWidget tree;
    TProjectFolderNodes projects;
    TProjectFolderNodes vehicles;
};

class InstallsPageTest : public AppWindowFixture {
protected:
    InstallsPageTest() : AppWindowFixture("torvane-installs-page-") {}

    void SetUp() override {
        AppWindowFixture::SetUp();
        ASSERT_TRUE(StartMainWindow());
        installs = AppInstallsPath();
    }
    void Make(const std::string& vehicle, const std::string& project = "") {
        fs::create_directories(installs + vehicle + (project.empty() ? "" : "/" + project));
    }
    // The grid's Name and Folder values in the grid's order.
    static std::vector<std::pair<std::string, std::string>> Rows(TInstallsPage& page) {
        std::vector<std::pair<std::string, std::string>> rows;
        QAbstractItemModel* shown = page.InstallsGrid()->model();
        for (int r = 0; r < shown->rowCount(); ++r)
            rows.emplace_back(S(shown->index(r, TInstallsPage::NameColumn).data().toString()),
                              S(shown->index(r, TInstallsPage::FolderColumn).data().toString()));
        return rows;
    }

    std::string installs;
};

TEST_F(InstallsPageTest, YearsAndOtherListTheVehicleFoldersWithProjects) {
    Make("2004 Ford   F150   Lariat", "Remote Start");
    Make("2004 Honda Civic"); // no project
    Make("2004 Chevrolet Silverado", "Amp Rack");
    Make("2004", "Alarm");
    Make("Shop Demo", "Display Board");
    Make("-1 Mystery Van", "Stereo");
    Make("Bench", "Test Harness");
    Make(".2004 Hidden", "Project");
    std::ofstream(installs + "2004 Notes.txt") << "notes";

    auto* page = form_->OpenPage<TInstallsPage>();
    ASSERT_NE(page, nullptr);
    page->resize(800, 500);
    page->ShowCategoryInstalls(2004);
    EXPECT_EQ(page->ActiveSheet(), TInstallsPage::FoldersSheet);
    using TRow = std::pair<std::string, std::string>;
    EXPECT_EQ(Rows(*page), (std::vector<TRow>{{"2004", installs + "2004/"},
                                              {"Chevrolet Silverado", installs + "2004 Chevrolet Silverado/"},
                                              {"Ford F150 Lariat", installs + "2004 Ford   F150   Lariat/"}}));
    EXPECT_TRUE(page->InstallsGrid()->isColumnHidden(TInstallsPage::FolderColumn));
    SaveWidgetShot(*page, "installs-year");

    page->ShowUncategorizedInstalls();
    EXPECT_EQ(Rows(*page), (std::vector<TRow>{{"-1 Mystery Van", installs + "-1 Mystery Van/"},
                                              {"Bench", installs + "Bench/"},
                                              {"Shop Demo", installs + "Shop Demo/"}}));
    page->ShowCategoryInstalls(1999);
    EXPECT_TRUE(Rows(*page).empty());
}

TEST_F(InstallsPageTest, ADoubleClickManagesTheFolderAndSelectsItsNode) {
    Make("2004 Ford F150", "Remote Start");
    Make("2004 Ford F150", "Dash Kit");
    Make("2004 Dodge Ram", "Lights");
    auto* page = form_->OpenPage<TInstallsPage>();
    ASSERT_NE(page, nullptr);
    TInstallCategoriesDouble navigator;
    navigator.AddVehicle(installs + "2004 Dodge Ram/");
    navigator.AddVehicle(installs + "2004 Ford F150/");
    page->SetInstallCategories(&navigator);

    page->ShowCategoryInstalls(2004);
    TGridView* grid = page->InstallsGrid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    const QModelIndex ford = grid->model()->index(1, TInstallsPage::NameColumn);
    ASSERT_EQ(ford.data().toString(), "Ford F150");
    emit grid->doubleClicked(ford);

    EXPECT_EQ(page->ActiveSheet(), TInstallsPage::ViewSheet);
    TInstallsBase* frame = page->InstallFrame();
    EXPECT_FALSE(frame->ViewSheetActive());
    EXPECT_EQ(frame->Folder(), installs + "2004 Ford F150/");
    EXPECT_EQ(frame->ProjectPanels().size(), 2u);
    EXPECT_EQ(navigator.tree.currentItem(), navigator.vehicles[1].Node);

    // A project is viewed on the same page.
    page->ViewInstall(installs + "2004 Ford F150/Dash Kit");
    EXPECT_TRUE(frame->ViewSheetActive());
    EXPECT_EQ(frame->Folder(), installs + "2004 Ford F150/Dash Kit/");
    page->SetInstallCategories(nullptr);
}

TEST_F(InstallsPageTest, TheInformationSheetOpensTheCurrentVehiclesFolderAndNothingOutsideTheInstallsFolder) {
    ApplicationData->SelectVehicle(kF150);
    std::string title = AppVehicleTitle();
    const std::string vehicle = VehicleInstallsFolder(installs, title);
    ASSERT_FALSE(vehicle.empty());
    CreateProject(vehicle, "Remote Start", "Two-way remote");
    ApplicationData->SelectVehicle(kF150);
    auto* navigator = qobject_cast<TVehicleCategoriesFrame*>(form_->GroupFrame("VehiclesGroup"));
    ASSERT_NE(navigator, nullptr);
    ASSERT_NE(navigator->InstallsNode, nullptr);
    ASSERT_EQ(navigator->InstallsNode->childCount(), 1);

    TInstallsInfoFrame frame;
    ASSERT_TRUE(frame.ShowVehicleInstalls(navigator->InstallsNode));
    EXPECT_FALSE(frame.ViewSheetActive());
    EXPECT_EQ(frame.Folder(), vehicle);
    EXPECT_EQ(frame.ProjectPanels().size(), 1u);

    ASSERT_TRUE(frame.ShowVehicleInstalls(navigator->InstallsNode->child(0)));
    EXPECT_TRUE(frame.ViewSheetActive());
    EXPECT_EQ(frame.Folder(), vehicle + "Remote Start/");

    // Node texts that would name another folder show nothing.
    for (const char* text : {"..", "../..", "../../../etc", "/etc", "a/../../b", ""}) {
        SCOPED_TRACE(text);
        QTreeWidgetItem hostile({Q(text)});
        EXPECT_FALSE(frame.ShowVehicleInstalls(&hostile));
        EXPECT_EQ(frame.Folder(), vehicle + "Remote Start/");
    }
}

// The Custom Installs command with a vehicle selected and no install yet
// shows that vehicle's installs page (where one is created), not the page
// shown before with a hint to select a vehicle.
TEST_F(InstallsPageTest, TheCustomInstallsCommandShowsTheSelectedVehiclesInstalls) {
    ApplicationData->SelectVehicle(kF150);
    std::string title = AppVehicleTitle();
    form_->FindAction("InstallsAction")->trigger();
    auto* page = qobject_cast<TInstallsPage*>(form_->GetActivePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ActiveSheet(), TInstallsPage::ViewSheet);
    EXPECT_EQ(page->InstallFrame()->Folder(), VehicleInstallsFolder(installs, title));
    auto* navigator = qobject_cast<TInstallCategoriesFrame*>(form_->GroupFrame("InstallsGroup"));
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(S(navigator->HelpPanel()->Caption()), kVehicleInstallsHowToText);
}

// Without a vehicle the navigator says how to add a custom install and the
// page shown stays as it was.
TEST_F(InstallsPageTest, WithoutAVehicleTheHelpSaysHowToAddACustomInstall) {
    ASSERT_LT(ApplicationData->GetCurrentVehicle()->VehicleID, 0);
    form_->FindAction("InstallsAction")->trigger();
    auto* navigator = qobject_cast<TInstallCategoriesFrame*>(form_->GroupFrame("InstallsGroup"));
    ASSERT_NE(navigator, nullptr);
    EXPECT_FALSE(navigator->VehicleSelected());
    EXPECT_EQ(S(navigator->HelpPanel()->Caption()), kInstallsHowToText);
}

TEST_F(InstallsPageTest, AHostileVehicleTitleStaysOneFolderInsideTheInstallsFolder) {
    ExecuteSql("UPDATE vehicles SET trim = '/../../../../tmp/escape' WHERE vehicle_id = 409");
    ApplicationData->SelectVehicle(kF150);
    auto* navigator = qobject_cast<TVehicleCategoriesFrame*>(form_->GroupFrame("VehiclesGroup"));
    ASSERT_NE(navigator, nullptr);
    TInstallsInfoFrame frame;
    frame.SetInstallsRootNode(navigator->InstallsNode);
    ASSERT_TRUE(frame.ShowVehicleInstalls(navigator->InstallsNode));
    const std::string folder = frame.Folder();
    EXPECT_TRUE(IsPathInsideFolder(folder, installs)) << folder;
    EXPECT_EQ(folder.find('/', installs.size()), folder.size() - 1) << folder;
}

} // namespace
} // namespace torvane::test
