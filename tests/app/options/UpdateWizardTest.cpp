// The update wizard against the stand-in server: the check and its two
// answers, the download with its progress and time estimate, and the
// signature that decides whether the setup is started.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <regex>
#include <thread>

#include "OptionsFixture.h"
#include "app/core/AppFolders.h"
#include "app/core/dmApplication.h"
#include "app/kit/PageView.h"
#include "app/updates/fUpdates.h"
#include "remote/updates/hvUpdateCheck.h"
#include "server/SeedFolders.h"
#include "tests/support/HostilePages.h"
#include "tests/support/HostileRichText.h"
#include "tests/support/WidgetShot.h"
#include "utils/BoundedPage.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/uWebBrowserEx.h"

namespace fs = std::filesystem;

namespace torvane::test {
namespace {

// Relative to the seed folder. It is the file behind the address the wizard downloads from, so the
// two can be compared byte for byte.
const char* const kSampleSetup = "downloads/Torvane/TorvaneSetup-1.1.0.run";

// Runs the wizard against the servers of OptionsFixture but replaces the step that would start a
// setup. Tests drive the wizard through its actions and read the page, the labels and started_
// afterwards.
class UpdateWizardTest : public OptionsFixture {
protected:
    void SetUp() override {
        OptionsFixture::SetUp();
        Data();
        previousStarter_ = SetUpdateSetupStarter([this](const std::string& file) {
            started_.push_back(file);
            return true;
        });
    }
    void TearDown() override {
        SetUpdateSetupStarter(previousStarter_);
        OptionsFixture::TearDown();
    }
    std::unique_ptr<TUpdatesForm> NewWizard() {
        auto form = std::make_unique<TUpdatesForm>();
        // Both delays are set to zero, so the tests do not wait for pauses meant for a person.
        form->SetDelays(0, 0);
        return form;
    }
    // There is no WHERE clause, so every row drops to 0.0.0 and none is newer than the running
    // version.
    void NoNewerVersion() { Database().ExecuteFixed("UPDATE app_updates SET major = 0, minor = 0, release = 0"); }
    // Falls back to 0 when nothing is stored, so 0 in the tests means that no check was recorded.
    double LastUpdateCheck() { return Data().GetSettings()->ReadFloat(kLastUpdateCheckSetting, 0); }
    std::string UpdatesFolder() { return AppCommonFolder() + "Updates/"; }
    // Next on Welcome, then on New Updates Available: check and download.
    void CheckAndDownload(TUpdatesForm& form) {
        // trigger() returns only when the check is done, so the page can be read at once. The
        // second trigger likewise covers the download and the signature check.
        form.NextAction()->trigger();
        // A failed ASSERT leaves only this helper, not the calling test, so callers assert the
        // page or the signature result again.
        ASSERT_EQ(form.ActivePage(), TUpdatesForm::StartSheet);
        form.NextAction()->trigger();
    }

    std::vector<std::string> started_;
    TUpdateSetupStarter previousStarter_;
};

TEST_F(UpdateWizardTest, NoNewerVersionGoesStraightToFinished) {
    // Has to come before the first Next, which is when the server is asked.
    NoNewerVersion();
    auto form = NewWizard();
    EXPECT_EQ(form->ActivePage(), TUpdatesForm::WelcomeSheet);
    EXPECT_EQ(form->TitleLabel()->text().toStdString(), "Welcome");
    EXPECT_FALSE(form->BackAction()->isEnabled());
    SaveWidgetShot(*form, "update-wizard-welcome");

    form->NextAction()->trigger();
    EXPECT_EQ(form->ActivePage(), TUpdatesForm::FinishSheet);
    EXPECT_EQ(form->TitleLabel()->text().toStdString(), "Finished");
    EXPECT_EQ(form->FinishedLabel()->text().toStdString(),
              "There are no updates available for your application. The version you are using is the latest "
              "version.\r\n\r\nClick the Finish button below to exit the wizard.");
    EXPECT_EQ(form->NextAction()->text().toStdString(), "Finish");
    EXPECT_FALSE(form->CancelAction()->isEnabled());
    EXPECT_FALSE(form->UACFinishButton()->isVisibleTo(form.get()));
    // A check that finds nothing still counts as done, so its time is recorded.
    EXPECT_GT(LastUpdateCheck(), 0);
    // No step may stay highlighted once the checking is over.
    for (int step = 0; step < 3; ++step)
        EXPECT_FALSE(form->StepLabel(step)->font().bold());
    SaveWidgetShot(*form, "update-wizard-no-updates");

    // Finish only closes the wizard; closing there never asks.
    form->NextAction()->trigger();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(dialogs_->Shown().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UpdateWizardTest, ANewerVersionShowsWhatIsNewAndBackChecksAgain) {
    auto form = NewWizard();
    // A picture of the checking page while it works.
    std::vector<bool> stepsShown;
    auto* timer = new QTimer(form.get());
    // trigger() below blocks until the check is over, so the page in between can only be seen from
    // a timer. It fires because the wizard handles events while it works.
    QObject::connect(timer, &QTimer::timeout, [&] {
        // The test for an empty list makes this record just once, at the first moment the first
        // step's image is visible.
        if (form->ActivePage() == TUpdatesForm::CheckingSheet && stepsShown.empty() &&
            form->StepImage(0)->isVisibleTo(form.get())) {
            for (int step = 0; step < 3; ++step)
                stepsShown.push_back(form->StepImage(step)->isVisibleTo(form.get()));
            SaveWidgetShot(*form, "update-wizard-checking");
        }
    });
    // Started before Next, since nothing after trigger() runs until the checking page is gone
    // again.
    timer->start(0);
    form->NextAction()->trigger();
    timer->stop();
    // Seen at the first step: only its image.
    EXPECT_EQ(stepsShown, (std::vector<bool>{true, false, false}));
    ASSERT_EQ(form->ActivePage(), TUpdatesForm::StartSheet);
    EXPECT_EQ(form->TitleLabel()->text().toStdString(), "New Updates Available");
    EXPECT_EQ(form->NewVersion(), "1.1.0");
    EXPECT_EQ(form->DownloadUrl(), "http://" + ContentHost() + "/Downloads/Torvane/TorvaneSetup-1.1.0.run");
    EXPECT_EQ(form->UpdatesLabel()->text().toStdString(),
              "There are updates available for your application. The latest version available is 1.1.0.  You can "
              "review the changes in recent versions below.\r\n\r\nClick the Next button below to download the "
              "latest updates.");
    EXPECT_TRUE(form->WhatsNewHolder1()->isVisibleTo(form.get()));
    EXPECT_NE(form->WhatsNewBrowser1()->toPlainText().toStdString().find("Version 1.1.0"), std::string::npos);
    EXPECT_TRUE(form->BackAction()->isEnabled());
    EXPECT_TRUE(form->NextAction()->isEnabled());
    EXPECT_TRUE(form->CancelAction()->isEnabled());
    EXPECT_GT(LastUpdateCheck(), 0);
    SaveWidgetShot(*form, "update-wizard-new-updates");

    // Counts the requests the server received; each comparison adds 1 or 0.
    const auto checks = [this] {
        int count = 0;
        for (const std::string& name : ReceivedOperations())
            count += name == "CheckForUpdates";
        return count;
    };
    EXPECT_EQ(checks(), 1);
    // Back from this page does not stop at Welcome: it runs a new check and ends on the same page,
    // so only the count of requests tells that it happened.
    form->BackAction()->trigger();
    EXPECT_EQ(form->ActivePage(), TUpdatesForm::StartSheet);
    EXPECT_EQ(checks(), 2);
}

TEST_F(UpdateWizardTest, AnAnswerWithoutWhatsNewHidesTheBrowsers) {
    auto form = NewWizard();
    // Fills the page directly, without asking the server. The label shows the version passed in,
    // 2.0.1, although the address names 1.1.0.
    form->ShowAvailableUpdate("2.0.1", "http://" + ContentHost() + "/Downloads/Torvane/TorvaneSetup-1.1.0.run", "");
    EXPECT_EQ(form->ActivePage(), TUpdatesForm::StartSheet);
    EXPECT_FALSE(form->WhatsNewHolder1()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->WhatsNewHolder2()->isVisibleTo(form.get()));
    // The sentence about reviewing the changes is dropped too, as there is nothing to review.
    EXPECT_EQ(form->UpdatesLabel()->text().toStdString(),
              "There are updates available for your application. The latest version available is 2.0.1.\r\n\r\nClick "
              "the Next button below to download the latest updates.");
}

// The news of an update comes from the update service: a text that names
// files (pipes, devices, sparse files) shows at once without them, and a
// long one shows its beginning and says so, in both of the wizard's views.
TEST_F(UpdateWizardTest, WhatIsNewReadsNothingItNamesAndALongTextIsCut) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder holds the files the addresses below name, and its path ends in a separator, since
    // the names are simply appended.
    const std::string folder = MakePageFolder(dir.path().toStdString());
    auto form = NewWizard();
    const std::string url = "http://" + ContentHost() + "/Downloads/Torvane/TorvaneSetup-1.1.0.run";
    // The addresses come both as plain paths and as file URLs, since a page can name a file either
    // way.
    for (const std::string& address : {folder + "pipe.png", folder + "pipe.css", "file://" + folder + "pipe.css",
                                       std::string("file:///dev/zero"), folder + "sparse.css", folder + "zero.png"}) {
        form->ShowAvailableUpdate("1.1.0", url, HostilePage(address));
        for (TCustomWebBrowserEx* view : {form->WhatsNewBrowser1(), form->WhatsNewBrowser2()}) {
            // Asking for the size forces the layout now, which is when a view would load what the
            // page names. Opening a pipe without a writer would block the test here.
            view->document()->size();
            // The page's own text must still appear: what it names is left out, not the whole
            // page.
            EXPECT_TRUE(view->toPlainText().contains("Wiring")) << address;
        }
    }
    form->ShowAvailableUpdate("1.1.0", url, OneParagraph(4'000'000));
    for (TCustomWebBrowserEx* view : {form->WhatsNewBrowser1(), form->WhatsNewBrowser2()}) {
        // The beginning and the closing notice together show that the text was shortened at its
        // end and that the reader is told so.
        EXPECT_TRUE(view->toPlainText().startsWith("begin"));
        EXPECT_TRUE(view->toPlainText().endsWith(kPageCutNotice));
    }
}

TEST_F(UpdateWizardTest, ASignedSetupIsDownloadedAndStartedOnFinish) {
    auto form = NewWizard();
    CheckAndDownload(*form);
    // Repeated here because a failed assertion in CheckAndDownload would not stop this test.
    ASSERT_EQ(form->ActivePage(), TUpdatesForm::FinishSheet);
    EXPECT_EQ(form->SignatureCheck(), TUpdateSignatureCheck::Valid);
    // The file is stored as "setup" plus the extension from the address, not under its published
    // name.
    const std::string file = UpdatesFolder() + "setup.run";
    EXPECT_EQ(form->DownloadedFile(), file);
    EXPECT_EQ(FileToString(file), FileToString(server::StandInSeedFolder() + kSampleSetup));
    EXPECT_EQ(form->FinishedLabel()->text().toStdString(),
              "Updates for your application have been successfully downloaded.\r\n\r\nClick the Finish button below "
              "to exit the application and install the downloaded updates.");
    EXPECT_EQ(form->ProgressBar()->value(), form->ProgressBar()->maximum());
    // A user without administrator rights gets the shield button.
    EXPECT_EQ(form->UACFinishButton()->isVisibleTo(form.get()), !IsAdministrator());
    EXPECT_EQ(form->NextButton()->isVisibleTo(form.get()), IsAdministrator());
    SaveWidgetShot(*form, "update-wizard-downloaded");

    // The action works whichever button is visible. The starter has to get the full path, and only
    // once.
    form->NextAction()->trigger();
    EXPECT_EQ(started_, std::vector<std::string>{file});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UpdateWizardTest, AFileChangedAfterItsCheckIsNotStarted) {
    auto form = NewWizard();
    CheckAndDownload(*form);
    ASSERT_EQ(form->SignatureCheck(), TUpdateSignatureCheck::Valid);
    // Replaces the file between the check and Finish. The earlier result still says Valid, so only
    // a second check at Finish can notice the change.
    StringToFile(form->DownloadedFile(), "#!/bin/sh\necho replaced\n");
    form->NextAction()->trigger();
    EXPECT_TRUE(started_.empty());
    // The wizard is past the page that would explain a refusal, so the reason comes in a dialog.
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_NE(dialogs_->Shown()[0].Options.Content.find("its signature does not match the file"), std::string::npos);
}

// The content host publishes a signature made with another key, or none.
class ForeignSignatureTest : public UpdateWizardTest {
protected:
    // The same sample setup is served, but signed with a key made on the spot. The signature is
    // well-formed and simply does not belong to the configured public key.
    void AddRoutes(httplib::Server& http) override {
        server::RegisterUpdateDownloads(http, server::StandInSeedFolder() + "downloads/",
                                        server::GenerateUpdateSigningKey().PrivateKeyPem);
    }
};

// Serves the same setup without giving the host a signing key, so no signature is published and
// the wizard reports NoSignature, not BadSignature.
class UnsignedDownloadTest : public UpdateWizardTest {
protected:
    void AddRoutes(httplib::Server& http) override {
        server::RegisterUpdateDownloads(http, server::StandInSeedFolder() + "downloads/", "");
    }
};

// Builds the expected text of the last page. The reason stands in the middle of a sentence, so it
// is passed without a capital letter or a full stop.
std::string NotStartedText(const std::string& file, const std::string& reason) {
    return "Updates for your application have been downloaded to \"" + file + "\", but they were not started because " +
           reason + ".\r\n\r\nClick the Finish button below to exit the wizard.";
}

TEST_F(ForeignSignatureTest, ABadSignatureKeepsTheFileAndSaysWhy) {
    auto form = NewWizard();
    CheckAndDownload(*form);
    ASSERT_EQ(form->ActivePage(), TUpdatesForm::FinishSheet);
    const std::string file = UpdatesFolder() + "setup.run";
    EXPECT_EQ(form->SignatureCheck(), TUpdateSignatureCheck::BadSignature);
    // A setup that fails its check is kept, since the message tells the user where it lies.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(form->FinishedLabel()->text().toStdString(),
              NotStartedText(file, "its signature does not match the file"));
    // The plain button shows even without administrator rights: nothing will be installed, so no
    // shield is needed.
    EXPECT_TRUE(form->NextButton()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->UACFinishButton()->isVisibleTo(form.get()));
    SaveWidgetShot(*form, "update-wizard-not-started");
    // Finish only closes the wizard here, and the file is still there afterwards.
    form->NextAction()->trigger();
    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(UnsignedDownloadTest, AMissingSignatureOrKeyKeepsTheFileAndSaysWhy) {
    auto form = NewWizard();
    CheckAndDownload(*form);
    const std::string file = UpdatesFolder() + "setup.run";
    EXPECT_EQ(form->SignatureCheck(), TUpdateSignatureCheck::NoSignature);
    EXPECT_EQ(form->FinishedLabel()->text().toStdString(), NotStartedText(file, "no signature was published for it"));
    form->NextAction()->trigger();
    EXPECT_TRUE(started_.empty());

    // Without a configured key nothing is ever started either.
    WriteConfigWithKey("");
    auto again = NewWizard();
    // Takes the address from the first wizard and skips the server check, as only the download and
    // its signature matter here.
    again->ShowAvailableUpdate("1.1.0", form->DownloadUrl(), "");
    again->NextAction()->trigger();
    // This host still publishes no signature, so both are missing; the missing key is the one
    // reported.
    EXPECT_EQ(again->SignatureCheck(), TUpdateSignatureCheck::NoPublicKey);
    EXPECT_EQ(again->FinishedLabel()->text().toStdString(),
              NotStartedText(file, "no update public key is configured to check its signature"));
    again->NextAction()->trigger();
    EXPECT_TRUE(started_.empty());
}

// A large setup sent in slices, so the download reports progress.
class SlowDownloadTest : public UpdateWizardTest {
protected:
    // 2 MB in slices of 64 KB makes 32 slices. With the pause of 2 ms each, the transfer lasts at
    // least 64 ms, long enough for a timer to look at it.
    static constexpr std::size_t kSize = 2 * 1024 * 1024;
    void AddRoutes(httplib::Server& http) override {
        // The handlers read both members from the server's thread, so they are filled before the
        // routes exist and not changed afterwards.
        body_ = std::string(kSize, 'x');
        // Signed with the fixture's own key, so the download ends as Valid and a test can follow
        // it to the last page.
        signature_ = server::SignUpdateData(SigningKey().PrivateKeyPem, body_);
        http.Get("/Downloads/Big/setup.bin", [this](const httplib::Request&, httplib::Response& res) {
            // The size is announced up front, which gives the progress bar its maximum and the
            // estimate its total.
            res.set_content_provider(kSize, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         // length is what remains of the body. Sending at most 64
                                         // KB of it makes the server call again with a larger
                                         // offset until all is sent.
                                         const std::size_t slice = std::min<std::size_t>(length, 64 * 1024);
                                         std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                         sink.write(body_.data() + offset, slice);
                                         return true;
                                     });
        });
        http.Get("/Downloads/Big/setup.bin.sig", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(signature_, "application/octet-stream");
        });
    }
    std::string Url() const { return "http://" + ContentHost() + "/Downloads/Big/setup.bin"; }

    std::string body_;
    std::string signature_;
};

TEST_F(SlowDownloadTest, TheDownloadShowsProgressAndAnEstimate) {
    auto form = NewWizard();
    // Every look at the clock is 400 ms later.
    std::int64_t clock = 0;
    // An estimate needs a full second since the start. Three looks make 1200 ms, so one appears
    // although the real transfer may be much shorter.
    form->SetTickSource([&clock] { return clock += 400; });
    std::vector<std::string> estimates;
    std::vector<int> positions;
    form->ShowAvailableUpdate("1.1.0", Url(), "<p>Faster.</p>");
    auto* timer = new QTimer(form.get());
    QObject::connect(timer, &QTimer::timeout, [&] {
        // The timer also fires on the pages before and after the download, which must not add
        // samples.
        if (form->ActivePage() != TUpdatesForm::DownloadingSheet)
            return;
        estimates.push_back(form->RemainingLabel()->text().toStdString());
        positions.push_back(form->ProgressBar()->value());
        if (estimates.size() == 3)
            SaveWidgetShot(*form, "update-wizard-downloading");
    });
    timer->start(0);
    form->NextAction()->trigger();
    timer->stop();
    // If the wizard stopped elsewhere, the first recorded error is printed as the likely reason.
    ASSERT_EQ(form->ActivePage(), TUpdatesForm::FinishSheet) << (Errors().empty() ? "" : Errors()[0]);
    EXPECT_EQ(form->SignatureCheck(), TUpdateSignatureCheck::Valid);
    // The extension follows the address, so this one is stored as setup.bin.
    EXPECT_EQ(form->DownloadedFile(), UpdatesFolder() + "setup.bin");
    EXPECT_EQ(form->ProgressBar()->maximum(), static_cast<int>(kSize));
    EXPECT_EQ(form->ProgressBar()->value(), static_cast<int>(kSize));

    // Seen while it ran: the bar moving and estimates of whole seconds.
    ASSERT_FALSE(estimates.empty());
    // Accepts "unknown" or a list of whole units such as "1 minute, 18 seconds"; a fraction or a
    // negative number would not match.
    const std::regex estimate("Estimated time remaining: (unknown|([0-9]+ (second|minute|hour)s?(, )?)+)");
    bool sawEstimate = false;
    for (const std::string& text : estimates) {
        EXPECT_TRUE(std::regex_match(text, estimate)) << text;
        sawEstimate = sawEstimate || text != "Estimated time remaining: unknown";
    }
    // "unknown" matches the pattern as well, so without this line a wizard that never estimated
    // anything would pass.
    EXPECT_TRUE(sawEstimate);
    // A position strictly between 0 and the full size shows that the bar moved during the transfer
    // and did not just jump to its end.
    EXPECT_TRUE(
        std::any_of(positions.begin(), positions.end(), [](int p) { return p > 0 && p < static_cast<int>(kSize); }));
}

TEST_F(SlowDownloadTest, CancelDuringTheDownloadAsksAndNoKeepsDownloading) {
    // Both answers run the same steps with a new wizard each; only the outcome below differs.
    for (const int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer == mrNo ? "No" : "Yes");
        // The recorded dialogs outlast a round. Without clearing them, the second round would
        // count two where one is expected.
        dialogs_->Clear();
        dialogs_->Answer(answer);
        auto form = NewWizard();
        std::int64_t clock = 0;
        form->SetTickSource([&clock] { return clock += 400; });
        form->ShowAvailableUpdate("1.1.0", Url(), "");
        bool pressed = false;
        auto* timer = new QTimer(form.get());
        QObject::connect(timer, &QTimer::timeout, [&] {
            // Waits until some bytes have arrived, so the cancel falls into the running transfer
            // and not before it.
            if (!pressed && form->ActivePage() == TUpdatesForm::DownloadingSheet && form->ProgressBar()->value() > 0) {
                // Set before the action is triggered, because the timer may fire again while the
                // question is handled, and a second press would ask twice.
                pressed = true;
                form->CancelAction()->trigger();
            }
        });
        timer->start(0);
        form->NextAction()->trigger();
        timer->stop();
        // Fails if the download ended before the timer ever saw it running, since the checks below
        // would then say nothing about cancelling.
        ASSERT_TRUE(pressed);
        ASSERT_EQ(dialogs_->Shown().size(), 1u);
        EXPECT_EQ(dialogs_->Shown()[0].Options.Content, "Are you sure you want to cancel the wizard at this time?");
        if (answer == mrNo) {
            // After No the transfer runs on to its end, is verified as usual, and the wizard stays
            // open.
            EXPECT_EQ(form->ActivePage(), TUpdatesForm::FinishSheet);
            EXPECT_EQ(form->SignatureCheck(), TUpdateSignatureCheck::Valid);
            EXPECT_EQ(form->result(), 0);
        } else {
            // After Yes the wizard closes from the page it was on. QDialog::Rejected is 0 too, so
            // it is the page and the file name that tell the two answers apart.
            EXPECT_EQ(form->ActivePage(), TUpdatesForm::DownloadingSheet);
            EXPECT_EQ(form->DownloadedFile(), "");
            EXPECT_EQ(form->result(), QDialog::Rejected);
        }
    }
    // Cancelling is the user's choice and must not be reported as an error.
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(started_.empty());
}

TEST_F(UpdateWizardTest, TheEstimateFollowsTheClock) {
    EXPECT_EQ(TUpdatesForm::FormatRemaining(""), "Estimated time remaining: unknown");
    EXPECT_EQ(TUpdatesForm::FormatRemaining("3 seconds"), "Estimated time remaining: 3 seconds");
    struct TCase {
        std::int64_t Total;
        std::int64_t AfterMs; // since the download started
        std::int64_t Position;
        std::string Label;
    };
    // The time left is the time spent times the rest, divided by the part done. For 250 of 1000 in
    // one second that is 750 * 1000 / 250 = 3000 ms. For 100 of 4000 in two seconds it is 3900 *
    // 2000 / 100 = 78,000 ms, or 1 minute and 18 seconds.
    const TCase cases[] = {
        {1000, 500, 100, "Estimated time remaining: unknown"}, // not a second yet
        {1000, 1000, 0, "Estimated time remaining: unknown"},  // nothing read yet
        {1000, 1000, 250, "Estimated time remaining: 3 seconds"},
        {1000, 1000, 900, "Estimated time remaining: 1 second"}, // 111 ms raised to a second
        {4000, 2000, 100, "Estimated time remaining: 1 minute, 18 seconds"},
        {0, 1000, 500, "Estimated time remaining: unknown"}, // length unknown
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        auto form = NewWizard();
        // The clock starts at an arbitrary value, since only the difference to the start may
        // count.
        std::int64_t tick = 50000;
        // Unlike in the download tests, this clock stands still until the test moves it, so the
        // elapsed time is exact.
        form->SetTickSource([&tick] { return tick; });
        // The order matters: the start time is taken first, then the total is set, and only then
        // does the clock move on to the one progress report.
        form->StartEstimate();
        form->IndyDownloaderWorkBegin(c.Total);
        EXPECT_EQ(form->ProgressBar()->maximum(), static_cast<int>(c.Total));
        tick += c.AfterMs;
        form->IndyDownloaderWork(c.Position);
        // With an unknown length the bar's maximum is 0, so a position on it means nothing and is
        // not compared.
        if (c.Total > 0) {
            EXPECT_EQ(form->ProgressBar()->value(), static_cast<int>(c.Position));
        }
        EXPECT_EQ(form->RemainingLabel()->text().toStdString(), c.Label);
    }
}

TEST(UpdateSetupFileTest, TheExtensionComesFromTheLastSegmentOnly) {
    // A query and a fragment are cut off first, and dots in the host or a folder do not count.
    // After the last dot come one to eight characters, kept in their case: ".abcdefgh" passes, one
    // letter more gives no extension. A semicolon, a percent sign or a non-ASCII letter in it also
    // gives none.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://host/Downloads/TorvaneSetup-1.1.0.run", ".run"},
        {"http://host/a/setup.MSI", ".MSI"},
        {"http://host/a/setup.tar.gz", ".gz"},
        {"http://host/a/setup.run?file=x.exe#top.sh", ".run"},
        {"http://host/a.b/setup", ""},
        {"http://setup.example.com", ""},
        {"http://host/a/setup.", ""},
        {"http://host/a/setup.sh;rm", ""},
        {"http://host/a/setup.ru%6E", ""},
        {"http://host/a/setup.abcdefgh", ".abcdefgh"},
        {"http://host/a/setup.abcdefghi", ""},
        {"http://host/a/setup.r\xC3\xBCn", ""},
        {"http://host/a/setup.run/", ""},
        {"http://host/a/..%2F..%2Fx.run", ".run"},
    };
    for (const auto& [url, extension] : cases)
        EXPECT_EQ(UpdateSetupExtension(url), extension) << url;
    // Only the extension is taken from the address; the name "setup" and the folder are the
    // wizard's own.
    EXPECT_EQ(UpdateSetupFileName("/tmp/Updates/", "http://host/x/y.run"), "/tmp/Updates/setup.run");
}

// The arguments are the milliseconds spent, the position and the total, as the case of 3000, 7 and
// 10 shows.
TEST(UpdateEstimateTest, RemainingMilliseconds) {
    EXPECT_EQ(EstimateRemainingMilliseconds(1000, 250, 1000), 3000);
    // The exact result is 111 ms, and in the next case 0 ms; both are raised to one second, so the
    // label never promises less.
    EXPECT_EQ(EstimateRemainingMilliseconds(1000, 900, 1000), 1000);
    EXPECT_EQ(EstimateRemainingMilliseconds(1000, 1000, 1000), 1000);
    // 3 * 3000 / 7 is 1285.7; the fraction is dropped, not rounded.
    EXPECT_EQ(EstimateRemainingMilliseconds(3000, 7, 10), 1285);
    // -1 stands for "no estimate": nothing read yet, an unknown total, or a position beyond the
    // total. Each would otherwise divide by zero or give a senseless time.
    EXPECT_EQ(EstimateRemainingMilliseconds(1000, 0, 1000), -1);
    EXPECT_EQ(EstimateRemainingMilliseconds(1000, 10, 0), -1);
    EXPECT_EQ(EstimateRemainingMilliseconds(1000, 20, 10), -1);
}

TEST_F(UpdateWizardTest, AFailedCheckStaysOnTheCheckingPageAndRecordsNothing) {
    // Stopped before the wizard asks, so the check fails on the connection.
    StopServer();
    auto form = NewWizard();
    form->NextAction()->trigger();
    EXPECT_EQ(form->ActivePage(), TUpdatesForm::CheckingSheet);
    // With the wizard left on this page, none of its three actions is available.
    EXPECT_FALSE(form->NextAction()->isEnabled());
    EXPECT_FALSE(form->BackAction()->isEnabled());
    EXPECT_FALSE(form->CancelAction()->isEnabled());
    EXPECT_EQ(Errors().size(), 1u);
    // The time of the last check stays unset, so a failure does not pass for a completed check.
    EXPECT_EQ(LastUpdateCheck(), 0);
    // The wait state begun for the check has to be ended on the failing path as well, or the
    // application would go on looking busy.
    EXPECT_EQ(WaitCount(), 0);
}

TEST_F(UpdateWizardTest, HelpAsksForContextSix) {
    auto form = NewWizard();
    EXPECT_FALSE(form->HelpButton()->isVisibleTo(form.get()));
    // The button is hidden, so its handler is called directly. The list must hold exactly one
    // request, for context 6.
    form->HelpButtonClick();
    EXPECT_EQ(HelpContexts(), std::vector<int>{6});
}

} // namespace
} // namespace torvane::test
