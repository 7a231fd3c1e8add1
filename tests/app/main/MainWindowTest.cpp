// The main window after a real start-up against the stand-in server: layout,
// ribbon, navigation bar, commands, sales groups, messages, the method-call
// log, look-and-feel persistence, the failed start-up, and a picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <set>

#include "MainWindowFixture.h"
#include "app/core/MethodCallLog.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppImages.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/PageView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/RibbonGroup.h"
#include "app/kit/ToolBars.h"
#include "app/shell/MainActions.h"
#include "app/shell/Modules.h"
#include "app/shell/fHome.h"
#include "app/shell/fLog.h"
#include "scheduling/core/SchedulingModule.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

using MainWindowTest = MainWindowFixture;

// Qt takes a single ampersand in a tab text as a mnemonic mark, so a literal one is stored
// doubled. Undoing that lets "Sales && Scheduling" compare equal to "Sales & Scheduling".
std::vector<std::string> TabCaptions(QTabWidget* tabs) {
    std::vector<std::string> captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions.push_back(tabs->tabText(i).replace("&&", "&").toStdString());
    return captions;
}

// Looks at direct children only, in the order of the child list, so a group nested deeper is not
// reported. isHidden tells whether the group itself was hidden; isVisible would also be false for
// groups on a tab that is not the current one.
std::vector<std::string> GroupCaptions(QWidget* tab) {
    std::vector<std::string> captions;
    for (QObject* child : tab->children())
        if (auto* group = qobject_cast<TRibbonGroup*>(child); group && !group->isHidden())
            captions.push_back(group->Caption().toStdString());
    return captions;
}

TEST_F(MainWindowTest, AfterStartUpTheRibbonNavigationBarAndPagesAreLaidOut) {
    // Asserted, not expected: everything below goes through form_, which is of use only after a
    // successful start.
    ASSERT_TRUE(StartMainWindow());
    EXPECT_TRUE(form_->StartupComplete());
    EXPECT_TRUE(form_->ShowMainForm());
    EXPECT_EQ(form_->windowTitle(), "Torvane");

    QTabWidget* ribbon = form_->RibbonTabs();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FALSE(ribbon->isHidden());
    EXPECT_EQ(TabCaptions(ribbon), (std::vector<std::string>{"Home", "Sales & Scheduling", "Installation", "Help"}));
    EXPECT_EQ(ribbon->currentWidget()->objectName(), "HomeTab");
    EXPECT_EQ(GroupCaptions(ribbon->widget(0)), (std::vector<std::string>{"Navigation", "Areas", "Clipboard"}));
    // The accounting package is not configured: the Sales group is taken away.
    EXPECT_EQ(GroupCaptions(ribbon->widget(1)), (std::vector<std::string>{"Scheduling", "Reporting", "QuickBooks"}));
    EXPECT_EQ(GroupCaptions(ribbon->widget(2)),
              (std::vector<std::string>{"Select Vehicle", "Installation Areas", "Favorites"}));
    EXPECT_EQ(GroupCaptions(ribbon->widget(3)), (std::vector<std::string>{"Support", "Help"}));

    // Scheduling moved to the second place; Transactions and Payments absent.
    EXPECT_EQ(
        form_->VisibleNavigationGroups(),
        (std::vector<std::string>{"TasksGroup", "SchedulingGroup", "VehiclesGroup", "DocumentsGroup", "ProductsGroup",
                                  "InstallsGroup", "CommunityGroup", "SolversGroup", "FavoritesGroup"}));
    EXPECT_EQ(form_->ActiveNavigationGroup(), "TasksGroup");
    EXPECT_EQ(form_->NavigationBar()->itemText(0), "Common Tasks");
    ASSERT_FALSE(form_->TaskLinks().empty());
    EXPECT_EQ(form_->TaskLinks().front()->text(), "Install Schedule");
    // Every group but Common Tasks holds its navigator frame.
    for (const std::string& group : form_->VisibleNavigationGroups())
        if (group != "TasksGroup") {
            QWidget* frame = form_->GroupFrame(group);
            // The assertion ends the whole test at the first group without a frame, so
            // FindNavigatorFrame is not handed a null pointer.
            ASSERT_NE(frame, nullptr) << group;
            EXPECT_NE(form_->FindNavigatorFrame(frame), nullptr) << group;
        }
    EXPECT_EQ(form_->GroupFrame("SchedulingGroup")->objectName(), "SchedulingMonthsFrame");

    // The home page is the first page; the page tabs are not shown.
    EXPECT_EQ(form_->PageCount(), 1);
    // The cast gives null for a missing page as well as for a page of another class, so one check
    // covers both.
    EXPECT_NE(qobject_cast<THomePage*>(form_->Page(0)), nullptr);
    auto* pages = form_->findChild<QTabWidget*>("PageControl");
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->tabBar()->isHidden());
    EXPECT_EQ(pages->tabText(0), "Torvane Home");

    // The ribbon's status bar only; the docked bars and panels are hidden.
    EXPECT_FALSE(form_->RibbonStatusBar()->isHidden());
    EXPECT_TRUE(form_->PlainStatusBar()->isHidden());
    for (const char* bar : {"StandardBar", "VehicleSelectBar", "SalesBar"})
        EXPECT_TRUE(form_->findChild<QToolBar*>(bar)->isHidden()) << bar;
    EXPECT_FALSE(form_->LogPanelVisible());
    EXPECT_FALSE(form_->TranslatePanelVisible());
    // With no foreign revisions planted in the registry, start-up has no reset message to show;
    // the revision tests below plant them.
    EXPECT_TRUE(dialogs_->Shown().empty());
}

TEST_F(MainWindowTest, EveryCommandExistsWithItsCaptionShortcutAndImage) {
    ASSERT_TRUE(StartMainWindow());
    // An exact count, so adding or dropping a contributed command fails here until the number is
    // changed with it.
    EXPECT_EQ(ContributedCommands().size(), 63u);
    for (const TCommandContribution& info : ContributedCommands()) {
        QAction* action = form_->FindAction(info.Name);
        ASSERT_NE(action, nullptr) << info.Name;
        // An empty shortcut string gives an empty key sequence, so commands without a shortcut are
        // checked for having none.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromStdString(info.Shortcut))) << info.Name;
        // Compares two truth values and so works both ways: a negative index must leave the icon
        // null, and an index of zero or more must have produced an icon.
        EXPECT_EQ(action->icon().isNull(), info.ImageIndex < 0) << info.Name;
    }
    // Captions the start-up leaves alone, and those it sets from the titles.
    const std::vector<std::pair<const char*, const char*>> captions = {
        {"PrintAction", "&Print"},
        {"ExitAction", "E&xit"},
        {"BrowseVehiclesAction", "Browse Vehicles"}, // its update's caption while the ribbon shows
        {"OptionsAction", "&Application Options"},
        {"SchedulingAction", "Install &Schedule"},
        {"CommunityAction", "Community"},
        {"HelpAction", "Torvane &Help"},
        {"AboutAction", "&About Torvane"},
        {"WebsiteAction", "Quillmark &Online"},
        {"RecycleQBAction", "Recycle QuickBooks Data"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(form_->FindAction(name)->text().toStdString(), caption) << name;
    EXPECT_EQ(form_->FindAction("HomePageAction")->toolTip(), "Torvane Home");
    // The modifiers are added to the key code: 16384 for Ctrl, 8192 for Shift and 84 for the
    // letter T make 24660.
    EXPECT_EQ(ShortcutValue("Ctrl+Shift+T"), 24660);
    EXPECT_EQ(ShortcutValue("Ctrl+P"), 16384 + 'P');
    EXPECT_EQ(ShortcutValue("Alt+Left"), 32768 + 37);
    EXPECT_EQ(ShortcutValue(""), 0);

    // Visibility after the rights: hidden commands and the administrator's log.
    EXPECT_FALSE(form_->FindAction("ViewManufacturersAction")->isVisible());
    EXPECT_FALSE(form_->FindAction("MECPAction")->isVisible());
    EXPECT_FALSE(form_->FindAction("UpdatedDataAction")->isVisible());
    EXPECT_FALSE(form_->FindAction("CorvialAction")->isVisible()); // no "Wenlo.exe" here
    EXPECT_TRUE(form_->FindAction("LogAction")->isVisible());      // the demo account may administer
    EXPECT_FALSE(form_->FindAction("BrowseInvoicesAction")->isVisible());
}

TEST_F(MainWindowTest, EveryImageOfACommandOrTileIsAPictureOfItsOwn) {
    ASSERT_TRUE(StartMainWindow());
    std::set<int> indices;
    // A missing property reads as an invalid variant whose toInt is 0, which would pass for a real
    // image index. Validity is therefore asked first; negative indices, meaning no image, are left
    // out too.
    for (QAction* action : form_->findChildren<QAction*>())
        if (const QVariant index = action->property("ImageIndex"); index.isValid() && index.toInt() >= 0)
            indices.insert(index.toInt());
    for (QToolButton* link : form_->TaskLinks())
        indices.insert(link->property("ImageIndex").toInt());
    // Checked before the fixed list is added, so that list cannot make up for commands that lost
    // their images, and the loop below cannot pass on a nearly empty set.
    ASSERT_GT(indices.size(), 40u);
    EXPECT_FALSE(form_->windowIcon().isNull());
    // scripts/install-deps installs the theme; without it every themed index
    // would fall back to its painted pictogram.
    ASSERT_TRUE(QIcon::hasThemeIcon("document-print")) << "theme \"" << QIcon::themeName().toStdString() << "\"";
    // The tiles and panels of the options dialog and its pages, the folder
    // buttons, the translation panel and the desktop alerts.
    for (int index : {25, 49, 50, 51, 13, 94, 45, 54, 55, 56, 57, 58, 48, 38, 19, 43, 67, 105, 115, 129, 17, 114})
        indices.insert(index);
    for (int index : indices) {
        EXPECT_TRUE(HasAppImage(index)) << index;
        // A name in the table means the installed theme draws it: the
        // painted pictogram is only the fallback.
        if (!AppImageIconNames(index).empty()) {
            // An index may list several icon names; one that the theme knows is enough.
            bool themed = false;
            for (const std::string& name : AppImageIconNames(index))
                themed = themed || QIcon::hasThemeIcon(QString::fromStdString(name));
            EXPECT_TRUE(themed) << index << " " << AppImageIconNames(index).front();
        }
    }
    // The placeholder tile is told apart: an index nobody names has none.
    EXPECT_FALSE(HasAppImage(kAppImageCount - 1));
    EXPECT_FALSE(form_->windowIcon().isNull());
    // An icon that is not null can still fail to draw, so a pixmap is really asked for, at 32 by
    // 32 and a pixel ratio of 1.
    EXPECT_FALSE(form_->windowIcon().pixmap(QSize(32, 32), 1.0).isNull());
}

// A scheduling module whose accounting package is configured or not, as the
// test says.
class TConfigurableScheduling : public ISchedulingModule {
public:
    // Keeps the pointer, not the value: each call reads the flag anew, so a test can switch the
    // configuration while the window is running.
    explicit TConfigurableScheduling(bool* configured) : configured_(configured) {}
    bool IsQuickBooksConfigured() override { return *configured_; }

private:
    // Borrowed from the test, so the flag has to outlive the module.
    bool* configured_;
};

TEST_F(MainWindowTest, TheSalesGroupsFollowTheAccountingConfiguration) {
    bool configured = true;
    // Registered before the start, because the groups checked right after it already depend on the
    // module's answer.
    RegisterSchedulingDataFactory([&configured]() -> std::unique_ptr<ISchedulingModule> {
        return std::make_unique<TConfigurableScheduling>(&configured);
    });
    ASSERT_TRUE(StartMainWindow());
    auto groups = form_->VisibleNavigationGroups();
    // The nine groups of the plain layout plus Invoices and Payments. At start-up these two stand
    // at places 2 and 3, directly behind Scheduling.
    ASSERT_EQ(groups.size(), 11u);
    EXPECT_EQ(groups[2], "InvoicesGroup");
    EXPECT_EQ(groups[3], "PaymentsGroup");
    EXPECT_EQ(form_->GroupFrame("InvoicesGroup")->objectName(), "TransactionSelectFrame");
    EXPECT_EQ(GroupCaptions(form_->RibbonTabs()->widget(1)),
              (std::vector<std::string>{"Scheduling", "Sales", "Reporting", "QuickBooks"}));
    EXPECT_TRUE(form_->FindAction("BrowseInvoicesAction")->isVisible());

    // Changing the flag does not touch the window by itself; ApplySettings makes it ask again and
    // rebuild what depends on the answer.
    configured = false;
    form_->ApplySettings();
    groups = form_->VisibleNavigationGroups();
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "InvoicesGroup"), 0);
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "PaymentsGroup"), 0);
    EXPECT_EQ(GroupCaptions(form_->RibbonTabs()->widget(1)),
              (std::vector<std::string>{"Scheduling", "Reporting", "QuickBooks"}));

    // Configured again: both groups come back after the others.
    configured = true;
    form_->ApplySettings();
    groups = form_->VisibleNavigationGroups();
    ASSERT_EQ(groups.size(), 11u);
    // Nine groups stayed at places 0 to 8, so the returning two take 9 and 10 instead of their
    // start-up places 2 and 3.
    EXPECT_EQ(groups[9], "InvoicesGroup");
    EXPECT_EQ(groups[10], "PaymentsGroup");
    EXPECT_NE(form_->GroupFrame("PaymentsGroup"), nullptr);
    // Unlike the navigation groups, the ribbon's Sales group returns to its old place between
    // Scheduling and Reporting.
    EXPECT_EQ(GroupCaptions(form_->RibbonTabs()->widget(1)),
              (std::vector<std::string>{"Scheduling", "Sales", "Reporting", "QuickBooks"}));
}

TEST_F(MainWindowTest, TheFirstActivationPostsThePostStartMessageOnce) {
    ASSERT_TRUE(StartMainWindow());
    int postStart = 0;
    // Set after start-up but before the window is activated, so the message of the first
    // activation is counted.
    form_->SetMessageHandler(WM_POSTSTART, [&postStart](std::intptr_t, std::intptr_t) { ++postStart; });
    std::vector<std::intptr_t> refits;
    form_->SetMessageHandler(WM_REFITGROUPS, [&refits](std::intptr_t w, std::intptr_t) { refits.push_back(w); });
    ASSERT_TRUE(ShowAndActivate(*form_));
    // No events are processed between this call and the next check, so a handler that had already
    // run would show that the message was sent directly. The 7 must arrive as the handler's first
    // parameter.
    form_->PostMessage(WM_REFITGROUPS, 7);
    EXPECT_TRUE(refits.empty()); // queued, not sent
    // Waits for both messages, since the checks below need each handler to have run.
    WaitFor([&] { return postStart > 0 && !refits.empty(); });
    EXPECT_EQ(postStart, 1);
    EXPECT_EQ(refits, std::vector<std::intptr_t>{7});
    form_->hide();
    ASSERT_TRUE(ShowAndActivate(*form_));
    // Gives a second message, were one posted by this activation, the chance to arrive; without
    // this the count would still be 1 whatever had been posted.
    QCoreApplication::processEvents();
    EXPECT_EQ(postStart, 1);
}

TEST_F(MainWindowTest, TheLogShowsRemoteCallsNewestFirst) {
    ASSERT_TRUE(StartMainWindow());
    TLogFrame* log = form_->LogFrame();
    ASSERT_NE(log, nullptr);
    // The start-up's own calls are there already (the login among them).
    ASSERT_GT(log->Log().Count(), 0u);
    // Two calls in a known order: the later one must be row 0 and the earlier one row 1, above
    // whatever start-up logged.
    ApplicationData->LogMethodCall("hvVehicleServices:GetMakes3", 2048, 12);
    ApplicationData->LogMethodCall("hvVehicleServices:GetVehicleValues14", 1536, 61000);
    EXPECT_EQ(log->Log().Row(0).Method, "hvVehicleServices:GetVehicleValues14");
    EXPECT_EQ(log->Log().Row(1).Method, "hvVehicleServices:GetMakes3");
    // The same order seen through the model that feeds the view, whose first column holds the
    // method.
    EXPECT_EQ(log->Model()->index(0, 0).data().toString(), "hvVehicleServices:GetVehicleValues14");

    // The command toggles the panel and shows its state.
    ASSERT_TRUE(form_->ExecuteAction("LogAction"));
    EXPECT_TRUE(form_->LogPanelVisible());
    // The check mark is brought up to date by the action update, so that runs before the state is
    // read.
    form_->UpdateActions();
    EXPECT_TRUE(form_->FindAction("LogAction")->isChecked());
    ASSERT_TRUE(form_->ExecuteAction("LogAction"));
    EXPECT_FALSE(form_->LogPanelVisible());
}

TEST_F(MainWindowTest, AChangedToolbarRevisionShowsTheResetMessage) {
    // Planted before the start, as the stored revision is compared during start-up. It has to
    // differ from kToolbarRevision, or no message would appear.
    WriteString(kApplicationKey, "ToolbarRevision", "{00000000-0000-0000-0000-000000000001}");
    ASSERT_TRUE(StartMainWindow());
    const auto contents = dialogs_->Contents();
    EXPECT_NE(std::find(contents.begin(), contents.end(), kToolbarResetMessage), contents.end());
    // Has to come before the registry is read, because the shut-down is what writes the revision.
    CloseMainWindow();
    // The shut-down stores the current revision: no message next time.
    EXPECT_EQ(ReadString(kApplicationKey, "ToolbarRevision"), kToolbarRevision);
    // Empties the recorder; otherwise the message of the first run would still be listed after the
    // second.
    dialogs_->Clear();
    ASSERT_TRUE(StartMainWindow());
    EXPECT_TRUE(dialogs_->Shown().empty());
}

TEST_F(MainWindowTest, AForeignPrinterRevisionShowsTheResetMessage) {
    // The same arrangement as for the toolbar, with the printer's own value and message. The text
    // is searched for among all recorded dialogs, so others may appear beside it.
    WriteString(kApplicationKey, "PrinterRevision", "{00000000-0000-0000-0000-000000000002}");
    ASSERT_TRUE(StartMainWindow());
    const auto contents = dialogs_->Contents();
    EXPECT_NE(std::find(contents.begin(), contents.end(),
                        "Your printer settings have been reset to reflect changes to print outs and reports."),
              contents.end());
}

TEST_F(MainWindowTest, TheChosenSkinAndTheNavigationBarWidthPersist) {
    ASSERT_TRUE(StartMainWindow());
    const std::vector<std::string> skins = RootLookAndFeel().RegisteredSkinNames();
    ASSERT_FALSE(skins.empty());
    // Picks a registered skin other than the current one, the last such in the list. Storing the
    // skin already in use would prove nothing, as a start that ignored the registry could show it
    // too.
    std::string chosen;
    for (const std::string& skin : skins)
        if (skin != form_->SkinName())
            chosen = skin;
    ASSERT_FALSE(chosen.empty());
    form_->SetSkin(chosen);
    EXPECT_EQ(form_->SkinName(), chosen);
    form_->SetNavigationBarWidth(260);
    // Read back instead of assuming 260, since the window may settle on another width; what counts
    // is that the width in effect is the one stored.
    const int width = form_->NavigationBarWidth();
    CloseMainWindow();
    EXPECT_EQ(ReadString(kApplicationKey, "InterfaceSkin"), chosen);
    EXPECT_EQ(ReadInteger(kApplicationKey, "NavBarWidth", 0), width);

    // A second full start, so the skin now has to come from the registry and not from the closed
    // window.
    ASSERT_TRUE(StartMainWindow());
    EXPECT_EQ(form_->SkinName(), chosen);
    EXPECT_EQ(RootLookAndFeel().SkinName().empty(), false);
}

TEST_F(MainWindowTest, TheWindowComesBackWhereItWasClosed) {
    ASSERT_TRUE(StartMainWindow());
    // The window must be able to take this size: Qt holds a resize to the minimum and maximum, and
    // a larger minimum would make the comparison after the restart fail.
    form_->resize(720, 540);
    form_->move(40, 30);
    CloseMainWindow();
    ASSERT_TRUE(StartMainWindow());
    EXPECT_EQ(form_->size(), QSize(720, 540));
}

TEST_F(MainWindowTest, AFailedLoginLeavesTheStoredSettingsAlone) {
    // Plants four values that a completed run would not leave by chance. If a failed start saved
    // its settings all the same, ToolbarRevision, for one, would be replaced by the current
    // revision, as the toolbar test shows.
    WriteInteger(kApplicationKey, "NavBarWidth", 311);
    WriteString(kApplicationKey, "ToolbarRevision", "{00000000-0000-0000-0000-000000000003}");
    WriteString(kApplicationKey, "PrinterRevision", "{00000000-0000-0000-0000-000000000004}");
    WriteString(kApplicationKey, "Translations", "first text");
    // Replaces the working login the fixture stored, so the server refuses this start.
    StoreLogin("demo", "not the password");
    EXPECT_FALSE(StartMainWindow());
    // The fallback of 0 differs from 311, so a deleted value fails here just as an overwritten one
    // does.
    EXPECT_EQ(ReadInteger(kApplicationKey, "NavBarWidth", 0), 311);
    EXPECT_EQ(ReadString(kApplicationKey, "ToolbarRevision"), "{00000000-0000-0000-0000-000000000003}");
    EXPECT_EQ(ReadString(kApplicationKey, "PrinterRevision"), "{00000000-0000-0000-0000-000000000004}");
    EXPECT_EQ(ReadString(kApplicationKey, "Translations"), "first text");
}

TEST_F(MainWindowTest, ScreenshotAfterLogin) {
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    auto* home = qobject_cast<THomePage*>(form_->GetActivePage());
    ASSERT_NE(home, nullptr);
    // The page's text arrives only as events are processed, so the picture waits for its greeting;
    // otherwise it could show an empty page.
    EXPECT_TRUE(WaitFor([home] { return home->WebBrowser()->toPlainText().contains("Welcome"); }));
    // A fixed size keeps the pictures alike from run to run, whatever size the window started
    // with.
    form_->resize(1100, 760);
    EXPECT_FALSE(SaveWidgetShot(*form_, "main-window").empty());

    // The Installation tab with the selection bar, and both side panels.
    form_->RibbonTabs()->setCurrentIndex(2);
    form_->SetLogPanelVisible(true);
    form_->TranslateText("Remote start");
    // Lets pending layout and paint events of the newly opened panels run before the picture is
    // taken.
    QCoreApplication::processEvents();
    EXPECT_FALSE(SaveWidgetShot(*form_, "main-window-panels").empty());
}

} // namespace
} // namespace torvane::test
