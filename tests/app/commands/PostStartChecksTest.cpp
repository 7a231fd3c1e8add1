// The checks after the first activation and their desktop alerts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>

#include "CommandsFixture.h"
#include "app/core/PostStartRound.h"
#include "app/core/dmApplication.h"
#include "app/kit/DesktopAlert.h"
#include "app/shell/ShellApplicationUi.h"
#include "remote/users/hvSessionManager.h"
#include "reports/NpdReportCommand.h"
#include "scheduling/core/SchedulingChecks.h"
#include "scheduling/core/WeeklyReport.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

using PostStartChecksTest = CommandsFixture;

// A date (and hour) as a date-time.
TDateTime Date(int year, unsigned month, unsigned day, double hour = 0) {
    using namespace std::chrono;
    // Day 0 is 30 December 1899. Whole days are the integer part and the hour is a fraction of 24,
    // so 15 May 2024 at 12 o'clock gives 45427.5.
    const sys_days date = year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    const sys_days epoch = year_month_day{std::chrono::year(1899), December, std::chrono::day(30)};
    return static_cast<double>((date - epoch).count()) + hour / 24.0;
}

// Keeps the order in which the alert component holds its windows, so a test can compare the
// sequence of alerts as well as which ones are up.
std::vector<int> AlertsShown() {
    std::vector<int> shown;
    for (TDesktopAlertWindow* window : GetDesktopAlert()->Windows())
        shown.push_back(window->Index());
    return shown;
}

// Returns the first open alert with this number, or null when there is none, so a caller that goes
// on to use the window has to be sure it is up.
TDesktopAlertWindow* Alert(int index) {
    for (TDesktopAlertWindow* window : GetDesktopAlert()->Windows())
        if (window->Index() == index)
            return window;
    return nullptr;
}

// Counts from the last clearing of the request log, so successive checks in one test add up.
int UpdateCalls(server::TServerDispatcher& dispatcher) {
    int calls = 0;
    for (const auto& entry : dispatcher.RequestLog())
        calls += entry.MessageName == "CheckForUpdates";
    return calls;
}

TEST(LastWeekEndDateTest, IsTheSundayOfThePreviousMondayToSundayWeek) {
    struct TRow {
        TDateTime Now;
        TDateTime Expected;
    };
    const TRow rows[] = {
        {Date(2024, 5, 15, 12), Date(2024, 5, 12)},  // Wednesday
        {Date(2024, 5, 13, 0.5), Date(2024, 5, 12)}, // Monday just after midnight
        {Date(2024, 5, 12, 23), Date(2024, 5, 5)},   // Sunday: its own week is not over
        {Date(2024, 1, 3, 9), Date(2023, 12, 31)},   // across the year
    };
    // The expected values are whole days and the comparison is exact, so the time of day in Now
    // must not carry over into the result.
    for (const TRow& row : rows)
        EXPECT_EQ(LastWeekEndDate(row.Now), row.Expected) << row.Now;
    // A last submission of 0 stands for never, so the week counts as not submitted.
    EXPECT_FALSE(WeeklyReportSubmitted(0, Date(2024, 5, 15)));
}

TEST_F(PostStartChecksTest, TheUpdateCheckRunsAtSevenDaysAndNotAtSixDaysAndTwentyThreeHours) {
    ASSERT_TRUE(StartMainWindow());
    now_ = Date(2024, 5, 15, 10);
    TkbxSettings& settings = *ApplicationData->GetSettings();
    Dispatcher().ClearRequestLog();

    // One hour short of seven days: no request is sent and no alert appears.
    settings.WriteFloat("LastUpdateCheck", now_ - (6 + 23.0 / 24));
    ApplicationData->PostStartRound().CheckForUpdatesWeekly();
    EXPECT_EQ(UpdateCalls(Dispatcher()), 0);
    EXPECT_TRUE(AlertsShown().empty());

    // Exactly seven days is already enough, so the limit is inclusive. The check then stores now_
    // as its new starting point.
    settings.WriteFloat("LastUpdateCheck", now_ - 7);
    ApplicationData->PostStartRound().CheckForUpdatesWeekly();
    EXPECT_EQ(UpdateCalls(Dispatcher()), 1);
    EXPECT_EQ(settings.ReadFloat("LastUpdateCheck", 0), now_);
    ASSERT_EQ(AlertsShown(), std::vector<int>{3});
    EXPECT_EQ(Alert(3)->Caption(), "Updates Available");
    EXPECT_EQ(Alert(3)->Text(), "New updates are available for Torvane. Click here to see what's new and download "
                                "updates.");
    EXPECT_EQ(ApplicationData->PostStartRound().UpdateVersion(), "1.1.0");

    // The click opens the wizard on the found update, which is then forgotten.
    Alert(3)->Click();
    // The recorded text joins the version, the download address and a mark for the news, so one
    // comparison covers what the wizard was given.
    ASSERT_EQ(updateWizards_.size(), 1u);
    EXPECT_EQ(updateWizards_[0], "1.1.0 http://" + ContentHost() + "/Downloads/Torvane/TorvaneSetup-1.1.0.run +news");
    EXPECT_TRUE(ApplicationData->PostStartRound().UpdateVersion().empty());
    EXPECT_TRUE(ApplicationData->PostStartRound().UpdateDownloadUrl().empty());

    // Never checked before: the check runs.
    settings.WriteFloat("LastUpdateCheck", 0);
    // The log was not cleared after the earlier check, so this one raises the total from 1 to 2.
    ApplicationData->PostStartRound().CheckForUpdatesWeekly();
    EXPECT_EQ(UpdateCalls(Dispatcher()), 2);
}

TEST_F(PostStartChecksTest, LargeFontsAboveOneHundredTenPixelsPerInchRaiseTheirAlert) {
    ASSERT_TRUE(StartMainWindow());
    // 110 belongs to the values that raise nothing; the alert needs more than that, as 120 shows
    // below.
    for (int dpi : {96, 110}) {
        dpi_ = dpi;
        ApplicationData->PostStartRound().CheckLargeFonts();
        EXPECT_TRUE(AlertsShown().empty()) << dpi;
    }
    dpi_ = 120;
    ApplicationData->PostStartRound().CheckLargeFonts();
    TDesktopAlertWindow* alert = Alert(5);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Caption(), "Large Fonts Detected");
    EXPECT_EQ(
        alert->Text().toStdString(),
        "You are running the desktop with large fonts, which may distort program screens. Click here to learn how "
        "to disable this setting.");
    // The picture is taken only after the alert is visible and pending events have run, so that it
    // shows a painted window.
    ASSERT_TRUE(WaitFor([alert] { return alert->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(SaveWidgetShot(*alert, "desktop-alert-large-fonts").empty());
    alert->Click();
    EXPECT_EQ(helpContexts_, std::vector<int>{kLargeFontsHelpContext});
    // The outdated-system check has nothing to find here.
    ApplicationData->PostStartRound().CheckOutdatedWindows();
    EXPECT_EQ(Alert(6), nullptr);
}

TEST_F(PostStartChecksTest, TheAccountingPackageCheckFollowsTheStoredPromptChoice) {
    ASSERT_TRUE(StartMainWindow());
    struct TRow {
        bool Configured, Installed, Running;
        int Prompt;
        bool Alert;
        bool Launch;
    };
    // With the package configured, installed and not running, 0 raises the alert, 1 launches at
    // once and 2 does nothing. The other rows use 0, which would alert, and change one condition
    // each to show that it alone is enough to suppress it.
    const TRow rows[] = {
        {true, true, false, 0, true, false},   {true, true, false, 1, false, true},
        {true, true, false, 2, false, false},  {true, true, true, 0, false, false},
        {false, true, false, 0, false, false}, {true, false, false, 0, false, false},
    };
    for (const TRow& row : rows) {
        // The previous row's alert is closed and its events are run first; otherwise Alert(4)
        // could find the old window and a row expecting none would fail.
        GetDesktopAlert()->CloseAll();
        QCoreApplication::processEvents();
        scheduling_->Calls.clear();
        scheduling_->Configured = row.Configured;
        scheduling_->Installed = row.Installed;
        scheduling_->Running = row.Running;
        ApplicationData->GetSettings()->WriteInteger("QBPrompt", row.Prompt);
        CheckQuickBooksRunning();
        EXPECT_EQ(Alert(4) != nullptr, row.Alert) << row.Prompt << row.Running << row.Configured << row.Installed;
        EXPECT_EQ(scheduling_->Calls == std::vector<std::string>{"LaunchQuickBooks"}, row.Launch) << row.Prompt;
    }
    // The alert's click starts the package without waiting.
    scheduling_->Calls.clear();
    // The last row left the package not installed, so the conditions for an alert are set up again
    // before the click is tried.
    scheduling_->Configured = scheduling_->Installed = true;
    scheduling_->Running = false;
    ApplicationData->GetSettings()->WriteInteger("QBPrompt", 0);
    CheckQuickBooksRunning();
    ASSERT_NE(Alert(4), nullptr);
    EXPECT_EQ(Alert(4)->Caption(), "QuickBooks is Not Running");
    Alert(4)->Click();
    EXPECT_EQ(scheduling_->Calls, std::vector<std::string>{"LaunchQuickBooks"});
}

TEST_F(PostStartChecksTest, TheWeeklyReportAlertFollowsTheLastSubmissionAndItsAccount) {
    scheduling_->Configured = scheduling_->Installed = true;
    ASSERT_TRUE(StartMainWindow());
    now_ = Date(2024, 5, 15, 12); // a Wednesday; the previous week ended on Sunday 12 May
    TkbxSettings& settings = *ApplicationData->GetSettings();
    settings.WriteString("NPDId", "4471");
    settings.WriteString("NPDUsername", "shop");
    settings.WriteString("NPDPassword", "secret");
    // The check reads the submission time and the editing right from this login result, so the
    // test changes them here directly instead of signing in again for each case.
    hvLoginResult17* login = ApplicationData->GetSessionManager()->LoginResult();
    struct TRow {
        TDateTime LastSubmission;
        bool Alert;
        int Image;
    };
    // With now_ on Wednesday 15 May the previous week ends on Sunday 12 May. A submission on the
    // 12th at noon covers that week, while one on the 11th at noon falls before its last day and
    // leaves the report due.
    const TRow rows[] = {
        {Date(2024, 5, 12, 12), false, kNpdReportSubmittedImage}, // Sunday of the previous week, noon
        {Date(2024, 5, 11, 12), true, kNpdReportReadyImage},      // the Saturday before
        {0, true, kNpdReportReadyImage},                          // never
    };
    for (const TRow& row : rows) {
        GetDesktopAlert()->CloseAll();
        QCoreApplication::processEvents();
        login->LastNPDSubmission = row.LastSubmission;
        CheckWeeklyReportReady();
        EXPECT_EQ(Alert(8) != nullptr, row.Alert) << row.LastSubmission;
        // The image and the hint of the action are refreshed by UpdateActions and not by the
        // check, so it must run before they are read.
        form_->UpdateActions();
        EXPECT_EQ(form_->FindAction("NpdReportAction")->property("ImageIndex").toInt(), row.Image);
        EXPECT_EQ(form_->FindAction("NpdReportAction")->toolTip().toStdString(),
                  row.Alert ? kNpdReportReadyHint : kNpdReportSubmittedHint);
    }
    // The alert's click runs the report command.
    ASSERT_NE(Alert(8), nullptr);
    // The last row, never submitted, left its alert open, and that is the window clicked here.
    EXPECT_EQ(Alert(8)->Caption(), "Report Ready for Submission");
    Alert(8)->Click();
    EXPECT_EQ(sales_->Calls, std::vector<std::string>{"NPDReport 129 A report is ready for submission"});

    // Without the report's account, or without the accounting package: no alert.
    GetDesktopAlert()->CloseAll();
    // The report is still due from the last row, so the empty password is the only reason for the
    // missing alert.
    settings.WriteString("NPDPassword", "");
    CheckWeeklyReportReady();
    EXPECT_EQ(Alert(8), nullptr);
    // Each condition is put back before the next is taken away, so that every case below has a
    // single cause.
    settings.WriteString("NPDPassword", "secret");
    // Nor for a login that may not submit it.
    login->LastNPDSubmission = 0;
    login->CanEdit = false;
    CheckWeeklyReportReady();
    EXPECT_EQ(Alert(8), nullptr);
    // The right to edit returns before the package is marked as not configured; otherwise the
    // final check would pass for the earlier reason.
    login->CanEdit = true;
    scheduling_->Configured = false;
    CheckWeeklyReportReady();
    EXPECT_EQ(Alert(8), nullptr);
}

// The scheduling desk's checks follow the application's own, in their order.
TEST_F(PostStartChecksTest, TheDesksChecksRunAfterTheApplicationsOwn) {
    scheduling_->Configured = scheduling_->Installed = true;
    ASSERT_TRUE(StartMainWindow());
    now_ = Date(2024, 5, 15, 12);
    // Above the 110 limit, so the application's own round contributes alert 5.
    dpi_ = 120;
    TkbxSettings& settings = *ApplicationData->GetSettings();
    // One day is less than seven, which keeps the update alert, number 3, out of the expected
    // list.
    settings.WriteFloat("LastUpdateCheck", now_ - 1); // no update check today
    settings.WriteInteger("QBPrompt", 0);
    settings.WriteString("NPDId", "4471");
    settings.WriteString("NPDUsername", "shop");
    settings.WriteString("NPDPassword", "secret");
    ApplicationData->GetSessionManager()->LoginResult()->LastNPDSubmission = 0;
    // Removes alerts left from the start of the window, so the list below comes from this one
    // round.
    GetDesktopAlert()->CloseAll();
    QCoreApplication::processEvents();
    ApplicationData->PostStartRound().Run();
    // Large fonts come first as the application's own check, then the desk's two: the accounting
    // package and the weekly report.
    EXPECT_EQ(AlertsShown(), (std::vector<int>{5, 4, 8}));
}

} // namespace
} // namespace torvane::test
