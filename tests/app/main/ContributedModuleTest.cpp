// A feature plugs into the shell from its own folder alone: this test module
// contributes a page, a navigation group with its frame, a command on a
// ribbon tab of its own with a Common Tasks link, and an options panel; the
// main window and the options dialog show them, and the command runs. A
// docked bar gets its controls before its commands, and the hooks of the
// window's steps run in the window's order.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "MainWindowFixture.h"
#include "app/kit/RibbonGroup.h"
#include "app/kit/VerticalScrollBox.h"
#include "app/options/OptionsPanels.h"
#include "app/options/fOptions.h"
#include "app/shell/Modules.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/fMain.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {

class TTestModulePage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTestModulePage(QWidget* owner = nullptr) : TBasePage(owner) {
        setObjectName("TestModulePage");
    }
};

class TTestModuleFrame : public QWidget, public INavigatorFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTestModuleFrame(QWidget* owner = nullptr) : QWidget(owner) {}
    void Activate() override { ++Activations; }
    void ApplySettings() override {}
    void ApplyLookAndFeel() override {}
    bool CanRefresh() override { return false; }
    void DoRefresh() override {}
    int Activations = 0;
};

// A panel whose content needs more room across than the navigation bar's
// design width, in the kit's scroll box as the sales panels have it.
class TWideTestFrame : public QWidget, public INavigatorFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TWideTestFrame(QWidget* owner = nullptr) : QWidget(owner) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new TVerticalScrollBox(this);
        layout->addWidget(scroll);
        auto* body = new QWidget(scroll);
        scroll->setWidget(body);
        auto* rows = new QVBoxLayout(body);
        Caption = new QLabel(QString(60, QChar('W')), body);
        rows->addWidget(Caption);
    }
    void Activate() override {}
    void ApplySettings() override {}
    void ApplyLookAndFeel() override {}
    bool CanRefresh() override { return false; }
    void DoRefresh() override {}
    QLabel* Caption = nullptr;
};

class TTestModuleOptionsFrame : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTestModuleOptionsFrame(QWidget* owner = nullptr) : TOptionsBaseFrame(owner) {
        setObjectName("TestModuleOptionsFrame");
    }
};

namespace {

int commandRuns = 0;

void RegisterTestModule() {
    ContributePage({PageClassOf<TTestModulePage>(), "Test Module Page", 20, 1000});
    RegisterNavigatorFrameClass(&TTestModuleFrame::staticMetaObject);
    ContributeNavigationGroup({"TestModuleGroup", "Test Module", 34, "TTestModuleFrame", "TestModuleFrame", 1000});
    ContributeCommand({"TestModuleAction", "&Test Module", "Ctrl+Shift+M", 21, "View", false, false, 1000, "",
                       [](TMainForm& form) {
                           ++commandRuns;
                           form.ShowPage(PageClassOf<TTestModulePage>());
                       },
                       [](TMainForm&, QAction& action) { action.setEnabled(true); }});
    ContributeRibbonTab({"TestModuleTab", "Test Module", 1000});
    ContributeRibbonGroup({"TestModuleTab", "Test Module Tools", 10, {}});
    ContributeRibbonItem({"Test Module Tools", {"TestModuleAction"}, TRibbonButtonSize::Large, 10});
    ContributeTaskLink({"TestModuleAction", "Open the Test Module", 1000});
    RegisterOptionsPageClass(OptionsPageClassOf<TTestModuleOptionsFrame>());
    ContributeOptionsPanel({"TestModulePanel", "Test Module Options", "Click to set up the test module.", 45, 5,
                            "TTestModuleOptionsFrame", 3, 1});
}

using ContributedModuleTest = MainWindowFixture;

TEST_F(ContributedModuleTest, AModuleFromItsOwnFolderAppearsInTheWindowAndTheOptions) {
    RegisterTestModule();
    ASSERT_TRUE(StartMainWindow());

    // The command, on its own ribbon tab and among the Common Tasks links.
    QAction* action = form_->FindAction("TestModuleAction");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+Shift+M"));
    QTabWidget* ribbon = form_->RibbonTabs();
    EXPECT_EQ(ribbon->tabText(ribbon->count() - 1), "Test Module");
    TRibbonGroup* group = form_->RibbonGroup("Test Module Tools");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Buttons().size(), 1u);
    EXPECT_EQ(group->Buttons().front()->defaultAction(), action);
    ASSERT_FALSE(form_->TaskLinks().empty());
    EXPECT_EQ(form_->TaskLinks().back()->text(), "Open the Test Module");

    // The navigation group holds the module's frame, which hears of its
    // activation.
    const std::vector<std::string> groups = form_->VisibleNavigationGroups();
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back(), "TestModuleGroup");
    auto* frame = qobject_cast<TTestModuleFrame*>(form_->GroupFrame("TestModuleGroup"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->objectName(), "TestModuleFrame");
    form_->SetActiveNavigationGroup("TestModuleGroup");
    EXPECT_EQ(frame->Activations, 1);

    // The command opens the module's page under its caption.
    EXPECT_TRUE(form_->ExecuteAction("TestModuleAction"));
    EXPECT_EQ(commandRuns, 1);
    ASSERT_NE(qobject_cast<TTestModulePage*>(form_->GetActivePage()), nullptr);
    EXPECT_NE(form_->FindPageTableIndex(PageClassOf<TTestModulePage>()), -1);

    // The options dialog shows the panel, which opens the module's page.
    TOptionsForm options(form_.get());
    TOptionsFlowPanel* panel = options.Panel("TestModulePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Title(), "Test Module Options");
    EXPECT_TRUE(panel->isEnabled());
    panel->Click();
    ASSERT_NE(options.Page(), nullptr);
    EXPECT_EQ(options.Page()->objectName(), "TestModuleOptionsFrame");
}

TEST_F(ContributedModuleTest, APanelWhosePageNobodyRegisteredShowsDisabledWithItsHint) {
    ContributeOptionsPanel({"MissingPanel", "Missing", "Its page class is not registered.", 45, 5,
                            "TNoSuchOptionsFrame", 3, 0, "Not available in this version."});
    TOptionsForm options;
    TOptionsFlowPanel* panel = options.Panel("MissingPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_EQ(panel->toolTip(), "Not available in this version.");
}

TEST_F(ContributedModuleTest, APanelShowsOnlyInTheDialogItNames) {
    TOptionsPanelContribution other{
        "OtherDialogPanel", "Elsewhere", "Belongs to another dialog.", 45, 5, "TTestModuleOptionsFrame", 3, 0};
    other.Dialog = "OtherOptions";
    ContributeOptionsPanel(other);
    TOptionsForm application;
    EXPECT_EQ(application.Panel("OtherDialogPanel"), nullptr);
    TOptionsForm elsewhere({.Id = "OtherOptions", .Caption = "Other Options", .HelpContext = 7, .PageHeight = 285},
                           nullptr);
    EXPECT_EQ(elsewhere.windowTitle(), "Other Options");
    ASSERT_NE(elsewhere.Panel("OtherDialogPanel"), nullptr);
    EXPECT_EQ(elsewhere.Panel("IntegrationPanel"), nullptr);
    EXPECT_EQ(elsewhere.CurrentHelpContext(), 7);
}

// The steps the module's hooks saw, with what the window held then; the
// hooks stay contributed after the test, so they write here, not into it.
std::vector<std::string> stepsSeen;

void ContributeStepHook(const std::string& name, TShellStep step) {
    ContributeShellHook({"TestModule" + name, step, 0, [name](TMainForm& form) {
                             stepsSeen.push_back(name + " pages=" + std::to_string(form.PageCount()));
                         }});
}

TEST_F(ContributedModuleTest, ADockedBarGetsItsControlsFirstAndTheStepsRunInTheWindowsOrder) {
    RegisterTestModule();
    ContributeToolBar({"TestModuleBar", "Test Module Bar", 1000, [](TMainForm&, QToolBar& bar) {
                           auto* caption = new QLabel("Pick:", &bar);
                           caption->setObjectName("TestModuleBarCaption");
                           bar.addWidget(caption);
                       }});
    ContributeMenuItem({"TestModuleBar", "TestModuleAction", 10});
    stepsSeen.clear();
    ContributeStepHook("WindowBuilt", TShellStep::WindowBuilt);
    ContributeStepHook("RightsApplied", TShellStep::RightsApplied);
    ContributeStepHook("BeforeHomePage", TShellStep::BeforeHomePage);
    ContributeStepHook("StartedUp", TShellStep::StartedUp);
    ContributeStepHook("ShuttingDown", TShellStep::ShuttingDown);
    ASSERT_TRUE(StartMainWindow());

    auto* bar = form_->findChild<QToolBar*>("TestModuleBar", Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), "Test Module Bar");
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->widgetForAction(bar->actions()[0])->objectName(), "TestModuleBarCaption");
    EXPECT_EQ(bar->actions()[1], form_->FindAction("TestModuleAction"));
    // Shown when the ribbon is not, as every feature's bar.
    EXPECT_TRUE(bar->isHidden());

    // The home page comes after BeforeHomePage; the pages are still open
    // while ShuttingDown runs.
    const int pages = form_->PageCount();
    ASSERT_GT(pages, 0);
    CloseMainWindow();
    EXPECT_EQ(stepsSeen, (std::vector<std::string>{"WindowBuilt pages=0", "RightsApplied pages=0",
                                                   "BeforeHomePage pages=0", "StartedUp pages=" + std::to_string(pages),
                                                   "ShuttingDown pages=" + std::to_string(pages)}));
}

TEST(ContributionRegistryTest, AContributionGivenAgainReplacesTheFirstAndOrderDecidesThePlace) {
    ContributeTaskLink({"RegistryTestSecond", "Second", 2000});
    ContributeTaskLink({"RegistryTestFirst", "First", 3000});
    ContributeTaskLink({"RegistryTestFirst", "First, moved", 1999});
    std::vector<std::string> captions;
    for (const TTaskLinkContribution& link : ContributedTaskLinks())
        if (link.Action.rfind("RegistryTest", 0) == 0)
            captions.push_back(link.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"First, moved", "Second"}));
}

TEST_F(ContributedModuleTest, TheNavigationBarGivesItsOpenGroupTheWidthItsPanelNeeds) {
    RegisterNavigatorFrameClass(&TWideTestFrame::staticMetaObject);
    // Before the test module's group, which its own test expects last.
    ContributeNavigationGroup({"WideTestGroup", "Wide", 34, "TWideTestFrame", "WideTestFrame", 999});
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    QToolBox* bar = form_->NavigationBar();
    const int before = bar->width();
    auto* frame = qobject_cast<TWideTestFrame*>(form_->GroupFrame("WideTestGroup"));
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->Caption->sizeHint().width(), before) << "the panel needs more than the bar had";

    form_->SetActiveNavigationGroup("WideTestGroup");
    QApplication::processEvents();
    QApplication::processEvents();
    const QRect caption(frame->Caption->mapTo(bar, QPoint(0, 0)), frame->Caption->sizeHint());
    EXPECT_TRUE(bar->contentsRect().contains(caption))
        << "caption " << caption.x() << "+" << caption.width() << " in a bar of " << bar->width();

    // A group that needs little lets the user make the bar narrow again.
    form_->SetActiveNavigationGroup("TasksGroup");
    QApplication::processEvents();
    EXPECT_LT(bar->minimumWidth(), before);
}

} // namespace
} // namespace torvane::test

#include "ContributedModuleTest.moc"
