// The "Custom Installs" page and the information page's custom-install sheet
// in the main window, against the stand-in server, over the installs folder
// of the test's home: the vehicle folders listed for a year and for "Other",
// a double click managing a folder and selecting its node through the
// navigator interface (a test double), and the current vehicle's folder
// opened from the Vehicles navigator's nodes, never outside the installs
// folder; a project's pictures read on workers through the bounded reader,
// the hostile ones left out.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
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
#include "tests/support/HostilePictures.h"
#include "tests/support/PeakMemory.h"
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

// A photo of Size as a camera writes it.
std::string Photo(QSize size, const char* format = "JPEG") {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes.toStdString();
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs the window's thread until the view's pictures are in.
void WaitForPictures(const TInstallsBase& view) {
    while (view.PicturesLoading())
        WaitForBackgroundWork();
}

std::vector<std::string> Names(const TInstallsBase& view) {
    std::vector<std::string> names;
    for (const std::string& file : view.Files())
        names.push_back(LastPathComponent(file));
    return names;
}

// Nothing in a project's folder holds the window's thread: its pictures are
// read on workers, regular files only, through the bounded reader. A FIFO
// named as a photo (which held the view for good), a link to a device, a
// progressive 20,000 x 20,000 JPEG of 2.3 MB (43 s and 2.3 GB when it was
// decoded), a JPEG of 10,000 scans and a PNG of 1 GB of data stay out of the
// strip, refused from their bytes.
TEST_F(InstallsPageTest, AProjectsPicturesFillTheStripOnWorkersWithoutTheHostileOnes) {
    Make("2004 Ford F150", "Amp Rack");
    const std::string project = installs + "2004 Ford F150/Amp Rack/";
    WriteFile(project + "a dash.jpg", Photo({640, 480}));
    ASSERT_EQ(::mkfifo((project + "b photo.jpg").c_str(), 0600), 0);
    WriteFile(project + "c huge.jpg", CraftedJpeg(20000, 20000, 3, TJpegLayout::Progressive));
    WriteFile(project + "d scans.jpg", ManyScanJpeg(2000, 2000, 10000));
    WriteFile(project + "e door.png", Photo({300, 400}, "PNG"));
    WriteFile(project + "e door.png.txt", "The door panel.");
    ASSERT_EQ(::symlink("/dev/zero", (project + "f zero.jpg").c_str()), 0);
    WriteFile(project + "g bomb.png", PngInflatingPastItsRows(1, 1, 1024));
    WriteFile(project + "h trunk.jpg", Photo({800, 600}));
    ASSERT_EQ(::symlink("/dev/zero", (project + "h trunk.jpg.txt").c_str()), 0);

    TInstallsBase view;
    view.resize(800, 560);
    view.show();
    [[maybe_unused]] const std::optional<long long> rise = PeakResidentRise([&] {
        view.ShowProject(project);
        // The window's thread is back before any picture is read.
        EXPECT_TRUE(view.ViewSheetActive());
        EXPECT_TRUE(view.PicturesLoading());
        EXPECT_EQ(view.ItemIndex(), -1);
        EXPECT_EQ(S(view.ImageNamePanel->Title()), "No Image Selected");
        WaitForPictures(view);
    });
    // In the folder's order.
    std::vector<std::string> names = Names(view);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a dash.jpg", "e door.png", "h trunk.jpg"}));
    EXPECT_EQ(view.ThumbnailStrip->count(), 3);
    EXPECT_EQ(view.ItemIndex(), 0);
    EXPECT_EQ(S(view.ImageNamePanel->Title()), NameWithoutExtension(Names(view)[0]));
    ASSERT_FALSE(view.FullImage->pixmap().isNull());
    EXPECT_LE(view.FullImage->pixmap().width(), view.FullImage->width());
#ifndef __SANITIZE_ADDRESS__
    // The thumbnails and the chosen picture; no decode of the hostile ones.
    if (rise) {
        EXPECT_LT(*rise, 64LL << 20);
    }
#endif
    SaveWidgetShot(view, "installs-project-pictures");

    const auto door = std::find(view.Files().begin(), view.Files().end(), project + "e door.png");
    ASSERT_NE(door, view.Files().end());
    view.ThumbnailStripImageClick(static_cast<int>(door - view.Files().begin()));
    WaitForPictures(view);
    EXPECT_EQ(S(view.ImageNamePanel->Title()), "e door");
    EXPECT_EQ(S(view.ImageNamePanel->Caption()), "The door panel.");
    EXPECT_FALSE(view.FullImage->pixmap().isNull());

    // A description that is no regular file says why in its place; its
    // picture is shown all the same.
    const auto trunk = std::find(view.Files().begin(), view.Files().end(), project + "h trunk.jpg");
    ASSERT_NE(trunk, view.Files().end());
    view.ThumbnailStripImageClick(static_cast<int>(trunk - view.Files().begin()));
    WaitForPictures(view);
    EXPECT_EQ(S(view.ImageNamePanel->Title()), "h trunk");
    EXPECT_NE(S(view.ImageNamePanel->Caption()).find("It is no regular file."), std::string::npos)
        << S(view.ImageNamePanel->Caption());
    EXPECT_FALSE(view.FullImage->pixmap().isNull());
}

// One project's description that cannot be read hides none of the others.
TEST_F(InstallsPageTest, AProjectsUnreadableDescriptionSaysWhyAndTheOthersAreListed) {
    for (const char* project : {"Alarm", "Amp Rack", "Remote Start"})
        Make("2004 Ford F150", project);
    const std::string vehicle = installs + "2004 Ford F150/";
    WriteFile(vehicle + "Alarm/" + kProjectDescriptionFileName, "Two-way alarm.");
    ASSERT_EQ(::symlink("/dev/zero", (vehicle + "Amp Rack/" + kProjectDescriptionFileName).c_str()), 0);
    WriteFile(vehicle + "Remote Start/" + kProjectDescriptionFileName, "Remote start kit.");

    TInstallsBase view;
    view.ShowProjects(vehicle);
    ASSERT_EQ(view.ProjectPanels().size(), 3u);
    const std::string amp = S(view.ProjectPanels()[1]->Caption());
    EXPECT_NE(amp.find("It is no regular file."), std::string::npos) << amp;
    EXPECT_NE(S(view.ProjectPanels()[0]->Caption()).find("Two-way alarm."), std::string::npos);
    EXPECT_NE(S(view.ProjectPanels()[2]->Caption()).find("Remote start kit."), std::string::npos);
}

// The shop may keep its pictures and descriptions elsewhere and link to
// them from a project's folder: what a link leads to is shown as the file
// itself would be; a link to a pipe, a device or a folder stays out of the
// strip, read by no one.
TEST_F(InstallsPageTest, PicturesAndDescriptionsThroughLinksAreShown) {
    Make("2004 Ford F150", "Amp Rack");
    const std::string vehicle = installs + "2004 Ford F150/";
    const std::string project = vehicle + "Amp Rack/";
    const std::string kept = installs + "kept/";
    fs::create_directories(kept);
    WriteFile(kept + "dash.jpg", Photo({640, 480}));
    WriteFile(kept + "dash.txt", "The dash kit, kept elsewhere.");
    WriteFile(kept + "project.txt", "An amp rack under the seat.");
    ASSERT_EQ(::mkfifo((kept + "pipe").c_str(), 0600), 0);
    fs::create_symlink(kept + "dash.jpg", project + "a dash.jpg");
    fs::create_symlink(kept + "dash.txt", project + "a dash.jpg.txt");
    fs::create_symlink(kept + "project.txt", project + kProjectDescriptionFileName);
    fs::create_symlink(kept + "pipe", project + "b pipe.jpg");
    fs::create_symlink("/dev/zero", project + "c zero.jpg");
    fs::create_symlink(kept, project + "d folder.jpg");

    TInstallsBase view;
    view.ShowProjects(vehicle);
    ASSERT_EQ(view.ProjectPanels().size(), 1u);
    const std::string listed = S(view.ProjectPanels()[0]->Caption());
    EXPECT_NE(listed.find("An amp rack under the seat."), std::string::npos) << listed;

    view.resize(800, 560);
    view.show();
    view.ShowProject(project);
    WaitForPictures(view);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"a dash.jpg"}));
    EXPECT_EQ(S(view.ProjectNamePanel->Caption()), "An amp rack under the seat.");
    EXPECT_EQ(S(view.ImageNamePanel->Title()), "a dash");
    EXPECT_EQ(S(view.ImageNamePanel->Caption()), "The dash kit, kept elsewhere.");
    EXPECT_FALSE(view.FullImage->pixmap().isNull());
}

// Filled anew after a picture is added or removed, the strip keeps its order
// and shows the thumbnails it had at once; the chosen picture follows.
TEST_F(InstallsPageTest, AddedAndRemovedPicturesKeepTheStripsOrderAndChoice) {
    Make("2004 Ford F150", "Amp Rack");
    const std::string project = installs + "2004 Ford F150/Amp Rack/";
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        WriteFile(project + name, Photo({320, 240}));
    TInstallsBase view;
    view.ShowProject(project);
    WaitForPictures(view);
    // The folder's order, whatever it is.
    std::vector<std::string> order = Names(view);
    ASSERT_EQ(order.size(), 3u);
    view.ThumbnailStripImageClick(1);
    const auto broadcast = [&view](std::int32_t msg, const std::string& path) {
        TInstallChange change;
        change.Path = path;
        view.InstallChanged(msg, &change);
    };
    const auto without = [&order](const std::string& name) {
        order.erase(std::find(order.begin(), order.end(), name));
        return order;
    };
    const auto chosen = [&view] { return view.ItemIndex() < 0 ? std::string() : Names(view)[view.ItemIndex()]; };

    // Added elsewhere: the chosen picture stays; those shown come back
    // unread, the new one follows.
    const std::string second = order[1];
    WriteFile(project + "d.jpg", Photo({320, 240}));
    broadcast(kInstallImageAdded, project + "d.jpg");
    EXPECT_EQ(Names(view), order);
    EXPECT_EQ(chosen(), second);
    WaitForPictures(view);
    order.push_back("d.jpg");
    EXPECT_EQ(Names(view), order);
    EXPECT_EQ(chosen(), second);

    // The chosen one removed: the next is chosen; at the end, the one before.
    const std::string third = order[2];
    std::filesystem::remove(project + second);
    broadcast(kInstallImageRemoved, project + second);
    EXPECT_EQ(Names(view), without(second));
    EXPECT_EQ(chosen(), third);
    view.ThumbnailStripImageClick(2);
    std::filesystem::remove(project + "d.jpg");
    broadcast(kInstallImageRemoved, project + "d.jpg");
    EXPECT_EQ(Names(view), without("d.jpg"));
    EXPECT_EQ(chosen(), third);
    // Another one removed: the chosen picture stays.
    const std::string first = order[0];
    std::filesystem::remove(project + first);
    broadcast(kInstallImageRemoved, project + first);
    EXPECT_EQ(Names(view), without(first));
    EXPECT_EQ(chosen(), third);
    EXPECT_EQ(S(view.ImageNamePanel->Title()), NameWithoutExtension(third));
    WaitForPictures(view);
    EXPECT_FALSE(view.FullImage->pixmap().isNull());
}

} // namespace
} // namespace torvane::test
