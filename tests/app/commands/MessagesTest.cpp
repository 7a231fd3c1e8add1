// The main window's own messages, queued on the window.
#include <gtest/gtest.h>

#include <QApplication>

#include "CommandsFixture.h"
#include "app/core/dmApplication.h"
#include "app/kit/DesktopAlert.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/ShellApplicationUi.h"
#include "platform/remoting/transport/ROChannel.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

using MessagesTest = CommandsFixture;

// Counts the refits it is asked for, so a test can tell a request that was carried out from one
// that was merged, held back or dropped.
class TFakeTabularFrame : public ITabularInfoFrame {
public:
    void RefitGroups() override { ++Refits; }
    int Refits = 0;
};

// Three requests queued together end in one refit, and later ones are served only when more than a
// second has passed since that refit. The test moves tick_ by hand, so the limit is checked to the
// tick without real waiting.
TEST_F(MessagesTest, RefitRequestsWithinASecondOfTheLastRefitWait) {
    ASSERT_TRUE(StartMainWindow());
    TFakeTabularFrame frame;
    for (int i = 0; i < 3; ++i)
        form_->PostMessage(WM_REFITGROUPS, frame.MessageParam());
    EXPECT_EQ(frame.Refits, 0); // queued, not sent
    ProcessEvents();
    EXPECT_EQ(frame.Refits, 1);

    // The refit ran at the old tick_, so this request comes exactly 1000 ticks later and the count
    // stays at 1. One more tick makes 1001, and the next request brings it to 2.
    tick_ += 1000; // exactly a second later: still waiting
    form_->PostMessage(WM_REFITGROUPS, frame.MessageParam());
    ProcessEvents();
    EXPECT_EQ(frame.Refits, 1);
    tick_ += 1;
    form_->PostMessage(WM_REFITGROUPS, frame.MessageParam());
    ProcessEvents();
    EXPECT_EQ(frame.Refits, 2);

    // A frame that went away before its request ran is not touched.
    tick_ += 5000;
    // The frame is destroyed while its message is still queued, so the window has to recognise the
    // parameter as stale instead of calling through it.
    auto gone = std::make_unique<TFakeTabularFrame>();
    form_->PostMessage(WM_REFITGROUPS, gone->MessageParam());
    gone.reset();
    ProcessEvents();
    // tick_ has not moved since the lost request. Had that request restarted the waiting time,
    // this one would be held back and the count would stay at 2.
    form_->PostMessage(WM_REFITGROUPS, frame.MessageParam());
    ProcessEvents();
    EXPECT_EQ(frame.Refits, 3); // the lost request did not count as a refit
}

// Each row sets the answer the dialog will give, posts one message and compares the recorded calls
// and opened addresses with the row.
TEST_F(MessagesTest, AccountingErrorsGiveTheWindowAndTheCursorBackAndActOnTheDialog) {
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    struct TRow {
        int Message;
        int Result;
        std::vector<std::string> Calls;
        std::string Url;
    };
    // The same message appears with different answers to show that the follow-up depends on the
    // dialog's result: the wizard result adds a wizard call, while mrCancel leaves the dialog as
    // the only call.
    const TRow rows[] = {
        {WM_WRONGCOMPANYFILE, kRunQuickBooksWizardResult, {"Dialog WrongCompanyFile", "RunQuickBooksWizard"}, ""},
        {WM_WRONGCOMPANYFILE,
         kShowIntegrationOptionsResult,
         {"Dialog WrongCompanyFile", "ShowSchedulingOptions(TQuickBooksOptions)"},
         ""},
        {WM_WRONGCOMPANYFILE, mrCancel, {"Dialog WrongCompanyFile"}, ""},
        {WM_UACDISABLED, kLearnEnableUACResult, {"Dialog EnableUAC"}, kUACHelpAddress},
        {WM_UACDISABLED, kMoreUACInformationResult, {"Dialog EnableUAC"}, kAccountingUACNoteAddress},
        {WM_AUTOLOGINFAILED, mrOk, {"Dialog AutoLogin"}, ""},
        {WM_ITEMINUSE, mrOk, {"Dialog ItemInUse"}, ""},
    };
    // Activation has queued work of its own. It runs here, before the first row clears the
    // recorded calls, so that it cannot mix with that row's.
    ProcessEvents(); // the post-start work of the first activation
    for (const TRow& row : rows) {
        scheduling_->Calls.clear();
        scheduling_->DialogResult = row.Result;
        urls_.clear();
        // The failed operation had disabled the window inside a busy bracket.
        BeginWait();
        // Two levels are opened so that ending one can be told from resetting the cursor: the
        // count must go from 2 to 1, not to 0.
        BeginWait();
        form_->setEnabled(false);
        form_->PostMessage(row.Message);
        ProcessEvents();
        EXPECT_EQ(scheduling_->Calls, row.Calls) << std::hex << row.Message;
        // A row with an empty Url expects that no address at all was opened.
        EXPECT_EQ(urls_, row.Url.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.Url});
        EXPECT_TRUE(form_->isEnabled()) << std::hex << row.Message;
        EXPECT_EQ(WaitCount(), 1) << "one level of the busy cursor ends";
        // Closes the level the handler left open, so the next row starts again from zero.
        EndWait();
    }
}

TEST_F(MessagesTest, TheOfflineMessageExplainsTheConnectionProblem) {
    ASSERT_TRUE(StartMainWindow());
    form_->PostMessage(WM_OFFLINE);
    ProcessEvents();
    // This has to be an ASSERT, because the lines below read the first element and would run past
    // an empty list.
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_EQ(dialogs_->Shown()[0].Options.Title, "Internet Configuration Problem");
    EXPECT_EQ(dialogs_->Shown()[0].Options.Name, "WinInet2Dialog");
}

TEST_F(MessagesTest, AServerStoppedMidUseGivesTheOfflineMessage) {
    ASSERT_TRUE(StartMainWindow());
    // Two selections give the history an earlier entry, so that BackAction has vehicle 409 to
    // return to.
    ApplicationData->SelectVehicle(409);
    ApplicationData->SelectVehicle(917);
    ProcessEvents();
    // Forgets dialogs shown so far, so the count of one below covers the failed load alone.
    dialogs_->Clear();
    StopServer();
    // Back to the first vehicle: its load finds no server, and the failure
    // becomes the window's offline message instead of an error box.
    ASSERT_TRUE(form_->ExecuteAction("BackAction"));
    ProcessEvents();
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_EQ(dialogs_->Shown()[0].Options.Name, "WinInet2Dialog");
    EXPECT_EQ(dialogs_->Shown()[0].Options.Title, "Internet Configuration Problem");
}

// Several calls of one user action meet the same stopped server: the user
// is told once, with the last failure under the details; a failure after
// the message closed is told again.
TEST_F(MessagesTest, TheFailuresOfOneOutageGiveOneOfflineMessage) {
    ASSERT_TRUE(StartMainWindow());
    dialogs_->Clear();
    const auto fail = [](const char* message) {
        RunGuarded([message] { throw EROTransportError(message, TNetErrorKind::HostUnreachable); });
    };
    // Both failures happen before any event is processed, so the first message is still waiting
    // when the second failure arrives, and the two share one dialog.
    fail("The installers could not be read.");
    fail("The vehicle's models could not be read.");
    ProcessEvents();
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_EQ(dialogs_->Shown()[0].Options.Name, "WinInet2Dialog");
    ASSERT_NE(ApplicationData->LastConnectionFailure(), nullptr);
    EXPECT_STREQ(ApplicationData->LastConnectionFailure()->what(), "The vehicle's models could not be read.");

    // ProcessEvents has already run the first dialog to its end, so this failure is a new one and
    // the total goes from 1 to 2.
    fail("The month could not be read.");
    ProcessEvents();
    EXPECT_EQ(dialogs_->Shown().size(), 2u);
}

TEST_F(MessagesTest, AppointmentAndStorageMessagesReachTheSchedulingModule) {
    ASSERT_TRUE(StartMainWindow());
    form_->PostMessage(WM_APPOINTMENTCHANGED, 77);
    form_->PostMessage(WM_REFRESHSCHEDULERSTORAGE);
    ProcessEvents();
    EXPECT_EQ(scheduling_->Calls, (std::vector<std::string>{"EditAppointment(77)", "RefreshSchedulerStorage"}));
    scheduling_->Calls.clear();
    // With this flag set the same kind of message, now carrying 78, must reach no scheduling call.
    scheduling_->SkipInstallerAdjustment = true;
    form_->PostMessage(WM_APPOINTMENTCHANGED, 78);
    ProcessEvents();
    EXPECT_TRUE(scheduling_->Calls.empty());
}

TEST_F(MessagesTest, PostStartWorkRestoresDefaultsMessageThenPromptThenChecks) {
    WriteInteger(kApplicationKey, "RestoreDefaults", 1);
    ASSERT_TRUE(StartMainWindow());
    // Requests sent while the window started are dropped, so the update checks counted below come
    // from the post-start work.
    Dispatcher().ClearRequestLog();
    ASSERT_TRUE(ShowAndActivate(*form_)); // the first activation posts 0x800
    // Waiting for the first scheduling call shows that the work has begun; the ProcessEvents after
    // it lets queued work finish before the results are read.
    ASSERT_TRUE(WaitFor([this] { return !scheduling_->Calls.empty(); }));
    ProcessEvents();
    const auto contents = dialogs_->Contents();
    EXPECT_NE(std::find(contents.begin(), contents.end(),
                        "Your default toolbar, data grid, and printer settings have been restored."),
              contents.end());
    EXPECT_EQ(scheduling_->Calls.front(), "PromptNPDParticipation");
    int checks = 0;
    for (const auto& entry : Dispatcher().RequestLog())
        checks += entry.MessageName == "CheckForUpdates";
    EXPECT_EQ(checks, 1);
    EXPECT_GT(ApplicationData->GetSettings()->ReadFloat("LastUpdateCheck", 0), 0);
}

TEST_F(MessagesTest, AFailedUpdateCheckIsReportedAndSkipsTheRemainingChecks) {
    // The accounting package's check would raise its alert.
    scheduling_->Configured = scheduling_->Installed = true;
    ASSERT_TRUE(StartMainWindow());
    // A prompt value of 0 and 120 dots per inch are settings under which the later checks raise
    // alerts, so the empty alert list at the end shows that they were skipped.
    ApplicationData->GetSettings()->WriteInteger("QBPrompt", 0);
    dpi_ = 120;
    Dispatcher().InjectFault("EROServerError", "update service down");
    form_->PostMessage(WM_POSTSTART);
    ProcessEvents();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("update service down"), std::string::npos);
    // The time is not stored after a failure, so it stays 0 and the check is still due next time.
    EXPECT_EQ(ApplicationData->GetSettings()->ReadFloat("LastUpdateCheck", 0), 0);
    EXPECT_TRUE(GetDesktopAlert()->Windows().empty()); // no large-fonts or accounting alert
}

} // namespace
} // namespace torvane::test
