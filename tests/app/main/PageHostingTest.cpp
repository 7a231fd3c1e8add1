// Page hosting and command routing of the main window, without a start-up:
// pages of the page table created once per class in their order of calls,
// page switching vetoes, and the routing of print, refresh, the edit
// commands and translation to page, focused control, grid cell and
// navigator.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "app/kit/GridView.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/fMain.h"
#include "app/translation/fTranslate.h"
#include "platform/SysUtils.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"

namespace torvane::test::pages {

// Every call of the main window on a page, as "<class>.<operation>".
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A page that records the calls and answers as told. Its class names are
// those of the page table, so the window hosts them like the real pages.
class TSelectPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSelectPage(QWidget* owner = nullptr) : TBasePage(owner) {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName("PageEdit");
        layout->addWidget(edit);
    }
    void Record(const char* operation) { Calls().push_back(PageClassName(metaObject()) + "." + operation); }
    void PageActivated() override { Record("PageActivated"); }
    void ApplySettings() override { Record("ApplySettings"); }
    void LoadLayout() override { Record("LoadLayout"); }
    void SaveLayout() override { Record("SaveLayout"); }
    void ApplyLookAndFeel() override {
        TBasePage::ApplyLookAndFeel();
        Record("ApplyLookAndFeel");
    }
    bool CanLeavePage() override { return canLeave; }
    bool CanEnterPage() override { return canEnter; }
    bool CanPrint() override { return canPrint; }
    void Print() override { Record("Print"); }
    bool CanRefreshPage() override { return true; }
    void RefreshPage() override { Record("RefreshPage"); }
    bool CanPaste() override { return ownPaste || TBasePage::CanPaste(); }
    void DoPaste() override {
        Record("DoPaste");
        if (!ownPaste)
            TBasePage::DoPaste();
    }

    QLineEdit* edit;
    bool canLeave = true;
    bool canEnter = true;
    bool canPrint = false;
    bool ownPaste = false;
};

class TBrowsePage : public TSelectPage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBrowsePage(QWidget* owner = nullptr) : TSelectPage(owner) {}
};

// Derives from TBrowsePage, listed under its own name.
class TInfoPage : public TBrowsePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TInfoPage(QWidget* owner = nullptr) : TBrowsePage(owner) {}
};

// Not in the page table.
class TNotListedPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TNotListedPage(QWidget* owner = nullptr) : TBasePage(owner) {}
};

// A navigator frame that records refreshes and activations.
class TRecordingNavigator : public QWidget, public INavigatorFrame {
    Q_OBJECT
public:
    explicit TRecordingNavigator(QWidget* owner = nullptr) : QWidget(owner) {
        auto* layout = new QVBoxLayout(this);
        search = new QLineEdit(this);
        search->setObjectName("NavigatorSearch");
        layout->addWidget(search);
    }
    void Activate() override { Calls().push_back("Navigator.Activate"); }
    void ApplySettings() override { Calls().push_back("Navigator.ApplySettings"); }
    void ApplyLookAndFeel() override { Calls().push_back("Navigator.ApplyLookAndFeel"); }
    bool CanRefresh() override { return canRefresh; }
    void DoRefresh() override { Calls().push_back("Navigator.DoRefresh"); }

    QLineEdit* search;
    bool canRefresh = true;
};

} // namespace torvane::test::pages

namespace torvane::test {
namespace {

using pages::Calls;

class PageHostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        // The pages stand in for the vehicle guide's, at their places.
        ContributePage({PageClassOf<pages::TSelectPage>(), "Vehicle Selection", 21, 20});
        ContributePage({PageClassOf<pages::TBrowsePage>(), "Vehicle Browse", 22, 30});
        ContributePage({PageClassOf<pages::TInfoPage>(), "Vehicle Information", 34, 40});
        // The groups whose frames the tests put in.
        ContributeNavigationGroup({"VehiclesGroup", "Vehicles", 34, "", "", 40});
        ContributeNavigationGroup({"ProductsGroup", "Products", 45, "", "", 60});
        form = std::make_unique<TMainForm>();
        // An error the window reports is dropped, never shown as a dialog
        // that would wait for a click.
        previousReporter_ = SetExceptionReporter([](const std::string&) {});
    }
    void TearDown() override {
        form.reset();
        SetExceptionReporter(previousReporter_);
    }

    template <class T> T* Open() { return qobject_cast<T*>(form->OpenPage(PageClassOf<T>())); }

    bool Enabled(const char* action) {
        form->UpdateActions();
        return form->FindAction(action)->isEnabled();
    }

    std::unique_ptr<TMainForm> form;

private:
    TExceptionReporter previousReporter_;
};

TEST_F(PageHostingTest, ANewPageIsSetUpInOrderAndOpenedOnlyOnce) {
    auto* select = Open<pages::TSelectPage>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TSelectPage.ApplyLookAndFeel", "TSelectPage.LoadLayout",
                                                 "TSelectPage.ApplySettings", "TSelectPage.ApplyLookAndFeel",
                                                 "TSelectPage.PageActivated"}));
    EXPECT_EQ(form->GetActivePage(), select);
    EXPECT_EQ(select->TabSheet(), select->parentWidget());

    // A second page, then the first again: nothing new is created.
    Open<pages::TBrowsePage>();
    Calls().clear();
    EXPECT_EQ(Open<pages::TSelectPage>(), select);
    EXPECT_EQ(form->PageCount(), 2);
    EXPECT_EQ(Calls(), std::vector<std::string>{"TSelectPage.PageActivated"});
    EXPECT_EQ(form->GetActivePage(), select);
    EXPECT_EQ(form->FindPageTableIndex(PageClassOf<pages::TBrowsePage>()), 2);
}

TEST_F(PageHostingTest, FindPageMatchesDerivedClassesButTheTableOnlyExactOnes) {
    auto* info = Open<pages::TInfoPage>();
    EXPECT_EQ(form->FindPage(PageClassOf<pages::TBrowsePage>()), info);
    EXPECT_EQ(form->FindPageIndex(PageClassOf<pages::TSelectPage>()), 0);
    EXPECT_EQ(form->FindPageTableIndex(PageClassOf<pages::TInfoPage>()), 3);
    // Showing the base class shows the open derived page; nothing is created.
    EXPECT_EQ(form->ShowPage(PageClassOf<pages::TBrowsePage>()), 0);
    EXPECT_EQ(form->PageCount(), 1);
    EXPECT_EQ(form->FindPage(PageClassOf<pages::TNotListedPage>()), nullptr);
}

TEST_F(PageHostingTest, AClassNeitherOpenNorListedRaisesAndCreatesNothing) {
    const std::vector<std::pair<TPageClass, std::string>> cases = {
        {PageClassOf<pages::TNotListedPage>(), "Page not found for PageClass: TNotListedPage"},
        {nullptr, "Page not found for PageClass: nil"},
    };
    for (const auto& [pageClass, message] : cases) {
        try {
            form->ShowPage(pageClass);
            ADD_FAILURE() << message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    try {
        form->OpenPage(std::string("TNoSuchPage"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Page not found for PageClass: TNoSuchPage");
    }
    EXPECT_EQ(form->PageCount(), 0);
}

TEST_F(PageHostingTest, LeaveAndEnterTestsCanKeepThePageFromSwitching) {
    auto* select = Open<pages::TSelectPage>();
    auto* browse = Open<pages::TBrowsePage>();
    ASSERT_EQ(form->GetActivePage(), browse);

    browse->canLeave = false;
    form->ShowPage(PageClassOf<pages::TSelectPage>());
    EXPECT_EQ(form->GetActivePage(), browse);

    browse->canLeave = true;
    select->canEnter = false;
    form->ShowPage(PageClassOf<pages::TSelectPage>());
    EXPECT_EQ(form->GetActivePage(), browse);

    select->canEnter = true;
    form->ShowPage(PageClassOf<pages::TSelectPage>());
    EXPECT_EQ(form->GetActivePage(), select);
}

TEST_F(PageHostingTest, ShutDownSavesEveryPageLayoutOnce) {
    Open<pages::TSelectPage>();
    Open<pages::TBrowsePage>();
    Calls().clear();
    form.reset();
    std::sort(Calls().begin(), Calls().end());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TBrowsePage.SaveLayout", "TSelectPage.SaveLayout"}));
}

TEST_F(PageHostingTest, SettingsAndLookReachEveryPageAndNavigator) {
    form->SetGroupFrame("ProductsGroup", new pages::TRecordingNavigator);
    Open<pages::TSelectPage>();
    Open<pages::TBrowsePage>();
    Calls().clear();
    form->ApplyLookAndFeelToAll();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TSelectPage.ApplyLookAndFeel", "TBrowsePage.ApplyLookAndFeel",
                                                 "Navigator.ApplyLookAndFeel"}));
    Calls().clear();
    form->ApplySettings();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TSelectPage.ApplySettings", "TBrowsePage.ApplySettings",
                                                 "Navigator.ApplySettings"}));
}

TEST_F(PageHostingTest, PrintAndSearchFollowTheActivePage) {
    EXPECT_FALSE(Enabled("PrintAction"));
    EXPECT_FALSE(Enabled("SearchAction"));
    auto* select = Open<pages::TSelectPage>();
    EXPECT_FALSE(Enabled("PrintAction"));
    select->canPrint = true;
    EXPECT_TRUE(Enabled("PrintAction"));
    Calls().clear();
    EXPECT_TRUE(form->ExecuteAction("PrintAction"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"TSelectPage.Print"});
    // A page that overrides nothing offers no search.
    EXPECT_FALSE(Enabled("SearchAction"));
}

TEST_F(PageHostingTest, RefreshGoesToThePageOrToTheActiveNavigatorByFocus) {
    auto* navigator = new pages::TRecordingNavigator;
    form->SetGroupFrame("VehiclesGroup", navigator);
    Calls().clear();
    form->SetActiveNavigationGroup("VehiclesGroup");
    EXPECT_EQ(Calls(), std::vector<std::string>{"Navigator.Activate"});
    EXPECT_EQ(form->GetActiveNavigator(), navigator);

    auto* select = Open<pages::TSelectPage>();
    ASSERT_TRUE(ShowAndActivate(*form));

    navigator->search->setFocus();
    QApplication::processEvents();
    navigator->canRefresh = false;
    EXPECT_FALSE(Enabled("RefreshAction"));
    navigator->canRefresh = true;
    EXPECT_TRUE(Enabled("RefreshAction"));
    Calls().clear();
    form->ExecuteAction("RefreshAction");
    EXPECT_EQ(Calls(), std::vector<std::string>{"Navigator.DoRefresh"});

    select->edit->setFocus();
    QApplication::processEvents();
    navigator->canRefresh = false;
    EXPECT_TRUE(Enabled("RefreshAction"));
    Calls().clear();
    form->ExecuteAction("RefreshAction");
    EXPECT_EQ(Calls(), std::vector<std::string>{"TSelectPage.RefreshPage"});

    // A group without a frame: no navigator, no refresh outside the pages.
    form->SetActiveNavigationGroup("TasksGroup");
    EXPECT_EQ(form->GetActiveNavigator(), nullptr);
}

TEST_F(PageHostingTest, AnEditCommandGoesToTheFirstTargetThatTakesIt) {
    auto* select = Open<pages::TSelectPage>();
    ASSERT_TRUE(ShowAndActivate(*form));
    select->edit->setFocus();
    QApplication::processEvents();
    QApplication::clipboard()->setText("pasted");

    // The page takes the paste itself: the edit is not pasted into as well.
    select->ownPaste = true;
    Calls().clear();
    ASSERT_TRUE(form->ExecuteAction("PasteAction"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"TSelectPage.DoPaste"});
    EXPECT_EQ(select->edit->text(), "");

    // The page's default pastes into the focused edit, exactly once.
    select->ownPaste = false;
    ASSERT_TRUE(form->ExecuteAction("PasteAction"));
    EXPECT_EQ(select->edit->text(), "pasted");

    // Undo undoes one step, not two.
    select->edit->insert("more");
    ASSERT_EQ(select->edit->text(), "pastedmore");
    ASSERT_TRUE(form->ExecuteAction("UndoAction"));
    EXPECT_EQ(select->edit->text(), "pasted");
}

TEST_F(PageHostingTest, EditCommandsReachTheFocusedGridCellOutsideThePages) {
    auto* navigator = new pages::TRecordingNavigator;
    auto* grid = new TGridView(navigator);
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("Remote Start"));
    grid->SetSourceModel(&model);
    navigator->layout()->addWidget(grid);
    form->SetGroupFrame("VehiclesGroup", navigator);
    form->SetActiveNavigationGroup("VehiclesGroup");
    ASSERT_TRUE(ShowAndActivate(*form));
    grid->setFocus();
    grid->setCurrentIndex(grid->MapFromSource(model.index(0, 0)));
    QApplication::processEvents();

    EXPECT_TRUE(Enabled("CopyAction"));
    EXPECT_FALSE(Enabled("PasteAction"));
    QApplication::clipboard()->clear();
    ASSERT_TRUE(form->ExecuteAction("CopyAction"));
    EXPECT_EQ(QApplication::clipboard()->text(), "Remote Start");
    EXPECT_FALSE(form->ExecuteAction("PasteAction"));
}

TEST_F(PageHostingTest, TranslateSendsTheFocusedTextToTheTranslationPanel) {
    form->CreateNavigatorFrames();
    auto* navigator = new pages::TRecordingNavigator;
    form->SetGroupFrame("VehiclesGroup", navigator);
    form->SetActiveNavigationGroup("VehiclesGroup");
    auto* select = Open<pages::TSelectPage>();
    ASSERT_TRUE(ShowAndActivate(*form));

    // Outside the page area: the focused control's text.
    navigator->search->setText("car amplifier");
    navigator->search->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Enabled("TranslateAction"));
    // No translation service runs here: the panel takes the text and its
    // own request fails.
    try {
        form->ExecuteAction("TranslateAction");
    } catch (const Exception&) {
    }
    EXPECT_TRUE(form->TranslatePanelVisible());
    EXPECT_EQ(form->TranslateFrame()->Text(), "car amplifier");

    // Blank text: nothing to translate.
    select->edit->setText("   ");
    select->edit->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(select->CanTranslate());

    // The page's own selection: a doubled ampersand arrives single.
    select->edit->setText("Fuse && Relay");
    try {
        select->TranslateSelection();
    } catch (const Exception&) {
    }
    EXPECT_EQ(form->TranslateFrame()->Text(), "Fuse & Relay");

    // With the Translation command hidden there is nothing to translate.
    form->FindAction("TranslationAction")->setVisible(false);
    EXPECT_FALSE(select->CanTranslate());
    EXPECT_FALSE(Enabled("TranslateAction"));
}

} // namespace
} // namespace torvane::test

#include "PageHostingTest.moc"
