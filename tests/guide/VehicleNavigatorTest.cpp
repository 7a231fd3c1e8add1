// The Vehicles navigator and the custom-install project view in the main
// window, against the stand-in server on an ephemeral loopback port: the
// favourites and their registry key, the sections and what never shows, the
// keys that open the selection, the common installs' bottom panel, and
// projects created and renamed from the project view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/fCategoriesBase.h"
#include "app/shell/fMain.h"
#include "community/core/ForumLabels.h"
#include "guide/GuideNodeKinds.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/uInstallProjects.h"
#include "guide/fDescriptionBase.h"
#include "guide/fInfo.h"
#include "guide/fInstallsBase.h"
#include "guide/fTabularGroup.h"
#include "guide/fTabularInfo.h"
#include "guide/fVehicleCategories.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/guide/CommonInstallsWait.h"
#include "tests/guide/NavigationTestVehicles.h"
#include "tests/support/WidgetShot.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

// Opens the Vehicles group of the main window, selects vehicles through ApplicationData and checks
// the trees, panels, pages, registry values and project folders that result. A test calls Start
// first, which fetches the navigator frame, and then selects a vehicle and waits for the common
// installs, which load in the background. Changes to the server's data or to stored settings come
// before Start when the window has to begin with them. Modal dialogs are answered by a timer set
// before the call that opens them, and project changes are followed through the application's
// message dispatcher.
class VehicleNavigatorTest : public AppWindowFixture {
protected:
    VehicleNavigatorTest() : AppWindowFixture("torvane-navigator-server-") {}

    // Can run again after CloseMainWindow: it then points frame at the navigator of the new
    // window. The two checks guard the pointer that the other helpers use without testing it.
    void Start() {
        ASSERT_TRUE(StartMainWindow());
        frame = qobject_cast<TVehicleCategoriesFrame*>(form_->GroupFrame("VehiclesGroup"));
        ASSERT_NE(frame, nullptr);
        form_->SetActiveNavigationGroup("VehiclesGroup");
    }

    void SelectF150() {
        ApplicationData->SelectVehicle(kF150);
        ASSERT_NE(frame->VehicleInfoNode, nullptr);
        // The common-install tree is complete only after the background load, so tests that read
        // it straight after this call depend on the wait.
        ASSERT_TRUE(WaitForCommonInstalls(*frame));
    }

    // The captions of the common-install tree's top-level lines.
    QStringList TopCaptions() {
        QStringList captions;
        for (int i = 0; i < frame->CommonInstallsTree()->topLevelItemCount(); ++i)
            captions << frame->CommonInstallsTree()->topLevelItem(i)->text(0);
        return captions;
    }

    // Gives the first node with this exact caption in the order the tree is walked, or null. The
    // tree must really be a TNavigatorTree, since the cast is not checked at run time.
    QTreeWidgetItem* FindText(QTreeWidget* tree, const QString& text) {
        QTreeWidgetItem* found = nullptr;
        static_cast<TNavigatorTree*>(tree)->ForEachItem([&](QTreeWidgetItem* node) {
            if (!found && node->text(0) == text)
                found = node;
        });
        return found;
    }

    // The node of a horizontal category by its caption (an attribute
    // category may have the same).
    QTreeWidgetItem* FindHorizontal(const QString& caption) {
        QTreeWidgetItem* found = nullptr;
        // The kind is tested along with the caption: "Speakers", for one, is both an attribute
        // category and a horizontal one, and FindText could return either.
        frame->CategoryTree()->ForEachItem([&](QTreeWidgetItem* node) {
            if (!found && NodeKind(node) == kHorizontalCategoryNode && node->text(0) == caption)
                found = node;
        });
        return found;
    }

    // Sends the release alone, without a press, so the tree does not move its current item first.
    // sendEvent delivers at once, and the result can be checked on the next line.
    static void ReleaseKey(QWidget* tree, int key) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(tree, &release);
    }

    // Answers the next modal dialog of type T with the given name.
    template <class T> static void AnswerDialog(const std::string& name) {
        // The timer fires when events are next processed, which is inside the dialog's own modal
        // loop, so this must be called before the code that opens the dialog. The name is captured
        // by copy because the lambda runs after this function has returned.
        QTimer::singleShot(0, [name] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->NameEdit->setText(Q(name));
            dialog->OkButtonClick();
            // If OK did not accept the name the dialog would stay open and its modal loop would
            // hold the test; rejecting it lets the caller return.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // Built from the title of the vehicle selected at the moment, so a vehicle must be selected
    // first. Callers append project names directly to the result.
    std::string VehicleFolder() {
        std::string title = AppVehicleTitle();
        return VehicleInstallsFolder(AppInstallsPath(), title);
    }

    // Belongs to the main window and is only borrowed here: it must not be used after
    // CloseMainWindow until Start has set it again.
    TVehicleCategoriesFrame* frame = nullptr;
};

// Follows a favourite from the drop through the registry to a closed window, with the cases in
// which a drop is refused.
TEST_F(VehicleNavigatorTest, FavouritesLiveUnderTheFramesKeyAndTheHintShowsWithoutThem) {
    Start();
    // No vehicle yet: only the two actions, no favourites area.
    EXPECT_EQ(frame->CategoryTree()->topLevelItemCount(), 2);
    // Checked before a vehicle is selected, as the whole area appears with the first selection.
    EXPECT_TRUE(frame->FavoritesHeaderPanel()->isHidden());
    SelectF150();

    EXPECT_FALSE(frame->FavoritesHeaderPanel()->isHidden());
    EXPECT_FALSE(frame->NoFavoritesPanel()->isHidden());
    EXPECT_TRUE(frame->FavoritesPanel()->isHidden());
    EXPECT_EQ(frame->NoFavLabel()->text(), "Drag Your Favorite Folders Here");
    // The warnings category is never listed.
    frame->CategoryTree()->ForEachItem([](QTreeWidgetItem* node) {
        // Nodes of other kinds give null here and are skipped, so only attribute categories have
        // their id compared.
        if (auto* category = NodeObjectAs<ThvAttributeCategory>(node, kAttributeCategoryNode)) {
            EXPECT_NE(category->CategoryId(), 254) << S(node->text(0));
        }
    });
    EXPECT_EQ(FindText(frame->CategoryTree(), "Warnings"), nullptr);

    QTreeWidgetItem* speakers = FindText(frame->CategoryTree(), "Speakers");
    ASSERT_NE(speakers, nullptr);
    frame->CategoryTree()->setCurrentItem(speakers);
    EXPECT_EQ(frame->GetNodeCode(speakers), "AC;22");
    // The drag methods receive the source tree and work on its current item, which is why the test
    // sets the current item before each of them.
    ASSERT_TRUE(frame->NoFavoritesPanelDragOver(frame->CategoryTree()));
    frame->NoFavoritesPanelDragDrop(frame->CategoryTree());
    ASSERT_EQ(frame->Favorites().Count(), 1);
    // Written at once: a program ended now without a word keeps it.
    const std::string key = std::string(kApplicationKey) + "FavoriteCategories\\VehicleCategories\\";
    // The caption is the name of the registry value and the node code its content, with the empty
    // text as the answer when the value is missing.
    EXPECT_EQ(ReadStringOr(key, "Speakers", ""), "AC;22");
    EXPECT_FALSE(frame->FavoritesPanel()->isHidden());
    EXPECT_TRUE(frame->NoFavoritesPanel()->isHidden());
    // One favourite makes one line: the font's height plus 3, and 8 more for the panel. With a
    // font 15 high that is 15 + 3 + 8 = 26.
    EXPECT_EQ(frame->FavoritesPanel()->height(), QFontMetrics(frame->FavoritesTree()->font()).height() + 3 + 8);
    // Already a favourite, and a topic or folder without a code: refused.
    frame->CategoryTree()->setCurrentItem(speakers);
    EXPECT_FALSE(frame->NoFavoritesPanelDragOver(frame->CategoryTree()));
    frame->CategoryTree()->setCurrentItem(frame->InstallsNode);
    EXPECT_TRUE(frame->NoFavoritesPanelDragOver(frame->CategoryTree())); // "CI"
    // The "Documents" shortcut of the common installs, and a name that
    // differs from a favourite's only in case.
    QTreeWidgetItem* shortcut = FindText(frame->CommonInstallsTree(), "Documents");
    ASSERT_NE(shortcut, nullptr);
    frame->CommonInstallsTree()->setCurrentItem(shortcut);
    ASSERT_TRUE(frame->NoFavoritesPanelDragOver(frame->CommonInstallsTree()));
    frame->NoFavoritesPanelDragDrop(frame->CommonInstallsTree());
    ASSERT_EQ(frame->Favorites().Count(), 2);
    // A shortcut has no category id, so its code is built from the name of its action.
    EXPECT_EQ(frame->Favorites().Items(1)->Code, "CIACT;DocumentsAction");
    // The caption and the stored code are both changed so that the code check no longer matches,
    // AC;22 against AC;99, and the name alone can cause the refusal.
    speakers->setText(0, "SPEAKERS");
    frame->Favorites().Items(0)->Code = "AC;99"; // another code, the same name but its case
    frame->CategoryTree()->setCurrentItem(speakers);
    dialogs_->Clear();
    frame->NoFavoritesPanelDragDrop(frame->CategoryTree());
    EXPECT_EQ(frame->Favorites().Count(), 2);
    // The refusal by name is told to the user in one dialog, and the number of favourites stays at
    // 2.
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    // Put back, because the favourite has to find its node by this code in the next step.
    frame->Favorites().Items(0)->Code = "AC;22";

    // Opening the favourite finds its node again.
    frame->FavoritesTree()->setCurrentItem(frame->FavoritesTree()->topLevelItem(0));
    // The node's caption is now "SPEAKERS" while the favourite still says "Speakers", so the match
    // comes from the code.
    EXPECT_EQ(frame->GetSelectedFavoriteNode(), FindText(frame->CategoryTree(), "SPEAKERS"));
    SaveWidgetShot(*form_, "nav-favourites");

    CloseMainWindow();
    // Closing the window must leave both values as they were written at the drops.
    EXPECT_EQ(ReadStringOr(key, "Speakers", ""), "AC;22");
    EXPECT_EQ(ReadStringOr(key, "Documents", ""), "CIACT;DocumentsAction");
}

// A topic about the vehicle whose subject is as long as a content server
// cares to make it: its node shows the beginning, as every forum line does.
TEST_F(VehicleNavigatorTest, ALongTopicSubjectIsCutInItsNode) {
    // hex turns 350000 zero bytes into 700000 digits, and each "00" becomes "ab ", so with "begin
    // " the subject has 1050006 characters. It is changed before the window starts, so the first
    // load already meets it.
    ExecuteSql("UPDATE forum_topics SET subject = 'begin ' || replace(hex(zeroblob(350000)), '00', 'ab ') "
               "WHERE topic_id = 5001");
    Start();
    SelectF150();
    ASSERT_NE(frame->CommunityNode, nullptr);
    int cut = 0;
    for (int i = 0; i < frame->CommunityNode->childCount(); ++i) {
        const QString subject = frame->CommunityNode->child(i)->text(0);
        // The label may go past the limit by three characters and no more; this holds for the
        // ordinary topics too.
        EXPECT_LE(subject.size(), qsizetype(kMaxForumLabelChars + 3)) << S(subject.left(40));
        cut += subject.startsWith("begin ab ab") ? 1 : 0;
    }
    // Exactly one node must start with the long subject; otherwise the length check could pass
    // without having met it.
    EXPECT_EQ(cut, 1);
}

// The key release opens the node, so the test needs only a current item and a release event for
// each key.
TEST_F(VehicleNavigatorTest, PageAndArrowKeysOpenTheSelectionOnKeyUpButHomeAndEndDoNot) {
    Start();
    SelectF150();
    QTreeWidgetItem* general = FindText(frame->CategoryTree(), "General");
    ASSERT_NE(general, nullptr);
    frame->CategoryTree()->setCurrentItem(general);
    struct TCase {
        int Key;
        bool Opens;
    } cases[] = {{Qt::Key_PageUp, true}, {Qt::Key_PageDown, true}, {Qt::Key_Left, true},
                 {Qt::Key_Up, true},     {Qt::Key_Right, true},    {Qt::Key_Down, true},
                 {Qt::Key_Home, false},  {Qt::Key_End, false},     {Qt::Key_A, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        // Back to the home page before each key. Without this, a page opened by one key would make
        // the next appear to work, and the keys that must do nothing could not be told apart.
        form_->ShowPage(std::string("THomePage"));
        ASSERT_EQ(qobject_cast<TInfoPage*>(form_->GetActivePage()), nullptr);
        ReleaseKey(frame->CategoryTree(), c.Key);
        EXPECT_EQ(qobject_cast<TInfoPage*>(form_->GetActivePage()) != nullptr, c.Opens);
    }
    // The common-installs tree follows the same keys.
    frame->CommonInstallsTree()->setCurrentItem(FindText(frame->CommonInstallsTree(), "Browse All Vehicles"));
    form_->ShowPage(std::string("THomePage"));
    // Home must leave the home page in place; the release of Down then opens the page of the same
    // current item.
    ReleaseKey(frame->CommonInstallsTree(), Qt::Key_Home);
    EXPECT_EQ(S(form_->GetActivePage()->metaObject()->className()), "torvane::THomePage");
    ReleaseKey(frame->CommonInstallsTree(), Qt::Key_Down);
    EXPECT_EQ(S(form_->GetActivePage()->metaObject()->className()), "torvane::TBrowsePage");
}

TEST_F(VehicleNavigatorTest, AStoredHeightAtTheHeadersShowsTheCollapsedPanelAndAClickExpandsIt) {
    // Stored before the window starts, because the navigator takes its panel height from this
    // setting when it is set up.
    WriteInteger(kApplicationKey, "BottomPanelHeight", 12);
    Start();
    SelectF150();
    EXPECT_FALSE(frame->BottomPanel()->isHidden());
    // The stored 12 is below the header's height, so the panel is shown collapsed at 19.
    EXPECT_EQ(frame->BottomPanel()->height(), 19);
    EXPECT_EQ(frame->HeaderPanel()->Caption(), "Click to display All Folders");
    EXPECT_EQ(frame->HeaderPanel()->ImageIndex(), 131);
    frame->HeaderPanelClick();
    // No usable expanded height is known yet, so the click falls back to 128 and not to the stored
    // 12.
    EXPECT_EQ(frame->BottomPanel()->height(), 128);
    EXPECT_EQ(frame->HeaderPanel()->Caption(), "All Folders");
    EXPECT_EQ(frame->HeaderPanel()->ImageIndex(), 132);

    // Dragged down to the header, the next click expands it to 128 again.
    frame->resize(305, 600);
    // Moving down by 500 would go far past the end; the panel stops at the height of its header.
    frame->Splitter()->MoveBy(500);
    EXPECT_EQ(frame->BottomPanel()->height(), 19);
    frame->HeaderPanelClick();
    EXPECT_EQ(frame->BottomPanel()->height(), 128);
    // Moving up makes the panel taller: 128 + 60 = 188. Collapsing then remembers this height, and
    // the last click brings back 188 where the earlier ones gave 128.
    frame->Splitter()->MoveBy(-60);
    frame->HeaderPanelClick();
    EXPECT_EQ(frame->BottomPanel()->height(), 19);
    frame->HeaderPanelClick();
    EXPECT_EQ(frame->BottomPanel()->height(), 188);
    CloseMainWindow();
}

// One project is followed from the dialog to the disk, the message, the navigator and the view,
// and then through a rename.
TEST_F(VehicleNavigatorTest, ANewProjectWritesItsDescriptionAnnouncesItselfAndSortsIntoPlace) {
    Start();
    SelectF150();
    const std::string vehicleFolder = VehicleFolder();
    ASSERT_FALSE(vehicleFolder.empty());
    // Created in reverse order, so a sorted result cannot come from the order of creation.
    for (const char* name : {"Zeta Alarm", "Alpha Amp"})
        CreateProject(vehicleFolder, name, "");
    // Selecting the same vehicle again makes the navigator read the project folders just created
    // behind its back.
    ApplicationData->SelectVehicle(kF150);
    ASSERT_EQ(frame->InstallsNode->childCount(), 2);

    std::vector<std::pair<std::int32_t, std::string>> heard;
    ThvMessageReceiver listener;
    listener.OnMessage = [&](std::int32_t code, void* data, ThvMessageReceiver*) {
        // Only codes in this range carry a TInstallChange. The test on the code must come before
        // the cast, as the dispatcher passes on other messages too.
        if (code >= kInstallProjectCreated && code <= kInstallImageEdited)
            heard.emplace_back(code, static_cast<TInstallChange*>(data)->Path);
    };
    listener.AddDispatcher(ApplicationData->GetMessageDispatcher());

    TInstallsBase view;
    // Links the view to the navigator, so that a project created in the view can be selected in
    // the tree.
    view.SetInstallCategories(frame);
    view.ShowProjects(vehicleFolder);
    EXPECT_EQ(view.ProjectPanels().size(), 2u);
    AnswerDialog<TInstallDescriptionForm>("  Beta Remote Start ");
    // Returns only after the dialog has closed, so the checks below see the finished project. The
    // spaces around the typed name are gone from the folder name.
    view.CreateProjectLinkClick();

    const std::string project = vehicleFolder + "Beta Remote Start/";
    ASSERT_TRUE(PathExists(project + "project_description.txt"));
    // The description was left empty, yet the file must exist; the view shows a standing text for
    // it instead of an empty caption.
    EXPECT_EQ(FileToString(project + "project_description.txt"), "");
    ASSERT_EQ(heard.size(), 1u);
    // One message only, and its path ends with a slash like the view's own folder.
    EXPECT_EQ(heard[0], std::make_pair(kInstallProjectCreated, project));
    std::vector<std::string> order;
    for (int i = 0; i < frame->InstallsNode->childCount(); ++i)
        order.push_back(S(frame->InstallsNode->child(i)->text(0)));
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha Amp", "Beta Remote Start", "Zeta Alarm"}));
    EXPECT_TRUE(view.ViewSheetActive());
    EXPECT_EQ(view.Folder(), project);
    EXPECT_EQ(S(view.ProjectNamePanel->Caption()), "No description available");
    // The view selected the new project's node in the navigator.
    EXPECT_EQ(frame->CategoryTree()->currentItem(), FindText(frame->CategoryTree(), "Beta Remote Start"));

    // A project of another vehicle changes nothing here.
    TInstallChange other;
    // The path lies under another vehicle's folder, which is how the navigator can tell that the
    // message is not about the vehicle shown.
    other.Path = AppInstallsPath() + "2012 Ford Mustang Coupe GT/Other/";
    ApplicationData->GetMessageDispatcher()->Broadcast(kInstallProjectCreated, &other, nullptr);
    EXPECT_EQ(frame->InstallsNode->childCount(), 3);

    // Renamed from the view, the node and its folder follow.
    AnswerDialog<TInstallDescriptionForm>("Gamma Remote Start");
    view.ProjectNamePanelClick();
    EXPECT_EQ(view.Folder(), vehicleFolder + "Gamma Remote Start/");
    EXPECT_NE(FindText(frame->CategoryTree(), "Gamma Remote Start"), nullptr);
    bool listed = false;
    // The navigator keeps its own list of project paths beside the tree, and a new caption alone
    // would not show that the path was updated.
    for (const TProjectFolderNode& entry : frame->GetProjectFolderNodes())
        listed = listed || entry.Path == vehicleFolder + "Gamma Remote Start/";
    EXPECT_TRUE(listed);
    // The callback refers to local variables of this test, so it leaves the dispatcher before they
    // go.
    listener.RemoveDispatcher(ApplicationData->GetMessageDispatcher());
}

// The rename is made to fail after the dialog has opened. View, navigator and disk must then still
// agree on the old name.
TEST_F(VehicleNavigatorTest, AFailedRenameLeavesTheViewAsItWasAndShowsTheError) {
    Start();
    SelectF150();
    const std::string vehicleFolder = VehicleFolder();
    const std::string project = CreateProject(vehicleFolder, "Dash Kit", "the dash");
    ApplicationData->SelectVehicle(kF150);
    int edits = 0;
    ThvMessageReceiver listener;
    // Adds 1 for each edit message and 0 for others, so a failed rename has to leave the sum at 0.
    listener.OnMessage = [&](std::int32_t code, void*, ThvMessageReceiver*) { edits += code == kInstallProjectEdited; };
    listener.AddDispatcher(ApplicationData->GetMessageDispatcher());
    TInstallsBase view;
    view.ShowProject(project);

    // The vehicle folder made read-only (where permissions bind), and the
    // project taken away by another program while the dialog was open.
    struct TCase {
        const char* Name;
        // Break runs while the dialog is open, just before OK, and Mend as soon as the click has
        // returned.
        std::function<void()> Break;
        std::function<void()> Mend;
    };
    std::vector<TCase> cases;
    // Root is not held back by permission bits, so the read-only folder would not make the rename
    // fail and the case is left out.
    if (::geteuid() != 0)
        cases.push_back({"read-only folder", [&] { ::chmod(vehicleFolder.c_str(), 0555); },
                         [&] { ::chmod(vehicleFolder.c_str(), 0755); }});
    cases.push_back({"project gone", [&] { fs::rename(project, vehicleFolder + ".away"); },
                     [&] { fs::rename(vehicleFolder + ".away", project); }});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        dialogs_->Clear();
        // Written out here instead of using AnswerDialog, because the break has to fall between
        // typing the name and pressing OK. Holding c by reference works since the modal call below
        // ends within the same pass of the loop.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<TInstallDescriptionForm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->NameEdit->setText("Renamed Kit");
            c.Break();
            dialog->OkButtonClick();
        });
        view.ProjectNamePanelClick();
        // Mended before the checks, since the description is read from the project's original
        // place, and the next case needs the folder whole as well.
        c.Mend();

        EXPECT_EQ(view.Folder(), project);
        EXPECT_EQ(S(view.ProjectNamePanel->Title()), "Dash Kit");
        EXPECT_EQ(edits, 0);
        // The dialogs are cleared at the start of each case, so one means that this failure was
        // reported once.
        ASSERT_EQ(dialogs_->Shown().size(), 1u);
        EXPECT_EQ(dialogs_->Shown()[0].Options.MainIcon, TTaskDialogIcon::Error);
        EXPECT_FALSE(PathExists(vehicleFolder + "Renamed Kit"));
        EXPECT_EQ(FileToString(project + "project_description.txt"), "the dash");
        // The navigator must still list the project under its old name.
        EXPECT_NE(FindText(frame->CategoryTree(), "Dash Kit"), nullptr);
    }
    listener.RemoveDispatcher(ApplicationData->GetMessageDispatcher());
}

// Horizontal categories have codes beginning with HC, and opening one leads to the tabular sheet
// of the information page.
TEST_F(VehicleNavigatorTest, AHorizontalCategoryIsANodeAndAFavouriteThatOpensTheTabularSheet) {
    Start();
    form_->resize(1100, 760);
    ASSERT_TRUE(ShowAndActivate(*form_));
    SelectF150();
    QTreeWidgetItem* wiring = FindHorizontal("Wiring");
    ASSERT_NE(wiring, nullptr);
    EXPECT_EQ(wiring->parent(), frame->VehicleInfoNode);
    EXPECT_NE(FindHorizontal("Speakers"), nullptr);
    EXPECT_EQ(frame->GetNodeCode(wiring), "HC;1");

    // The old selection is cleared and the node selected explicitly, because the check after the
    // rebuild is about the selected state and not only the current item.
    frame->CategoryTree()->clearSelection();
    frame->CategoryTree()->setCurrentItem(wiring);
    wiring->setSelected(true);
    frame->OpenNode(wiring);
    QApplication::processEvents();
    auto* page = qobject_cast<TInfoPage*>(form_->GetActivePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ActivePageIndex(), TInfoPage::TabularSheet);
    std::vector<QString> groups;
    // Captions are taken in the order of the group frames, so the comparison covers their order as
    // well as their names.
    for (TTabularGroupFrame* group : page->TabularInfoFrame()->GroupFrames())
        groups.push_back(group->HeaderPanel()->Caption());
    EXPECT_EQ(groups, (std::vector<QString>{"Ignition Harness", "Door Locks"}));
    SaveWidgetShot(*form_, "nav-tabular-sheet");

    // A rebuild makes the node anew and keeps it selected.
    frame->RebuildVehicleBranches();
    // The rebuild replaces the nodes, so the earlier pointer must not be used again and the node
    // is looked up anew.
    QTreeWidgetItem* again = FindHorizontal("Wiring");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isSelected());

    ThvCategoryFavorite favourite{"HC;2", "Speakers"};
    // The attribute category "Speakers" has the same caption; the code HC;2 decides for the
    // horizontal one.
    EXPECT_EQ(frame->FindFavoriteNode(&favourite), FindHorizontal("Speakers"));
    EXPECT_EQ(frame->GetFavoriteImageIndex(&favourite), kTabularCategoryImage);
    // The name still matches a node while the code matches none, so the result must be null and
    // not a guess by name.
    favourite.Code = "HC;99";
    EXPECT_EQ(frame->FindFavoriteNode(&favourite), nullptr);
}

// With blank values hidden a common install is listed by its own values
// when it has attributes, and by those below it when it only groups others.
TEST_F(VehicleNavigatorTest, BlankCommonInstallsAreHiddenByTheirOwnAttributes) {
    // Attribute 3099 is new and gets no values, so installs that rely on it are blank. Install 6
    // has that blank attribute and a child, 61, using 3011; install 7 has no attributes and groups
    // 71 with 3011 and 72 with 3099.
    ExecuteSql(R"sql(
INSERT INTO attributes VALUES (3099, 31, 0, 8, 'Spare Wire', '', '', 99);
INSERT INTO "CommonInstallCategories" VALUES
  (6, 0, 'Blank Install', 6, 43525.3, 45779.3), (61, 6, 'Below Blank', 1, 43525.3, 45779.3),
  (7, 0, 'Grouping Only', 7, 43525.3, 45779.3), (71, 7, 'Grouped Install', 1, 43525.3, 45779.3),
  (72, 7, 'Grouped Blank', 2, 43525.3, 45779.3);
INSERT INTO "CommonInstallAttributes" VALUES (6, 3099, 43525.3, 45779.3), (61, 3011, 43525.3, 45779.3),
  (71, 3011, 43525.3, 45779.3), (72, 3099, 43525.3, 45779.3);
)sql");
    Start();
    SelectF150();
    QTreeWidget* tree = frame->CommonInstallsTree();
    ApplicationData->SetSuppressBlankValues(false);
    for (const char* caption : {"Blank Install", "Below Blank", "Grouping Only", "Grouped Install", "Grouped Blank"})
        EXPECT_NE(FindText(tree, caption), nullptr) << caption << " is listed while blanks show";

    // Install 6 is blank by its own attribute and takes 61 with it, although 61 has a value.
    // Install 7 has nothing of its own and stays because of 71, while 72 is dropped.
    ApplicationData->SetSuppressBlankValues(true);
    struct TExpected {
        const char* Caption;
        bool Listed;
    };
    for (const TExpected& expected :
         {TExpected{"Blank Install", false}, TExpected{"Below Blank", false}, TExpected{"Grouping Only", true},
          TExpected{"Grouped Install", true}, TExpected{"Grouped Blank", false}})
        EXPECT_EQ(FindText(tree, expected.Caption) != nullptr, expected.Listed) << expected.Caption;
}

// The common installs come from a thread of their own: meanwhile a loading
// line stands in their place and the rest of the navigator works; they are
// listed for the vehicle selected when they arrive, whichever was selected
// when the load began.
TEST_F(VehicleNavigatorTest, CommonInstallsArriveForTheVehicleSelectedWhenTheyDo) {
    constexpr std::int32_t kMustang = 917;
    // The new attribute has a value for vehicle 409 alone, so the install built on it shows which
    // vehicle the list was made for.
    ExecuteSql(R"sql(
INSERT INTO attributes VALUES (3098, 31, 0, 8, 'Trailer Wire', '', '', 98);
INSERT INTO attribute_values (vehicle_id, attribute_id, value) VALUES (409, 3098, 'BROWN');
INSERT INTO "CommonInstallCategories" VALUES (8, 0, 'Trailer Hitch Wiring', 8, 43525.3, 45779.3);
INSERT INTO "CommonInstallAttributes" VALUES (8, 3098, 43525.3, 45779.3);
)sql");
    // Both directions are needed: a list made for the first vehicle would miss the install in one
    // case and show it wrongly in the other.
    const struct {
        std::int32_t First, Then;
        bool Listed;
    } cases[] = {{kMustang, kF150, true}, {kF150, kMustang, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Then);
        // A run of its own: the module's tables are filled once a run.
        Start();
        // With blanks shown, the install would be listed for both vehicles and the test could not
        // tell them apart.
        ApplicationData->SetSuppressBlankValues(true);
        ApplicationData->SelectVehicle(c.First);
        // Checked straight after the selection and before any wait, while the load is still under
        // way.
        ASSERT_TRUE(frame->CommonInstallsLoading());
        ASSERT_NE(frame->CommonInstallStatusNode(), nullptr);
        EXPECT_EQ(frame->CommonInstallStatusNode()->text(0), "Loading common installs...");
        EXPECT_TRUE(frame->CommonInstallNodes().empty());
        // The vehicle actions and the shortcuts are there and work.
        EXPECT_EQ(TopCaptions().mid(0, 3),
                  (QStringList{"Select a Vehicle", "Browse All Vehicles", "Loading common installs..."}));
        EXPECT_NE(FindText(frame->CommonInstallsTree(), "Custom Installs"), nullptr);
        EXPECT_NE(frame->VehicleInfoNode, nullptr);
        // The next vehicle before the answer is back.
        ApplicationData->SelectVehicle(c.Then);
        // The wait covers the load begun for the first vehicle, and by its end the second one is
        // selected.
        ASSERT_TRUE(WaitForCommonInstalls(*frame));
        EXPECT_EQ(frame->CommonInstallStatusNode(), nullptr);
        EXPECT_EQ(ApplicationData->CurrentVehicleId(), c.Then);
        EXPECT_FALSE(frame->CommonInstallNodes().empty());
        EXPECT_EQ(FindText(frame->CommonInstallsTree(), "Trailer Hitch Wiring") != nullptr, c.Listed);
        // The window is closed so that the next pass starts a new one and loads again; frame is
        // unusable until then.
        CloseMainWindow();
    }
}

TEST_F(VehicleNavigatorTest, AFailedCommonInstallLoadShowsWhyAndTheNextSelectionLoadsThem) {
    // With its table renamed, the server cannot answer the query for the install attributes, so
    // the load fails while the other data stays readable.
    ExecuteSql(R"sql(ALTER TABLE "CommonInstallAttributes" RENAME TO "CommonInstallAttributesAway")sql");
    Start();
    ApplicationData->SelectVehicle(kF150);
    // The wait also ends when the load fails, so success here means finished and not loaded.
    ASSERT_TRUE(WaitForCommonInstalls(*frame));
    ASSERT_NE(frame->CommonInstallStatusNode(), nullptr);
    // Only the fixed beginning is compared; the reason after it comes from the failure itself.
    EXPECT_TRUE(frame->CommonInstallStatusNode()->text(0).startsWith("The common installs could not be loaded: "))
        << S(frame->CommonInstallStatusNode()->text(0));
    EXPECT_TRUE(frame->CommonInstallNodes().empty());
    SaveWidgetShot(*frame, "nav-common-installs-failed");
    // The rest of the navigator is there and works.
    QTreeWidgetItem* speakers = FindText(frame->CategoryTree(), "Speakers");
    ASSERT_NE(speakers, nullptr);
    frame->CategoryTree()->setCurrentItem(speakers);
    frame->OpenNode(speakers);
    EXPECT_NE(qobject_cast<TInfoPage*>(form_->GetActivePage()), nullptr);
    ASSERT_NE(FindText(frame->CommonInstallsTree(), "Documents"), nullptr);

    ExecuteSql(R"sql(ALTER TABLE "CommonInstallAttributesAway" RENAME TO "CommonInstallAttributes")sql");
    // Selecting the same vehicle is enough to start a new load, so the failure is not kept as a
    // final answer.
    ApplicationData->SelectVehicle(kF150);
    EXPECT_TRUE(frame->CommonInstallsLoading());
    ASSERT_TRUE(WaitForCommonInstalls(*frame));
    EXPECT_EQ(frame->CommonInstallStatusNode(), nullptr);
    EXPECT_FALSE(frame->CommonInstallNodes().empty());
    EXPECT_EQ(frame->CommonInstallsTree()->topLevelItem(2)->text(0), "Radio Replacement");
}

// Takes pictures of the navigator's main states and checks the first selection along the way.
TEST_F(VehicleNavigatorTest, Screenshots) {
    // High enough to open the bottom panel expanded, so the pictures show the trees and not just
    // the header.
    WriteInteger(kApplicationKey, "BottomPanelHeight", 180);
    Start();
    form_->resize(1100, 760);
    ASSERT_TRUE(ShowAndActivate(*form_));
    SaveWidgetShot(*form_, "nav-no-vehicle");
    SelectF150();
    // The first common install is shown on the information page; the
    // stand-in's categories stand between the vehicle actions and the
    // shortcuts.
    EXPECT_NE(qobject_cast<TInfoPage*>(form_->GetActivePage()), nullptr);
    ASSERT_FALSE(frame->CommonInstallNodes().empty());
    // The first install becomes the current item by itself, as the test has opened nothing.
    EXPECT_EQ(frame->CommonInstallsTree()->currentItem(), frame->CommonInstallNodes().front());
    EXPECT_EQ(frame->CommonInstallsTree()->topLevelItem(2)->text(0), "Radio Replacement");
    EXPECT_EQ(frame->GetNodeCode(frame->CommonInstallNodes().front()), "CIC;1");
    EXPECT_EQ(frame->LastCommonInstallCategoryId(), 1);
    CreateProject(VehicleFolder(), "Amp Rack", "Amplifier rack under the rear seat.");
    // Selected again so that the navigator lists the project created on the line above.
    ApplicationData->SelectVehicle(kF150);
    QApplication::processEvents();
    SaveWidgetShot(*form_, "nav-vehicle-selected");
    // Painting is on again after the rebuilds under the window's lock.
    EXPECT_TRUE(frame->CommonInstallsTree()->viewport()->updatesEnabled());
    // A tree whose updates were left disabled would go on working but no longer repaint, which the
    // checks on its nodes would not notice.
    EXPECT_TRUE(frame->CategoryTree()->viewport()->updatesEnabled());
    SaveWidgetShot(*frame, "nav-vehicle-frame");

    // The dialogs are filled through their setters and pictured without being run modally, so no
    // timer has to answer them.
    TInstallDescriptionForm project;
    project.SetCurrentName("Amp Rack");
    project.SetDescription("Amplifier rack under the rear seat.");
    SaveWidgetShot(project, "nav-project-dialog");
    TImageDescriptionForm image;
    image.SetCurrentName("Dash");
    SaveWidgetShot(image, "nav-image-dialog");
    TInstallsBase view;
    view.resize(800, 560);
    // The same view is pictured twice, first listing the vehicle's projects and then showing a
    // single one.
    view.ShowProjects(VehicleFolder());
    SaveWidgetShot(view, "nav-projects-manage");
    view.ShowProject(VehicleFolder() + "Amp Rack/");
    SaveWidgetShot(view, "nav-projects-view");
}

} // namespace
} // namespace torvane::test
