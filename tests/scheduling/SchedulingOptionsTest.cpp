// The options dialog and its accounting pages: panels and pages, OK, Apply
// and Cancel, the company-file page's connection test, the remote dialog's
// sealed password, the advanced page's probe and the time-out bars.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <filesystem>

#include "app/kit/AppImages.h"
#include "app/options/fOptionsBase.h"
#include "books/BooksCompanyFile.h"
#include "books/BooksHttpServer.h"
#include "books/BooksPackage.h"
#include "sales/core/uQBConnectionText.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/fActivityControl.h"
#include "scheduling/fQuickBooksAdvancedOptions.h"
#include "scheduling/fQuickBooksGeneralOptions.h"
#include "scheduling/fQuickBooksOptions.h"
#include "scheduling/fQuickBooksTimeOutOptions.h"
#include "scheduling/fRemoteConnection.h"
#include "scheduling/fSchedulingOptions.h"
#include "tests/scheduling/SchedulingOptionsFixture.h"
#include "tests/support/RegistryFaults.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStoredSecrets.h"

namespace torvane::test {
namespace {

// Runs the dialog without its event loop: the tests call the handlers for OK, Apply and Cancel
// directly and then look at the shown page, the recorded task dialogs and the collected errors.
class SchedulingOptionsTest : public SchedulingOptionsFixture {
protected:
    // The dialog as the command makes it; settings applied are counted.
    std::unique_ptr<TSchedulingOptionsForm> MakeDialog() {
        // The callback captures this and adds to applied_, so a form must not outlive the test
        // that made it. The counter shows how often settings were announced as applied.
        auto form = std::make_unique<TSchedulingOptionsForm>();
        form->OnApplySettings = [this] { ++applied_; };
        return form;
    }
    // Gives null both when no page opened and when the page is of another type. Use the pointer
    // only while the form shows that page; after OK or Cancel leads back to the panels, open it
    // again.
    template <class T> T* OpenPage(TSchedulingOptionsForm& form) {
        form.ShowOptionsPage(OptionsPageClassOf<T>());
        return dynamic_cast<T*>(form.Page());
    }
    int applied_ = 0;
};

TEST_F(SchedulingOptionsTest, TheDialogShowsSixPanelsAndEachOpensItsPage) {
    auto form = MakeDialog();
    EXPECT_EQ(form->windowTitle(), "Sales & Scheduling Options");
    const std::pair<const char*, const char*> panels[] = {
        {"QuickBooksPanel", "QuickBooksOptions"}, {"InstallBaysPanel", "BayOptions"},
        {"SchedulerPanel", "SchedulerOptions"},   {"PrintOutPanel", "PrintOutOptions"},
        {"WorkDaysPanel", "WorkDayOptions"},      {"ActivityPanel", "ActivityControl"},
    };
    // Each round starts from the panels, because the Cancel at its end closes the page that the
    // click opened.
    for (const auto& [panel, page] : panels) {
        ASSERT_NE(form->Panel(panel), nullptr) << panel;
        form->Panel(panel)->Click();
        ASSERT_NE(form->Page(), nullptr) << panel;
        EXPECT_EQ(form->Page()->objectName(), page);
        // Every panel and page header has a picture of its own, no neutral tile.
        EXPECT_TRUE(HasAppImage(form->Panel(panel)->ImageIndex())) << panel;
        for (const TOptionsFlowPanel* header : form->Page()->findChildren<TOptionsFlowPanel*>())
            EXPECT_TRUE(HasAppImage(header->ImageIndex())) << page << " " << header->ImageIndex();
        form->CancelButtonClick();
        EXPECT_EQ(form->Page(), nullptr);
    }
    EXPECT_EQ(form->Panel("InstallBaysPanel")->Title(), "Install bay Options");
    EXPECT_EQ(form->Panel("InstallBaysPanel")->Text(),
              "Click to customize various aspects of your company's install bays.");
    EXPECT_EQ(form->Panel("SchedulerPanel")->Text(),
              "Click to customize various aspects of the display of the elctronic scheduler.");
    // Classes are found by name without regard to case, here with the leading T that the object
    // names above lack. An unknown name gives null and no error.
    EXPECT_EQ(TSchedulingOptionsForm::PageClassNamed("tquickbooksoptions"), OptionsPageClassOf<TQuickBooksOptions>());
    EXPECT_EQ(TSchedulingOptionsForm::PageClassNamed("TNoSuchPage"), nullptr);
    // The application's panels belong to their own dialog.
    EXPECT_EQ(form->Panel("UnitsPanel"), nullptr);
    // No page is open at this point, so the help context is the dialog's own.
    EXPECT_EQ(form->CurrentHelpContext(), kSchedulingOptionsHelpContext);
    form->show();
    SaveWidgetShot(*form, "scheduling-options-panels");
}

// Stores one value with Apply, takes it back on the page without saving, and cancels. Cancel may
// drop only what came after the Apply.
TEST_F(SchedulingOptionsTest, OkReturnsToThePanelsAndCancelKeepsWhatApplyStored) {
    auto form = MakeDialog();
    auto* activity = OpenPage<TActivityControl>(*form);
    ASSERT_NE(activity, nullptr);
    // The starting value is read and not assumed, so the test flips the box whatever the default
    // is.
    const bool before = module_->GetSchedulingOptions().InvoicePaidWorkOrders;
    activity->InvoicePaidCheckBox()->setChecked(!before);
    form->ApplyActionExecute();
    EXPECT_EQ(applied_, 1);
    EXPECT_EQ(form->Page(), activity) << "Apply keeps the page";
    activity->InvoicePaidCheckBox()->setChecked(before);
    form->CancelButtonClick();
    EXPECT_EQ(form->Page(), nullptr);
    // Loads from the service again, so the check cannot be satisfied by a value left in the
    // module's memory.
    module_->LoadSchedulingOptions(false);
    EXPECT_EQ(module_->GetSchedulingOptions().InvoicePaidWorkOrders, !before) << "the Apply stays stored";

    // Cancel closed the first page, so it is opened again and must show the applied value, not the
    // one that was dropped.
    activity = OpenPage<TActivityControl>(*form);
    EXPECT_EQ(activity->InvoicePaidCheckBox()->isChecked(), !before);
    activity->InvoicePaidCheckBox()->setChecked(before);
    form->OkActionExecute();
    EXPECT_EQ(form->Page(), nullptr) << "a successful save shows the panels again";
    // Apply counted once and OK counts once more; the Cancel in between added nothing.
    EXPECT_EQ(applied_, 2);
    EXPECT_EQ(form->result(), 0) << "the dialog stays until OK or Cancel on the panels";
    module_->LoadSchedulingOptions(false);
    EXPECT_EQ(module_->GetSchedulingOptions().InvoicePaidWorkOrders, before);

    // On the panels, Cancel closes the dialog and keeps what OK stored.
    form->CancelButtonClick();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    module_->LoadSchedulingOptions(false);
    EXPECT_EQ(module_->GetSchedulingOptions().InvoicePaidWorkOrders, before);
}

// The accounting page holds pages of its own, so OK works in three steps: from the company file to
// the four panels, from there to the six, and then out of the dialog.
TEST_F(SchedulingOptionsTest, TheCompanyFileTestIsShownOnceOnTheWayBackToThePanels) {
    Settings().WriteString("QBFileName", companyFile_);
    auto form = MakeDialog();
    auto* accounting = OpenPage<TQuickBooksOptions>(*form);
    ASSERT_NE(accounting, nullptr);
    // The click opens a page inside the accounting page. The form's own page stays the same, which
    // is why both are checked after each OK.
    accounting->Panel("GeneralPanel")->Click();
    ASSERT_NE(dynamic_cast<TQuickBooksGeneralOptions*>(accounting->SubPage()), nullptr);

    // OK on the company-file page tests and stores it, back to the four panels.
    form->OkActionExecute();
    EXPECT_EQ(accounting->SubPage(), nullptr);
    EXPECT_EQ(form->Page(), accounting);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Connection to QuickBooks succeeded."}));
    // OK on the four panels: back to the six, with no second test.
    form->OkActionExecute();
    EXPECT_EQ(form->Page(), nullptr);
    EXPECT_EQ(applied_, 1);
    // OK on the six panels closes the dialog.
    form->OkActionExecute();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Still a single message after three OKs, so neither way back ran the connection test again.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Connection to QuickBooks succeeded."}));
}

TEST_F(SchedulingOptionsTest, AFailedSaveIsShownAndKeepsThePageOpen) {
    auto form = MakeDialog();
    auto* activity = OpenPage<TActivityControl>(*form);
    ASSERT_NE(activity, nullptr);
    // The server stops after the page has loaded, so opening succeeds and it is the save that
    // fails.
    ShutDownServer();
    form->OkActionExecute();
    EXPECT_EQ(form->Page(), activity);
    EXPECT_EQ(errors_.size(), 1u);
    // A failed save must not be announced as applied, or the program would take up settings that
    // were not stored.
    EXPECT_EQ(applied_, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is restored";
}

TEST_F(SchedulingOptionsTest, APageThatCannotLoadIsReportedAndThePanelsStay) {
    auto form = MakeDialog();
    // The bays' default technicians are read when the bay page opens.
    ShutDownServer();
    // The load error goes to the exception reporter and does not leave the click, so the dialog
    // stays usable for the next panel.
    form->Panel("InstallBaysPanel")->Click();
    EXPECT_EQ(form->Page(), nullptr);
    EXPECT_EQ(errors_.size(), 1u);
    form->Panel("PrintOutPanel")->Click();
    EXPECT_NE(form->Page(), nullptr) << "a page that needs no service still opens";
}

TEST_F(SchedulingOptionsTest, WithoutACompanyFileTheAdvancedAndTimeOutPanelsAreOff) {
    // The two panels follow the stored name alone.
    // AMissingCompanyFileStopsTheAdvancedPageFromOpening shows that a name whose file is gone
    // still enables them.
    const std::pair<std::string, bool> cases[] = {{"", false}, {companyFile_, true}};
    for (const auto& [file, enabled] : cases) {
        Settings().WriteString("QBFileName", file);
        TQuickBooksOptions page;
        // This panel stays on in both cases, since a company file is chosen through it.
        EXPECT_TRUE(page.Panel("GeneralPanel")->isEnabled());
        // The wizard follows the login's right (SchedulingRightsTest).
        EXPECT_EQ(page.Panel("WizardPanel")->isEnabled(), SchedulingRights().MayChangeAppointments());
        EXPECT_EQ(page.Panel("AdvancedPanel")->isEnabled(), enabled) << file;
        EXPECT_EQ(page.Panel("TimeOutsPanel")->isEnabled(), enabled) << file;
        if (enabled) {
            page.resize(468, 298);
            SaveWidgetShot(page, "scheduling-options-accounting-panels");
        }
    }
}

TEST_F(SchedulingOptionsTest, SavingTheCompanyFileRunsTheTestEvenUnchanged) {
    Settings().WriteString("QBFileName", companyFile_);
    TQuickBooksGeneralOptions page;
    EXPECT_EQ(page.CompanyFile(), companyFile_);
    EXPECT_TRUE(page.HasCompanyFile());
    EXPECT_FALSE(page.IsModified());
    // Counted after the page is built, so requests made while loading do not matter and exactly
    // one company query must come from the save.
    const int before = CountRequests("CompanyQueryRq");
    EXPECT_TRUE(page.SaveOptions());
    EXPECT_EQ(CountRequests("CompanyQueryRq"), before + 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Connection to QuickBooks succeeded."}));
    page.resize(468, 298);
    SaveWidgetShot(page, "scheduling-options-company-file");
}

// Both things the test needs are taken away, the package and the file. Each is reported by itself,
// followed by the overall result, and the old file name stays in the settings.
TEST_F(SchedulingOptionsTest, AFailedConnectionTestKeepsThePageAndTheStoredFile) {
    Settings().WriteString("QBFileName", companyFile_);
    TQuickBooksGeneralOptions page;
    TPackagePresence::Installed = false;
    // Only the page's own value changes here; the setting must not follow until the connection
    // test has passed.
    page.SetCompanyFile(Home().Path() + "missing.qbw");
    EXPECT_TRUE(page.IsModified());
    EXPECT_FALSE(page.SaveOptions());
    EXPECT_EQ(Settings().ReadString("QBFileName", ""), companyFile_);
    // The order matters: first the missing file, then the missing installation, then the failed
    // connection.
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0],
              "The file '" + Home().Path() + "missing.qbw' does not exist. Please specify a valid company file.");
    EXPECT_EQ(shown[1], "An installation of QuickBooks was not detected. Contact your program vendor if you feel "
                        "you've reached this message in error.");
    EXPECT_EQ(shown[2], "Unable to connect to the specified QuickBooks company file.");
}

// The label only shows the file: a name it shortens for the eye (a letter
// with more accents than a line can hold) is tested and stored as chosen.
TEST_F(SchedulingOptionsTest, AFileWithAnOddNameIsTestedAndStoredAsChosen) {
    // Twelve combining accents of two bytes each follow one "e", so that single visible letter
    // takes 25 bytes.
    std::string accents;
    for (int i = 0; i < 12; ++i)
        accents += "\xCC\x81"; // U+0301
    const std::string odd = Home().Path() + "Shop e" + accents + " books.qbw";
    // A real copy of the company under the odd name, so the connection test can succeed only if
    // the full name reaches the package.
    std::filesystem::copy_file(companyFile_, odd);
    Settings().WriteString("QBFileName", "");
    TQuickBooksGeneralOptions page;
    page.ChooseFile = [&odd](const std::string&, const std::string&) { return odd; };
    page.BrowseButtonClick();
    // A precondition of the test: if the label showed the whole name, reading the file back from
    // the label would go unnoticed.
    ASSERT_NE(page.CompanyFileLabel()->text().toStdString(), odd) << "the label shows it shortened";
    EXPECT_EQ(page.CompanyFile(), odd);
    EXPECT_TRUE(page.SaveOptions());
    EXPECT_EQ(Settings().ReadString("QBFileName", ""), odd);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Connection to QuickBooks succeeded."}));
}

// Browses three times, with the question answered No, then Yes, and the third time with a file
// already chosen.
TEST_F(SchedulingOptionsTest, BrowsingAsksToLaunchThePackageFirstAndTakesTheChosenFile) {
    Settings().WriteString("QBFileName", "");
    TQuickBooksGeneralOptions page;
    EXPECT_EQ(page.CompanyFileLabel()->text(), "<No Company File Specified>");
    EXPECT_FALSE(page.TestButton()->isEnabled());
    std::vector<std::pair<std::string, std::string>> asked;
    page.ChooseFile = [&](const std::string& folder, const std::string& file) {
        asked.emplace_back(folder, file);
        return companyFile_;
    };
    // Stays false to the end, because the test's LaunchQuickBooks only counts the call. The third
    // browse is therefore silent on account of the chosen file, not because the package came up.
    TPackagePresence::Running = false;
    // The answer is set before the click, as the question is asked and answered within it.
    dialogs_->Answer(mrNo);
    page.BrowseButtonClick();
    EXPECT_TRUE(asked.empty()) << "No ends the browse";
    EXPECT_EQ(TPackagePresence::Launches, 0);
    dialogs_->Answer(mrYes);
    page.BrowseButtonClick();
    // Yes launches the package once and goes on to the file dialog in the same click.
    EXPECT_EQ(TPackagePresence::Launches, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(page.CompanyFile(), companyFile_);
    EXPECT_TRUE(page.TestButton()->isEnabled());
    // With a file that exists the dialog opens on it, without the question.
    page.BrowseButtonClick();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].second, companyFile_);
    // Two questions for three browses: the last one asked nothing.
    EXPECT_EQ(dialogs_->Shown().size(), 2u);
}

// Follows a password from the edit box into the settings, back into a new dialog, and checks the
// text that a page would show in its label.
TEST_F(SchedulingOptionsTest, TheRemoteDialogSealsThePasswordAndTheLabelNeverShowsIt) {
    TRemoteConnectionForm form;
    EXPECT_EQ(form.PortEdit()->value(), 2080);
    EXPECT_FALSE(form.CertEdit()->parentWidget()->isEnabled());
    form.LocationEdit()->setText("books.shop.lan");
    form.PortEdit()->setValue(3790);
    form.UsernameEdit()->setText("frontdesk");
    form.PasswordEdit()->setText("s3cret pass");
    EXPECT_EQ(form.PasswordEdit()->echoMode(), QLineEdit::Password);
    form.show();
    SaveWidgetShot(form, "scheduling-options-remote-connection");
    ASSERT_TRUE(form.OkButtonClick());
    // This text is what the page shows and stores as its company file, so it holds the address and
    // the user but no password.
    EXPECT_EQ(form.RemoteText(), "URL='books.shop.lan:3790' User='frontdesk'");
    EXPECT_EQ(Settings().ReadString("QBHost", ""), "books.shop.lan");
    EXPECT_EQ(Settings().ReadInteger("QBPort", 0), 3790);
    EXPECT_EQ(Settings().ReadString("QBUsername", ""), "frontdesk");
    // Reads the raw setting first, to see that the typed password is not in it, and then through
    // ReadStoredSecret, which must give back exactly what was typed.
    const std::string sealed = Settings().ReadString("QBPassword", "");
    EXPECT_EQ(sealed.find("s3cret"), std::string::npos);
    EXPECT_EQ(ReadStoredSecret(Settings(), "QBPassword"), "s3cret pass");

    // The dialog opens with what it stored.
    TRemoteConnectionForm again;
    EXPECT_EQ(again.LocationEdit()->text(), "books.shop.lan");
    EXPECT_EQ(again.PasswordEdit()->text(), "s3cret pass");

    TQuickBooksGeneralOptions page;
    // Hands over the text of the form filled in above, in place of opening a second dialog.
    page.AskRemoteConnection = [&] { return form.RemoteText(); };
    page.RemoteButtonClick();
    EXPECT_EQ(page.CompanyFileLabel()->text(), "URL='books.shop.lan:3790' User='frontdesk'");
    // A remote text counts as a company file, although it names no file on disk.
    EXPECT_TRUE(page.HasCompanyFile());
}

TEST_F(SchedulingOptionsTest, ARemoteConnectionIsTestedWithTheSealedPasswordBeforeItIsStored) {
    // The package as its program serves it, over HTTP on loopback.
    auto remote = std::make_shared<books::TBooksPackage>();
    remote->EnableRequestLog();
    // This server has a package of its own, separate from the one the fixture registered, so the
    // connection has to go over HTTP to reach it.
    books::TBooksHttpServer http(books::OpenCompanyFile(companyFile_), remote);
    std::vector<std::string> httpLog;
    http.OnLog = [&](const std::string& line) { httpLog.push_back(line); };
    const int port = http.Start({});
    // A local file is stored first, so that a refused connection has a setting it must leave
    // alone.
    Settings().WriteString("QBFileName", companyFile_);

    // The wrong password comes first, while the local file is still stored. The other way round,
    // the check for an unchanged setting would find the remote text.
    const std::pair<const char*, bool> cases[] = {{"wrong", false}, {"books-demo", true}};
    for (const auto& [password, connects] : cases) {
        dialogs_->Clear();
        TQuickBooksGeneralOptions page;
        page.AskRemoteConnection = [&, password = password] {
            TRemoteConnectionForm form;
            form.LocationEdit()->setText("127.0.0.1");
            form.PortEdit()->setValue(port);
            form.UsernameEdit()->setText("Admin");
            form.PasswordEdit()->setText(password);
            // OK stores the password sealed and the returned text does not contain it, so the
            // connection test that follows has to take it from the settings.
            EXPECT_TRUE(form.OkButtonClick());
            return form.RemoteText();
        };
        page.RemoteButtonClick();
        const std::string text = "URL='127.0.0.1:" + std::to_string(port) + "' User='Admin'";
        EXPECT_EQ(page.CompanyFile(), text);
        if (connects) {
            EXPECT_TRUE(page.SaveOptions());
            EXPECT_EQ(Settings().ReadString("QBFileName", ""), text);
            EXPECT_EQ(Shown(), (std::vector<std::string>{"Connection to QuickBooks succeeded."}));
        } else {
            // A refusal may come back as false or as an exception. Both count as not saved, and
            // what the test insists on is that the setting has not changed.
            bool saved = true;
            try {
                saved = page.SaveOptions();
            } catch (const std::exception&) {
                // The package's refusal reaches the dialog's error display.
                saved = false;
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(Settings().ReadString("QBFileName", ""), companyFile_) << "nothing stored";
        }
    }
    ASSERT_FALSE(httpLog.empty()) << "the package refused the wrong password";
    // The log must have lines, or this loop would prove nothing; none of them may contain the
    // password that was accepted.
    for (const std::string& line : httpLog)
        EXPECT_EQ(line.find("books-demo"), std::string::npos) << line;
    EXPECT_EQ(Settings().ReadString("QBFileName", "").find("Password"), std::string::npos);
}

// Puts a quote into one field in each round and leaves the other two plain, so each field's check
// is tested by itself.
TEST_F(SchedulingOptionsTest, TheRemoteDialogRefusesAQuoteInAnyQuotedValueAndStoresNothing) {
    const char* const fields[] = {"host", "user", "password"};
    for (const char* field : fields) {
        // Reset in every round, so what is read after the refusal cannot be left over from the
        // round before.
        Settings().WriteString("QBHost", "");
        Settings().WriteString("QBPassword", "");
        dialogs_->Clear();
        TRemoteConnectionForm form;
        // The name is compared through std::string, because comparing two char pointers would
        // compare addresses and not the text.
        form.LocationEdit()->setText(field == std::string("host") ? "h' x" : "host");
        form.UsernameEdit()->setText(field == std::string("user") ? "u'" : "user");
        // In a text made of Name='value' parts, this quote would end the value early and let the
        // rest pass for a second Password entry.
        form.PasswordEdit()->setText(field == std::string("password") ? "p' Password='q" : "pass");
        EXPECT_FALSE(form.OkButtonClick()) << field;
        EXPECT_EQ(Settings().ReadString("QBHost", ""), "") << field;
        EXPECT_EQ(Settings().ReadString("QBPassword", ""), "") << field;
        EXPECT_EQ(Shown().size(), 1u) << field;
    }
}

// Building the page is enough to move the password: the stored text loses its Password part, the
// rest stays as it was, and the secret can be read under QBPassword.
TEST_F(SchedulingOptionsTest, APasswordLeftInTheStoredTextMovesOutBeforeTheLabelShowsIt) {
    Settings().WriteString("QBFileName", "URL='h:2080' User='u' Password='old'");
    TQuickBooksGeneralOptions page;
    EXPECT_EQ(page.CompanyFile(), "URL='h:2080' User='u'");
    EXPECT_EQ(Settings().ReadString("QBFileName", ""), "URL='h:2080' User='u'");
    EXPECT_EQ(ReadStoredSecret(Settings(), "QBPassword"), "old");
}

// What the user last saw stored is what the next start finds, even when this
// run is killed right after: OK on the company file (local or remote, the
// remote dialog's own OK too) and Apply on a page write the settings file at
// once, not at the end of the run.
TEST_F(SchedulingOptionsTest, OkAndApplySurviveAKillRightAfter) {
    Settings().WriteString("QBFileName", "/old/company.qbw");
    Settings().Save();
    const auto storedNow = [](const std::string& name) {
        TRegistry registry;
        return registry.OpenKey("Software\\Brenmoor, Inc.\\Torvane\\", false) && registry.ValueExists(name)
                   ? registry.ReadString(name)
                   : std::string("<none>");
    };
    ASSERT_TRUE(RunThenKill([&] {
        auto form = MakeDialog();
        auto* accounting = OpenPage<TQuickBooksOptions>(*form);
        accounting->GeneralPanelClick();
        auto* general = dynamic_cast<TQuickBooksGeneralOptions*>(accounting->SubPage());
        // Nothing connects to this address. The remote dialog is only meant to store its host, and
        // the company file is set back to the local one before OK.
        general->AskRemoteConnection = [] {
            TRemoteConnectionForm remote;
            remote.LocationEdit()->setText("127.0.0.1");
            remote.PortEdit()->setValue(9);
            remote.UsernameEdit()->setText("Admin");
            remote.OkButtonClick();
            return remote.RemoteText();
        };
        general->RemoteButtonClick();
        // Replaces the remote text again, so that OK tests a company that can be opened.
        general->SetCompanyFile(companyFile_);
        form->OkActionExecute();
    }));
    EXPECT_EQ(storedNow("QBFileName"), companyFile_) << "the old path came back";
    EXPECT_EQ(storedNow("QBHost"), "127.0.0.1") << "the remote dialog's OK";

    ASSERT_TRUE(RunThenKill([&] {
        Settings().WriteString("QBFileName", companyFile_); // as the killed run stored it
        auto form = MakeDialog();
        auto* accounting = OpenPage<TQuickBooksOptions>(*form);
        accounting->AdvancedPanelClick();
        auto* advanced = dynamic_cast<TQuickBooksAdvancedOptions*>(accounting->SubPage());
        advanced->PromptComboBox()->setCurrentIndex(2);
        // Apply alone, with neither OK nor an orderly end after it, so the value must reach the
        // file within this call.
        form->ApplyActionExecute();
    }));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Brenmoor, Inc.\\Torvane\\", false));
    EXPECT_EQ(registry.ReadInteger("QBPrompt"), 2) << "Apply";
}

TEST_F(SchedulingOptionsTest, TheAdvancedPageStoresItsThreeSettings) {
    Settings().WriteString("QBFileName", companyFile_);
    TQuickBooksOptions page;
    page.AdvancedPanelClick();
    auto* advanced = dynamic_cast<TQuickBooksAdvancedOptions*>(page.SubPage());
    ASSERT_NE(advanced, nullptr);
    EXPECT_TRUE(advanced->UpdateWorkOrdersCheckBox()->isEnabled()) << "the sample package accepts qbXML 3.0";
    EXPECT_EQ(advanced->PromptComboBox()->currentIndex(), 0);
    EXPECT_FALSE(advanced->IsModified());
    advanced->PromptComboBox()->setCurrentIndex(2);
    advanced->UpdateWorkOrdersCheckBox()->setChecked(false);
    EXPECT_TRUE(advanced->IsModified());
    page.resize(468, 298);
    SaveWidgetShot(page, "scheduling-options-accounting-advanced");
    // The first save stores the inner page and goes back to the panels; false tells the dialog not
    // to close the accounting page yet. A second save with the panels shown returns true.
    EXPECT_FALSE(page.SaveOptions()) << "the dialog keeps the page, now on its panels";
    EXPECT_EQ(page.SubPage(), nullptr);
    EXPECT_EQ(Settings().ReadInteger("QBPrompt", 0), 2);
    EXPECT_FALSE(Settings().ReadBool("UpdateWorkOrders", true));
    EXPECT_TRUE(page.SaveOptions()) << "with the panels shown the page may close";
}

TEST_F(SchedulingOptionsTest, AMissingCompanyFileStopsTheAdvancedPageFromOpening) {
    const std::string missing = Home().Path() + "gone.qbw";
    Settings().WriteString("QBFileName", missing);
    TQuickBooksOptions page;
    // The panel is on because a name is stored; whether the file exists is found out only when the
    // page opens.
    ASSERT_TRUE(page.Panel("AdvancedPanel")->isEnabled());
    page.AdvancedPanelClick();
    EXPECT_EQ(page.SubPage(), nullptr);
    // The error is reported with the full path and does not leave the click handler, so the test
    // can go on to read it.
    EXPECT_EQ(errors_, (std::vector<std::string>{"QuickBooks company file not found: " + missing}));
}

TEST_F(SchedulingOptionsTest, TimeOutBarsShowTheStoredValuesAndSaveThemFromTheTable) {
    // The page is offered only with a company file, whose lists take the values.
    Settings().WriteString("QBFileName", companyFile_);
    // Built before any time-out is stored, so the bars show the defaults.
    TQuickBooksTimeOutOptions defaults;
    EXPECT_EQ(defaults.PrimaryTrackBar()->toolTip(), "Every hour");
    EXPECT_EQ(defaults.SecondaryTrackBar()->toolTip(),
              "Never (refresh must be pressed after lists are initially populated)");
    EXPECT_EQ(defaults.ScheduleTrackBar()->toolTip(), "Every minute");
    defaults.resize(468, 298);
    SaveWidgetShot(defaults, "scheduling-options-time-outs");

    // 120000 leaves each bar at its first position, 0, though the bars do not share one table, as
    // the saved values below show.
    for (const char* name : {"PrimaryTimeOut", "SecondaryTimeOut", "ScheduleTimeOut"})
        Settings().WriteInteger(name, 120000);
    TQuickBooksTimeOutOptions page;
    EXPECT_EQ(page.PrimaryTrackBar()->value(), 0);
    EXPECT_EQ(page.SecondaryTrackBar()->value(), 0);
    EXPECT_EQ(page.ScheduleTrackBar()->value(), 0);
    EXPECT_TRUE(page.SaveOptions());
    // The save writes the table's value for the bar's position, not the number that was read:
    // position 0 stands for 300000 on the first two bars and for 60000 on the schedule bar.
    EXPECT_EQ(Settings().ReadInteger("PrimaryTimeOut", 0), 300000);
    EXPECT_EQ(Settings().ReadInteger("SecondaryTimeOut", 0), 300000);
    EXPECT_EQ(Settings().ReadInteger("ScheduleTimeOut", 0), 60000);
    // Moving the bar updates its tool tip at once, with no save in between.
    page.ScheduleTrackBar()->setValue(3);
    EXPECT_EQ(page.ScheduleTrackBar()->toolTip(), "Every hour");
}

} // namespace
} // namespace torvane::test
