// TApplicationData: the checks after the main window's first activation and
// the click actions of the desktop alert's items.
#include "dmApplication.h"

#include <cmath>
#include <exception>

#include "app/core/AppAddresses.h"
#include "app/core/PostStartChecks.h"
#include "community/core/ForumWebSite.h"
#include "remote/updates/hvUpdateCheck.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

// Screens above this many logical pixels per inch use large fonts.
constexpr int kLargeFontsDpi = 110;
// The update check runs when the last one is this many whole days old.
constexpr int kUpdateCheckDays = 7;

// Whole days between two date-times, either way round (to the millisecond,
// so a span of exactly seven days is not taken for six).
int WholeDaysBetween(TDateTime now, TDateTime then) {
    const double halfMillisecond = 0.5 / 86400000.0;
    return static_cast<int>(std::floor(std::fabs(now - then) + halfMillisecond));
}

} // namespace

TDateTime LastWeekEndDate(TDateTime now) {
    const double day = std::floor(now) - 7;
    // Day 0 (30 December 1899) was a Saturday: Monday is 1 ... Sunday 7.
    const long long weekday = ((static_cast<long long>(day) + 5) % 7 + 7) % 7 + 1;
    return day + static_cast<double>(7 - weekday);
}

bool WeeklyReportSubmitted(TDateTime lastSubmission, TDateTime now) {
    return lastSubmission != 0 && lastSubmission >= LastWeekEndDate(now);
}

void TApplicationData::SetUpDesktopAlert() {
    const std::string title = GetProductTitle();
    FUi->SetUpDesktopAlert(
        *this,
        {
            {2, 48, kForumWebSiteName, ""},
            {3, 67, "Updates Available",
             Format("New updates are available for %s. Click here to see what's new and download updates.",
                    title.c_str())},
            {4, 105, "QuickBooks is Not Running",
             Format("QuickBooks is not running. This will slow down %s when accessing QuickBooks data. Click here "
                    "to launch QuickBooks now.",
                    title.c_str())},
            {5, 115, "Large Fonts Detected",
             "You are running the desktop with large fonts, which may distort program screens. Click here to learn how "
             "to disable this setting."},
            {6, 43, "Outdated Windows Detected",
             "You are running an outdated and unsupported version of Windows. Features may be disabled. Please "
             "upgrade to Windows 2000, XP, or greater."},
            {8, 129, "Report Ready for Submission",
             "Your NPD report for the previous week is ready to be submitted. Please take a moment and click here "
             "to submit your report to the NPD Group."},
            {9, 43, "Error Loading Structure from Cache", ""},
        });
}

void TApplicationData::DesktopAlertClicked(int index) {
    switch (index) {
    case 2:
        DesktopAlertAlerts2Click();
        break;
    case 3:
        DesktopAlertAlerts3Click();
        break;
    case 4:
        DesktopAlertAlerts4Click();
        break;
    case 5:
        DesktopAlertAlerts5Click();
        break;
    case 8:
        DesktopAlertAlerts8Click();
        break;
    default:
        break;
    }
}

void TApplicationData::RunPostStartChecks() {
    CheckForUpdatesWeekly();
    CheckLargeFonts();
    CheckOutdatedWindows();
    CheckQuickBooksRunning();
    CheckWeeklyReportReady();
    for (const TPostStartCheck& check : ContributedPostStartChecks())
        check.Run();
}

void TApplicationData::CheckForUpdatesWeekly() {
    const TDateTime last = GetSettings()->ReadFloat(kLastUpdateCheckSetting, 0);
    if (last != 0 && WholeDaysBetween(FUi->Now(), last) < kUpdateCheckDays)
        return;
    CheckForUpdates();
}

void TApplicationData::CheckForUpdates() {
    const TWaitScope wait;
    hvUpdatesRequest request;
    FillUpdatesRequest(request, kApplicationId);
    // Writes "LastUpdateCheck" once the call has returned; a failed call
    // raises to the caller and writes nothing.
    const std::optional<TAvailableUpdate> update = CallCheckForUpdates(
        UpdateServiceSession(*GetSessionManager()), request, *GetSettings(), [this] { return FUi->Now(); });
    if (!update)
        return;
    FUpdateDownloadUrl = update->DownloadUrl;
    FUpdateVersion = update->Version;
    FUpdateWhatsNew = update->WhatsNew;
    FUi->ShowDesktopAlert(3);
}

void TApplicationData::CheckLargeFonts() {
    if (FUi->ScreenLogicalDpi() > kLargeFontsDpi)
        FUi->ShowDesktopAlert(5);
}

void TApplicationData::CheckOutdatedWindows() {
    // The outdated system this check looks for (the Windows 95/98/Me family)
    // has no Linux counterpart: every system the program runs on is
    // supported, so alert 6 is never shown.
}

void TApplicationData::CheckQuickBooksRunning() {
    ISchedulingData* scheduling = GetSchedulingData();
    if (!scheduling || !scheduling->IsQuickBooksConfigured() || !scheduling->IsQuickBooksInstalled())
        return;
    const TWaitScope wait;
    if (scheduling->IsQuickBooksRunning())
        return;
    switch (GetSettings()->ReadInteger("QBPrompt", 0)) {
    case 0:
        FUi->ShowDesktopAlert(4);
        break;
    case 1:
        scheduling->LaunchQuickBooks(false);
        break;
    default:
        break;
    }
}

void TApplicationData::CheckWeeklyReportReady() {
    ISchedulingData* scheduling = GetSchedulingData();
    if (!scheduling || !scheduling->IsQuickBooksConfigured())
        return;
    const TDateTime lastSubmission = GetSessionManager()->LoginResult()->LastNPDSubmission;
    if (WeeklyReportSubmitted(lastSubmission, FUi->Now()))
        return;
    TkbxSettings* settings = GetSettings();
    // The weekly report's account, written by the report's settings form.
    if (settings->ReadString("NPDId", "").empty() || settings->ReadString("NPDUsername", "").empty() ||
        settings->ReadString("NPDPassword", "").empty())
        return;
    FUi->ShowDesktopAlert(8);
}

void TApplicationData::DesktopAlertAlerts2Click() { FUi->OpenUrl(ForumWebSiteAddress()); }

void TApplicationData::DesktopAlertAlerts3Click() {
    // The found update is forgotten once the wizard closes, however it ends.
    struct TClear {
        TApplicationData& Data;
        ~TClear() {
            Data.FUpdateDownloadUrl.clear();
            Data.FUpdateVersion.clear();
            Data.FUpdateWhatsNew.clear();
        }
    } clear{*this};
    FUi->ShowAvailableUpdate(FUpdateVersion, FUpdateDownloadUrl, FUpdateWhatsNew);
}

void TApplicationData::DesktopAlertAlerts4Click() {
    if (ISchedulingData* scheduling = GetSchedulingData())
        scheduling->LaunchQuickBooks(false);
}

void TApplicationData::DesktopAlertAlerts5Click() { FUi->ShowHelp(kLargeFontsHelpContext); }

void TApplicationData::DesktopAlertAlerts8Click() { FUi->ExecuteAction("NpdReportAction"); }

} // namespace torvane
