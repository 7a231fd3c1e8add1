// The options dialog: its panels, pages one at a time, OK / Apply / Cancel,
// Apply following real changes, help contexts; the interface, folder and
// unit pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

#include "OptionsFixture.h"
#include "app/core/AppFolders.h"
#include "app/core/PromptOverrides.h"
#include "app/core/dmApplication.h"
#include "app/options/fFolderOptions.h"
#include "app/options/fInterfaceOptions.h"
#include "app/options/fOptions.h"
#include "app/options/fUnitOptions.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "scheduling/core/DeskPromptDefaults.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"
#include "utils/uPromptOverrides.h"

namespace torvane::test {
namespace {

// Exercises the options dialog without running it modally, by calling its click and execute
// methods directly and then reading the settings, the open page and the dialog's result. Every
// test starts with a new form whose callback counts in applied_ how often the settings were
// re-applied. OpenPage goes through ShowPage and returns the page under its own type, and tests
// then change its controls and use ApplyEnabled to see whether the dialog noticed. Pages work on
// the settings of the application data module, so the module is made before the form and outlives
// it.
class OptionsDialogTest : public OptionsFixture {
protected:
    void SetUp() override {
        OptionsFixture::SetUp();
        Data(); // the pages read the module's settings
        form_ = std::make_unique<TOptionsForm>();
        form_->OnApplySettings = [this] { ++applied_; };
    }
    // The form goes first, because the base class frees the application data module whose settings
    // the pages use.
    void TearDown() override {
        form_.reset();
        OptionsFixture::TearDown();
    }
    TkbxSettings& Settings() { return *Data().GetSettings(); }
    // The action is refreshed by hand before it is read; otherwise the answer could be the state
    // left by an earlier step.
    bool ApplyEnabled() {
        form_->ApplyActionUpdate();
        return form_->ApplyAction()->isEnabled();
    }
    // The cast yields null when another page is open. The check is an EXPECT because the fatal
    // ASSERT macros can be used only in functions returning void.
    template <class T> T* OpenPage() {
        form_->ShowPage(OptionsPageClassOf<T>());
        auto* page = qobject_cast<T*>(form_->Page());
        EXPECT_NE(page, nullptr);
        return page;
    }

    std::unique_ptr<TOptionsForm> form_;
    int applied_ = 0;
};

TEST_F(OptionsDialogTest, FirstLevelShowsSixPanelsEachOpeningItsPage) {
    EXPECT_EQ(form_->windowTitle().toStdString(), "Application Options");
    const std::vector<std::pair<std::string, std::string>> panels = {
        {"IntegrationPanel", "Desktop Integration"}, {"FolderPanel", "Application Folders"},
        {"ConnectionPanel", "Connection Options"},   {"InterfacePanel", "Interface Options"},
        {"UnitsPanel", "Measurement Units"},         {"ProductsPanel", "Product Options"}};
    for (const auto& [name, title] : panels) {
        TOptionsFlowPanel* panel = form_->Panel(name);
        // The panel is dereferenced on the next line, so a name that is not found has to end the
        // test.
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(panel->Title().toStdString(), title);
    }
    TOptionsFlowPanel* products = form_->Panel("ProductsPanel");
    EXPECT_TRUE(products->isEnabled());
    EXPECT_TRUE(products->toolTip().isEmpty());
    EXPECT_TRUE(form_->Panel("UnitsPanel")->isEnabled());
    // No help file: no Help button; Apply has no page to apply.
    EXPECT_FALSE(form_->HelpButton()->isVisibleTo(form_.get()));
    EXPECT_FALSE(ApplyEnabled());
    SaveWidgetShot(*form_, "options-dialog");

    // A click opens the page over the panels.
    form_->Panel("UnitsPanel")->Click();
    EXPECT_NE(qobject_cast<TUnitOptionsFrame*>(form_->Page()), nullptr);

    // Cancel closes the page first, then the dialog.
    form_->CancelButtonClick();
    EXPECT_EQ(form_->Page(), nullptr);
    // A result of 0 shows that this Cancel closed the page and left the dialog unfinished.
    EXPECT_EQ(form_->result(), 0);
    // With no page open, OK acts on the dialog itself and takes the result from 0 to Accepted.
    form_->OkActionExecute();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
}

TEST_F(OptionsDialogTest, HelpAsksForThePagesContext) {
    // The empty name stands for the panels, before a page is open. It has to come first, because
    // nothing in the loop goes back from a page to the panels.
    const std::vector<std::pair<std::string, int>> contexts = {{"", 1},
                                                               {"TIntegrationOptionsFrame", 2},
                                                               {"TFolderOptionsFrame", 3},
                                                               {"TConnectionOptionsFrame", 4},
                                                               {"TInterfaceOptionsFrame", 5},
                                                               {"TUnitOptionsFrame", 33}};
    std::vector<int> expected;
    for (const auto& [page, context] : contexts) {
        if (!page.empty())
            form_->ShowPage(page);
        form_->HelpButtonClick();
        expected.push_back(context);
    }
    // Comparing the whole list also pins the number and order of requests: one for each click, 1
    // to 5 and then 33.
    EXPECT_EQ(HelpContexts(), expected);
}

TEST_F(OptionsDialogTest, ApplyFollowsRealChangesOfTheUnitsPage) {
    auto* page = OpenPage<TUnitOptionsFrame>();
    SaveWidgetShot(*form_, "options-units-page");
    EXPECT_TRUE(page->ImperialRadioButton()->isChecked());
    EXPECT_FALSE(ApplyEnabled());
    page->MetricRadioButton()->setChecked(true);
    EXPECT_TRUE(ApplyEnabled());
    // Going back to the stored choice turns Apply off again, so what counts is the difference from
    // the stored value and not that something was clicked.
    page->ImperialRadioButton()->setChecked(true);
    EXPECT_FALSE(ApplyEnabled());

    // Apply stores and keeps the page; Apply is then off until the next change.
    page->MetricRadioButton()->setChecked(true);
    // An action that is switched off ignores trigger(), so the test stops here when Apply is not
    // available.
    ASSERT_TRUE(ApplyEnabled());
    form_->ApplyAction()->trigger();
    // The default passed to ReadBool is the opposite of the expected value, here and in the checks
    // below, so a value that was never stored fails the test instead of passing by chance.
    EXPECT_TRUE(Settings().ReadBool("Metric", false));
    EXPECT_EQ(applied_, 1);
    EXPECT_EQ(form_->Page(), page);
    EXPECT_FALSE(ApplyEnabled());

    // Cancel after Apply keeps what Apply stored.
    page->ImperialRadioButton()->setChecked(true);
    // The pending change to imperial is dropped with the page, which leaves the metric setting
    // that Apply wrote.
    form_->CancelButtonClick();
    EXPECT_TRUE(Settings().ReadBool("Metric", false));

    // OK stores, re-applies the settings and brings the panels back.
    page = OpenPage<TUnitOptionsFrame>();
    // A newly opened page starts from the stored value, so it shows metric and not the imperial
    // choice that was cancelled.
    EXPECT_TRUE(page->MetricRadioButton()->isChecked());
    page->ImperialRadioButton()->setChecked(true);
    form_->OkActionExecute();
    EXPECT_FALSE(Settings().ReadBool("Metric", true));
    EXPECT_EQ(applied_, 2);
    EXPECT_EQ(form_->Page(), nullptr);
    EXPECT_EQ(form_->result(), 0) << "OK on a page shows the panels again; the dialog stays";
    EXPECT_EQ(form_->findChild<QStackedWidget*>("PageArea")->currentWidget()->objectName(), "PanelArea");

    // OK on the panels closes the dialog, storing nothing more.
    form_->OkActionExecute();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    // The count is one for Apply and one for OK on the page; OK on the panels adds nothing.
    EXPECT_EQ(applied_, 2);
}

TEST_F(OptionsDialogTest, OpeningAnotherPageSavesTheOpenOne) {
    auto* units = OpenPage<TUnitOptionsFrame>();
    units->MetricRadioButton()->setChecked(true);
    form_->Panel("InterfacePanel")->Click();
    EXPECT_NE(qobject_cast<TInterfaceOptionsFrame*>(form_->Page()), nullptr);
    EXPECT_TRUE(Settings().ReadBool("Metric", false));
    // Switching pages stores the value but does not run the callback, unlike Apply and OK on a
    // page.
    EXPECT_EQ(applied_, 0);
}

TEST_F(OptionsDialogTest, InterfacePanelsFollowThePendingValues) {
    auto* page = OpenPage<TInterfaceOptionsFrame>();
    SaveWidgetShot(*form_, "options-interface-page");
    // Stored False: the designed texts turned into their disabled form.
    const QString disabledTitle = "Advanced Toolbar Options (Disabled)";
    const QString enableText = "Click to enable advanced toolbar functionality. This includes moving and customizing "
                               "the contents of the application's toolbars and menus.";
    EXPECT_EQ(page->BarPanel()->Title(), disabledTitle);
    EXPECT_EQ(page->BarPanel()->Text(), enableText);
    EXPECT_EQ(page->BarPanel()->ImageIndex(), 55);
    EXPECT_EQ(page->GridPanel()->Title(), "Advanced Data Grid Options (Disabled)");
    EXPECT_EQ(page->GridPanel()->ImageIndex(), 57);
    EXPECT_FALSE(ApplyEnabled());

    // A click only flips the pending value. Title, text and picture follow at once, with picture
    // 55 for off and 54 for on, while the setting itself waits for Apply or OK.
    page->BarPanel()->Click();
    EXPECT_EQ(page->BarPanel()->Title(), "Advanced Toolbar Options (Enabled)");
    EXPECT_EQ(page->BarPanel()->ImageIndex(), 54);
    EXPECT_TRUE(ApplyEnabled());
    // The second click restores the stored value, so the texts must match the first ones exactly
    // and Apply must go off.
    page->BarPanel()->Click();
    EXPECT_EQ(page->BarPanel()->Title(), disabledTitle);
    EXPECT_EQ(page->BarPanel()->Text(), enableText);
    EXPECT_EQ(page->BarPanel()->ImageIndex(), 55);
    EXPECT_FALSE(ApplyEnabled());

    page->GridPanel()->Click();
    form_->ApplyActionExecute();
    EXPECT_TRUE(Settings().ReadBool("AdvancedGrids", false));
    // Only the grid panel was left changed. Because the default is true, the false read here must
    // come from a stored value, which shows that the toolbar's round trip had no effect.
    EXPECT_FALSE(Settings().ReadBool("AdvancedBars", true));
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_TRUE(dialogs_->Shown().empty());
}

TEST_F(OptionsDialogTest, RestoreDefaultsIsAskedOnceAndCannotBeWithdrawnOnThePage) {
    auto* page = OpenPage<TInterfaceOptionsFrame>();
    page->RecyclePanel()->Click();
    EXPECT_FALSE(page->RecyclePanel()->isEnabled());
    EXPECT_EQ(page->RecyclePanel()->ImageIndex(), 58);
    EXPECT_TRUE(ApplyEnabled());
    page->RecyclePanel()->Click(); // disabled: stays asked for
    EXPECT_FALSE(page->RecyclePanel()->isEnabled());
    form_->OkActionExecute();
    EXPECT_TRUE(Settings().ReadBool("RestoreDefaults", false));
    // Fatal, because the next check indexes the first recorded dialog.
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_EQ(dialogs_->Shown()[0].Options.Content,
              "Default toolbar, data grid, prompting, and printing options will be restored the next time the "
              "application is started.");

    // Opened again: already asked for, nothing to apply, no second message.
    page = OpenPage<TInterfaceOptionsFrame>();
    EXPECT_FALSE(page->RecyclePanel()->isEnabled());
    EXPECT_FALSE(ApplyEnabled());
    form_->OkActionExecute();
    EXPECT_TRUE(Settings().ReadBool("RestoreDefaults", false));
    EXPECT_EQ(dialogs_->Shown().size(), 1u);

    // Cancel withdraws a request made on the page.
    Settings().WriteBool("RestoreDefaults", false);
    // The stored request was taken back by hand, so this page opens with its panel free to be
    // clicked again.
    page = OpenPage<TInterfaceOptionsFrame>();
    page->RecyclePanel()->Click();
    form_->CancelButtonClick();
    // False is the value written just above; with a default of true, a missing value would fail as
    // well.
    EXPECT_FALSE(Settings().ReadBool("RestoreDefaults", true));
}

TEST_F(OptionsDialogTest, ResetPromptOptOutsResetsEveryOverrideAlsoOnesReadAsBooleans) {
    // The desk's prompts, none answered yet: the list in a known state.
    ContributeDeskPromptDefaults();
    PromptOverrides().RegisterDefaults();
    PromptOverrides().Reset();
    TPromptOverrideList* overrides = &PromptOverrides().List();
    // With an empty list the loop at the end would check nothing and still pass.
    ASSERT_GT(overrides->GetCount(), 0);
    // Two answered prompts: one read as an integer, one as a Boolean this run.
    Settings().WriteInteger("PrintPrices", 6);
    Settings().WriteBool("DeleteAppointment", false);
    // This read is part of the preparation and not just a check: it makes the value one that was
    // used as a Boolean in this run, which the reset must then overwrite with an integer.
    EXPECT_FALSE(Settings().ReadBool("DeleteAppointment", true));

    auto* page = OpenPage<TInterfaceOptionsFrame>();
    page->PromptPanel()->Click();
    EXPECT_FALSE(page->PromptPanel()->isEnabled());
    EXPECT_TRUE(ApplyEnabled());
    form_->OkActionExecute();
    // The loop below also reads the registry directly, so the settings have to be written out
    // first.
    Settings().Save();

    TRegistry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(std::string("\\") + kApplicationKey, false));
    for (std::int32_t i = 0; i < overrides->GetCount(); ++i) {
        const std::string name = overrides->GetItem(i)->Name();
        // Each override is checked twice: through the settings, where -1 means no answer, and then
        // in the registry itself.
        EXPECT_EQ(Settings().ReadInteger(name, 0), -1) << name;
        // What reached the registry no longer holds an old answer.
        TRegValue value;
        // Fails if the value is missing altogether, which the two comparisons below could not tell
        // apart from a reset one.
        ASSERT_TRUE(registry.ReadRaw(name, value)) << name;
        // 0 is the false stored for DeleteAppointment and 6 the answer given for PrintPrices;
        // neither may survive under any of the names.
        EXPECT_NE(registry.ReadInteger(name), 0) << name;
        EXPECT_NE(registry.ReadInteger(name), 6) << name;
    }
}

TEST_F(OptionsDialogTest, FolderPageStoresWithTrailingSlashAndIgnoresLetterCase) {
    auto* page = OpenPage<TFolderOptionsFrame>();
    SaveWidgetShot(*form_, "options-folder-page");
    const std::string common = AppCommonFolder();
    EXPECT_EQ(page->CommonEdit()->text().toStdString(), common);
    EXPECT_EQ(page->InstallsEdit()->text().toStdString(), AppInstallsPath());
    EXPECT_EQ(page->FoldersPanel()->Text().toStdString(),
              "Use the controls below to customize the locations of the various directories utilized by Torvane.");
    EXPECT_FALSE(ApplyEnabled());
    // The same path in capitals is not a change, so Apply stays off.
    page->CommonEdit()->setText(QString::fromStdString(common).toUpper());
    EXPECT_FALSE(ApplyEnabled());

    // The folder dialog's choice replaces the text, with a trailing slash; a
    // cancelled dialog keeps it.
    const TempFolder chosenFolder("torvane-options-common-");
    const std::string& chosen = chosenFolder.Path();
    std::vector<std::string> starts;
    // The hook answers the first call with the chosen folder minus its last character, the slash,
    // so that the page has to add it back. Later calls return an empty string, which stands for a
    // cancelled dialog.
    SetBrowseForFolderHook([&](const std::string& start) {
        starts.push_back(start);
        return starts.size() == 1 ? chosen.substr(0, chosen.size() - 1) : std::string();
    });
    page->Browse1ButtonClick();
    EXPECT_EQ(page->CommonEdit()->text().toStdString(), chosen);
    page->Browse1ButtonClick();
    EXPECT_EQ(page->CommonEdit()->text().toStdString(), chosen);
    // The hook captures local variables by reference, so it has to be removed before the test
    // returns.
    SetBrowseForFolderHook({});
    // Two starts prove that the second click did reach the dialog, and that the unchanged text was
    // not due to a click without effect.
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_TRUE(ApplyEnabled());

    const std::string installs = chosen + "Installs"; // typed without the slash
    page->InstallsEdit()->setText(QString::fromStdString(installs));
    form_->OkActionExecute();
    EXPECT_EQ(Settings().ReadString("CommonFolder", ""), chosen);
    // The slash is added when the path is stored: a typed ".../Installs" is read back as
    // ".../Installs/".
    EXPECT_EQ(Settings().ReadString("InstallsPath", ""), installs + "/");
    // The folder function already follows the new setting in the same run.
    EXPECT_EQ(AppCommonFolder(), chosen);
}

} // namespace
} // namespace torvane::test
