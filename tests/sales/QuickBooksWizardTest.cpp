// The accounting set-up wizard against the in-process stand-in package: the
// way through its pages with and without the package running, the button
// delay, the connection test that stores the company file only when it
// succeeds, the cancel question, and the customers a user gets afterwards.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "app/core/AppTitles.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/GridView.h"
#include "books/BooksPackage.h"
#include "sales/fCustomerSelect.h"
#include "sales/fCustomers.h"
#include "sales/fQuickBooksWizard.h"
#include "scheduling/SchedulingWindows.h"
#include "tests/scheduling/SchedulingOptionsFixture.h"
#include "tests/support/RegistryFaults.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

using TSheet = TQuickBooksWizardForm::TSheet;

// Adds the wizard helpers to the scheduling options fixture. The tests call the wizard's slots
// themselves, such as ButtonTimerTimer and BrowseButtonClick, so no real delay or file dialog has
// to run.
class QuickBooksWizardTest : public SchedulingOptionsFixture {
protected:
    // A wizard whose pauses pass at once.
    std::unique_ptr<TQuickBooksWizardForm> MakeWizard() {
        auto wizard = std::make_unique<TQuickBooksWizardForm>();
        // Set before the wizard reaches its progress page, which calls Pause between its steps. A
        // test that counts or uses the pauses puts its own function here afterwards.
        wizard->Pause = [](int) {};
        return wizard;
    }
    // Next once the button delay is over.
    static void Next(TQuickBooksWizardForm& wizard) {
        // Calling the timer's slot ends the delay at once. The assertion below leaves only this
        // helper when it fails, not the calling test, so callers check the active sheet
        // afterwards.
        wizard.ButtonTimerTimer();
        ASSERT_TRUE(wizard.NextButton()->isEnabled()) << wizard.HeaderLabel()->text().toStdString();
        wizard.NextButton()->click();
    }
    static void Shoot(TQuickBooksWizardForm& wizard, TSheet sheet) {
        // Indexed by the sheet's value, so the names must stand in the order of TSheet, and a new
        // sheet needs an entry here.
        static const char* const names[] = {"welcome", "start", "verify", "company-file", "progress", "finished"};
        SaveWidgetShot(wizard, std::string("quickbooks-wizard-") + names[sheet]);
    }
};

TEST_F(QuickBooksWizardTest, WelcomeLeadsToTheVerificationPageWhileThePackageRuns) {
    auto wizard = MakeWizard();
    EXPECT_EQ(wizard->windowTitle(), "QuickBooks Setup Wizard");
    EXPECT_EQ(wizard->HeaderLabel()->text(), "Welcome");
    EXPECT_TRUE(wizard->NextButton()->isEnabled()) << "the first page does not wait";
    EXPECT_FALSE(wizard->BackButton()->isEnabled());
    wizard->show();
    Shoot(*wizard, TSheet::WelcomeSheet);
    Next(*wizard);
    EXPECT_EQ(wizard->ActiveSheet(), TSheet::VerifyCompanySheet);
    EXPECT_EQ(wizard->HeaderLabel()->text(), "Verify QuickBooks Company");
    Shoot(*wizard, TSheet::VerifyCompanySheet);
    wizard->BackButton()->click();
    EXPECT_EQ(wizard->ActiveSheet(), TSheet::WelcomeSheet);
}

TEST_F(QuickBooksWizardTest, WithoutThePackageTheStartPageRefusesUntilItRuns) {
    // Set before Next leaves the welcome page, because that step picks the page: verification
    // while the package runs, the start page when it does not.
    TPackagePresence::Running = false;
    auto wizard = MakeWizard();
    wizard->show();
    Next(*wizard);
    ASSERT_EQ(wizard->ActiveSheet(), TSheet::StartQuickBooksSheet);
    EXPECT_FALSE(wizard->StartLaunchButton()->isEnabled()) << "Launch waits like Next";
    Shoot(*wizard, TSheet::StartQuickBooksSheet);
    // One tick ends the delay for Launch and Next alike, which is why Next is clicked directly
    // further down.
    wizard->ButtonTimerTimer();
    wizard->StartLaunchButton()->click();
    // The launch is counted but Running stays false, so the next click still finds no package and
    // is refused with a message.
    EXPECT_EQ(TPackagePresence::Launches, 1);
    wizard->NextButton()->click();
    EXPECT_EQ(wizard->ActiveSheet(), TSheet::StartQuickBooksSheet);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Unable to detect a running copy of QuickBooks. If youfeel you have reached the message in "
                          "error, contact yourprogram vendor.");
    TPackagePresence::Running = true;
    // No new tick is needed: the refusal left Next enabled. With the package running the same
    // click now leads straight to the company file, past the verification page.
    wizard->NextButton()->click();
    EXPECT_EQ(wizard->ActiveSheet(), TSheet::CompanyFileSheet);
    // Back from the company file always goes to the verification page.
    wizard->BackButton()->click();
    EXPECT_EQ(wizard->ActiveSheet(), TSheet::VerifyCompanySheet);
}

TEST_F(QuickBooksWizardTest, AStoredFileIsShownAndNextWaitsForTheButtonDelay) {
    // "stored" is only a marker for the second case; the value written to the settings is the
    // fixture's real company file.
    const std::pair<std::string, bool> cases[] = {{"", false}, {"stored", true}};
    for (const auto& [stored, ready] : cases) {
        Settings().WriteString("QBFileName", stored.empty() ? "" : companyFile_);
        auto wizard = MakeWizard();
        // Jumping to a sheet starts the button delay just as Next would, so the timer is active
        // and Next disabled right after it.
        wizard->SetActiveSheet(TSheet::CompanyFileSheet);
        EXPECT_EQ(wizard->CompanyFileLabel()->text().toStdString(),
                  stored.empty() ? "<No Company File Specified>" : companyFile_);
        EXPECT_FALSE(wizard->NextButton()->isEnabled());
        EXPECT_TRUE(wizard->ButtonTimer()->isActive());
        wizard->ButtonTimerTimer();
        EXPECT_FALSE(wizard->ButtonTimer()->isActive());
        // The end of the delay is not enough by itself: with no file Next stays disabled, with a
        // stored one it opens.
        EXPECT_EQ(wizard->NextButton()->isEnabled(), ready) << stored;
        if (ready) {
            wizard->show();
            Shoot(*wizard, TSheet::CompanyFileSheet);
        }
    }
}

TEST_F(QuickBooksWizardTest, TheApplicationsNameReplacesThePlaceholderEverywhere) {
    auto wizard = MakeWizard();
    const std::string title = ShortTitleForMenu();
    int named = 0;
    // The search is recursive and takes in labels on pages not yet shown, so the whole wizard is
    // checked without walking through it.
    for (QLabel* label : wizard->findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains("[Application]", Qt::CaseInsensitive)) << label->text().toStdString();
        named += label->text().contains(QString::fromStdString(title)) ? 1 : 0;
    }
    // The lower bound keeps the loop from passing just because the labels carry neither the
    // placeholder nor the name.
    EXPECT_GE(named, 5);
}

TEST_F(QuickBooksWizardTest, ASuccessfulTestStoresTheFileAndFinishClosesWithoutAQuestion) {
    // Starts with nothing stored, so the file read back at the end can only come from this run.
    Settings().WriteString("QBFileName", "");
    auto wizard = MakeWizard();
    wizard->show();
    wizard->SetActiveSheet(TSheet::CompanyFileSheet);
    // Takes the place of the file dialog; BrowseButtonClick keeps the path it returns as the
    // wizard's company file.
    wizard->ChooseFile = [this](const std::string&, const std::string&) { return companyFile_; };
    wizard->BrowseButtonClick();
    EXPECT_TRUE(wizard->HasCompanyFile());
    int pauses = 0;
    // Replaces the empty pause of MakeWizard. The progress page pauses three times in one run, and
    // the second pause is the moment to picture it half way, since it is already gone when Next
    // returns.
    wizard->Pause = [&](int) {
        if (++pauses == 2)
            Shoot(*wizard, TSheet::ProgressSheet);
    };
    // The count runs over the requests logged so far, so the test compares with the number before:
    // exactly one company query may be added.
    const int before = CountRequests("CompanyQueryRq");
    // One click carries the wizard through two pages: it opens the progress page, which tests the
    // connection inside the call and moves on to the finish page by itself.
    Next(*wizard);
    EXPECT_EQ(CountRequests("CompanyQueryRq"), before + 1);
    EXPECT_EQ(pauses, 3);
    ASSERT_EQ(wizard->ActiveSheet(), TSheet::FinishSheet);
    EXPECT_EQ(wizard->NextButton()->text(), "Finish");
    EXPECT_FALSE(wizard->BackButton()->isEnabled());
    EXPECT_FALSE(wizard->CancelButton()->isEnabled());
    // isHidden looks at the image's own flag. isVisible would also be false because the progress
    // page is no longer the current one.
    for (int step = 0; step < 3; ++step)
        EXPECT_FALSE(wizard->StepImage(step)->isHidden()) << "every step was shown, step " << step;
    EXPECT_EQ(Settings().ReadString("QBFileName", ""), companyFile_);
    Shoot(*wizard, TSheet::FinishSheet);
    Next(*wizard);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(Shown().empty()) << "no question on the last page";
}

// The label only shows the file: a name it shortens for the eye (a letter
// with more accents than a line can hold) is tested and stored as chosen.
TEST_F(QuickBooksWizardTest, AFileWithAnOddNameIsTestedAndStoredAsChosen) {
    // Twelve combining accents of two bytes each, 24 bytes in all, which pile up on the "e" before
    // them in the file name.
    std::string accents;
    for (int i = 0; i < 12; ++i)
        accents += "\xCC\x81"; // U+0301
    const std::string odd = Home().Path() + "Shop e" + accents + " books.qbw";
    // The odd name needs a real company file behind it, since the connection test below has to
    // succeed with it.
    std::filesystem::copy_file(companyFile_, odd);
    Settings().WriteString("QBFileName", "");
    auto wizard = MakeWizard();
    wizard->SetActiveSheet(TSheet::CompanyFileSheet);
    wizard->ChooseFile = [&odd](const std::string&, const std::string&) { return odd; };
    wizard->Pause = [](int) {};
    wizard->BrowseButtonClick();
    // A precondition of the test: if the label showed the full name, a wizard that took its file
    // from the label would pass unnoticed.
    ASSERT_NE(wizard->CompanyFileLabel()->text().toStdString(), odd) << "the label shows it shortened";
    EXPECT_EQ(wizard->CompanyFile(), odd);
    Next(*wizard);
    ASSERT_EQ(wizard->ActiveSheet(), TSheet::FinishSheet);
    EXPECT_EQ(Settings().ReadString("QBFileName", ""), odd);
}

// Finish means set up: a run killed right after it starts the next time with
// the company file stored.
TEST_F(QuickBooksWizardTest, TheStoredFileSurvivesAKillRightAfterFinish) {
    Settings().WriteString("QBFileName", "");
    // Puts the cleared value into the store before the run, so that a file name left from earlier
    // cannot satisfy the check at the end.
    Settings().Save();
    ASSERT_TRUE(RunThenKill([&] {
        auto wizard = MakeWizard();
        wizard->show();
        wizard->SetActiveSheet(TSheet::CompanyFileSheet);
        wizard->ChooseFile = [this](const std::string&, const std::string&) { return companyFile_; };
        wizard->BrowseButtonClick();
        Next(*wizard);
        // Finish is pressed only if the connection test succeeded. Otherwise the run ends here and
        // the registry check below reports the missing file.
        if (wizard->ActiveSheet() == TSheet::FinishSheet)
            Next(*wizard);
    }));
    // Read from the registry itself and not through Settings(), because the question is what
    // reached the store before the kill.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Brenmoor, Inc.\\Torvane\\", false));
    EXPECT_EQ(registry.ReadString("QBFileName"), companyFile_);
}

TEST_F(QuickBooksWizardTest, AFailedTestGoesBackToTheFileWithTheFailureAndStoresNothing) {
    Settings().WriteString("QBFileName", "");
    struct TCase {
        int Code;
        std::size_t Dialogs; // the retry box and the failure, or none (the error report)
        std::size_t Errors;
    };
    // Code 611 brings two dialogs and no error report, code 3100 no dialog and one report. Both
    // must end on the company file page with nothing stored.
    const TCase cases[] = {{611, 2, 0}, {3100, 0, 1}};
    for (const TCase& test : cases) {
        // Both cases share the recorders, so they are emptied first; otherwise the dialogs of 611
        // would be counted for 3100.
        dialogs_->Clear();
        errors_.clear();
        auto wizard = MakeWizard();
        wizard->SetCompanyFile(companyFile_);
        // The error has to be in place before the progress sheet is opened, because opening it
        // runs the connection test at once.
        books_->Package().InjectError("CompanyQueryRq", test.Code, "refused");
        wizard->SetActiveSheet(TSheet::ProgressSheet);
        EXPECT_EQ(wizard->ActiveSheet(), TSheet::CompanyFileSheet) << test.Code;
        EXPECT_EQ(Shown().size(), test.Dialogs) << test.Code;
        if (test.Dialogs == 2) {
            EXPECT_EQ(Shown()[1], "Unable to connect to the specified QuickBooks company file.");
        }
        EXPECT_EQ(errors_.size(), test.Errors) << test.Code;
        EXPECT_EQ(Settings().ReadString("QBFileName", ""), "") << test.Code;
        EXPECT_EQ(wizard->CompanyFile(), companyFile_) << "the choice stays for another try";
    }
}

TEST_F(QuickBooksWizardTest, CancellingAsksAndNoKeepsTheWizardOpen) {
    auto wizard = MakeWizard();
    wizard->show();
    // The answer is set before the click, since the question is asked and answered inside it.
    dialogs_->Answer(mrNo);
    wizard->CancelButton()->click();
    EXPECT_TRUE(wizard->isVisible());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Are you sure you want to cancel the wizard at this time?");
    dialogs_->Answer(mrYes);
    // Closing the window is the other way out. With yes as the answer it goes through and leaves
    // the result Rejected, as a caller expects from a cancelled wizard.
    wizard->close();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
}

// Enter is Next, the wizard's one way on: a second Enter while Next waits
// for its delay chooses nothing else (it never asks to cancel the wizard).
TEST_F(QuickBooksWizardTest, EnterGoesOnlyToNext) {
    auto wizard = MakeWizard();
    ASSERT_TRUE(ShowAndActivate(*wizard));
    // The first Enter leaves the welcome page. The next two arrive without a tick of the button
    // timer, while Next is still disabled, and must not reach Back or Cancel.
    for (int enter = 0; enter < 3 && wizard->isVisible(); ++enter) {
        // Keys go to the widget that has the focus, as they would for a user; the wizard itself
        // takes them when nothing has it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : wizard.get(), Qt::Key_Return);
    }
    EXPECT_TRUE(Shown().empty()) << testing::PrintToString(Shown());
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->ActiveSheet(), TSheet::VerifyCompanySheet);
}

TEST_F(QuickBooksWizardTest, BrowsingWithoutThePackageInstalledOnlyWarns) {
    TPackagePresence::Installed = false;
    auto wizard = MakeWizard();
    int dialogs = 0;
    // Counts its calls, to show that the warning comes instead of the file dialog and not after
    // it.
    wizard->ChooseFile = [&](const std::string&, const std::string&) {
        ++dialogs;
        return std::string();
    };
    wizard->BrowseButtonClick();
    EXPECT_EQ(dialogs, 0);
    // The warning of the options page's browse, spelt the same.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"An installation of QuickBooks was not detected. Contact your program "
                                                 "vendor if you feel you've reached this message in error."}));
}

TEST_F(QuickBooksWizardTest, AfterTheWizardTheCustomersPageListsThePackagesCustomers) {
    Settings().WriteString("QBFileName", "");
    EXPECT_FALSE(module_->IsQuickBooksConfigured());
    // The module opens its wizard through this hook. The replacement drives one to its end without
    // a modal loop and returns whether it was accepted.
    SchedulingWindows().RunQuickBooksWizard = [this](QWidget*) {
        auto wizard = MakeWizard();
        wizard->SetCompanyFile(companyFile_);
        // Tests the connection and lands on the finish page, where one tick enables Next and the
        // action below closes the wizard as accepted.
        wizard->SetActiveSheet(TSheet::ProgressSheet);
        wizard->ButtonTimerTimer();
        wizard->NextActionExecute();
        return wizard->result() == QDialog::Accepted;
    };
    EXPECT_TRUE(module_->RunQuickBooksWizard());
    // Taken back because the function holds this test's fixture, which does not live beyond the
    // test.
    SchedulingWindows().RunQuickBooksWizard = {};
    EXPECT_TRUE(module_->IsQuickBooksConfigured());

    TCustomersPage page;
    page.resize(900, 520);
    page.PageActivated();
    // The page reads its customers in the background, so the rows can be counted only after that
    // work is done.
    WaitForBackgroundWork();
    TGridView* tree = page.CustomerSelect()->CustomerTreeList();
    EXPECT_GT(tree->Proxy()->rowCount(), 0);
    EXPECT_NE(page.CustomerSelect()->GetSelectedCustomer(), nullptr);
    SaveWidgetShot(page, "quickbooks-wizard-then-customers");
}

} // namespace
} // namespace torvane::test
