#include "PostStartRound.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/core/AppAddresses.h"
#include "app/core/AppTitles.h"
#include "app/core/ApplicationUi.h"
#include "app/core/DesktopAlertItems.h"
#include "app/core/PostStartChecks.h"
#include "app/core/dmApplication.h"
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

TPostStartRound::TPostStartRound(TApplicationData& data, IApplicationUi& ui) : FData(data), FUi(ui) {}

void TPostStartRound::SetUpDesktopAlert() {
    const std::string title = ProductTitle();
    std::vector<TDesktopAlertEntry> entries{
        {3, 67, "Updates Available",
         Format("New updates are available for %s. Click here to see what's new and download updates.", title.c_str())},
        {5, 115, "Large Fonts Detected",
         "You are running the desktop with large fonts, which may distort program screens. Click here to learn how "
         "to disable this setting."},
        {6, 43, "Outdated Windows Detected",
         "You are running an outdated and unsupported version of Windows. Features may be disabled. Please "
         "upgrade to Windows 2000, XP, or greater."},
        {9, 43, "Error Loading Structure from Cache", ""},
    };
    for (const TDesktopAlertItemContribution& item : ContributedDesktopAlertItems())
        if (item.Entry) {
            TDesktopAlertEntry entry = item.Entry();
            entry.Index = item.Index;
            entries.push_back(std::move(entry));
        }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TDesktopAlertEntry& a, const TDesktopAlertEntry& b) { return a.Index < b.Index; });
    FUi.SetUpDesktopAlert(*this, entries);
}

void TPostStartRound::DesktopAlertClicked(int index) {
    switch (index) {
    case 3:
        DesktopAlertAlerts3Click();
        return;
    case 5:
        DesktopAlertAlerts5Click();
        return;
    default:
        break;
    }
    for (const TDesktopAlertItemContribution& item : ContributedDesktopAlertItems())
        if (item.Index == index && item.Click) {
            item.Click();
            return;
        }
}

void TPostStartRound::Run() {
    CheckForUpdatesWeekly();
    CheckLargeFonts();
    CheckOutdatedWindows();
    // Then the features' checks (the accounting package, the weekly report).
    for (const TPostStartCheck& check : ContributedPostStartChecks())
        check.Run();
}

void TPostStartRound::CheckForUpdatesWeekly() {
    const TDateTime last = FData.GetSettings()->ReadFloat(kLastUpdateCheckSetting, 0);
    if (last != 0 && WholeDaysBetween(FUi.Now(), last) < kUpdateCheckDays)
        return;
    CheckForUpdates();
}

void TPostStartRound::CheckForUpdates() {
    const TWaitScope wait;
    hvUpdatesRequest request;
    FillUpdatesRequest(request, kApplicationId);
    // Writes "LastUpdateCheck" once the call has returned; a failed call
    // raises to the caller and writes nothing.
    const std::optional<TAvailableUpdate> update = CallCheckForUpdates(
        UpdateServiceSession(*FData.GetSessionManager()), request, *FData.GetSettings(), [this] { return FUi.Now(); });
    if (!update)
        return;
    FUpdateDownloadUrl = update->DownloadUrl;
    FUpdateVersion = update->Version;
    FUpdateWhatsNew = update->WhatsNew;
    FUi.ShowDesktopAlert(3);
}

void TPostStartRound::CheckLargeFonts() {
    if (FUi.ScreenLogicalDpi() > kLargeFontsDpi)
        FUi.ShowDesktopAlert(5);
}

void TPostStartRound::CheckOutdatedWindows() {
    // The outdated system this check looks for (the Windows 95/98/Me family)
    // has no Linux counterpart: every system the program runs on is
    // supported, so alert 6 is never shown.
}

void TPostStartRound::DesktopAlertAlerts3Click() {
    // The found update is forgotten once the wizard closes, however it ends.
    struct TClear {
        TPostStartRound& Data;
        ~TClear() {
            Data.FUpdateDownloadUrl.clear();
            Data.FUpdateVersion.clear();
            Data.FUpdateWhatsNew.clear();
        }
    } clear{*this};
    FUi.ShowAvailableUpdate(FUpdateVersion, FUpdateDownloadUrl, FUpdateWhatsNew);
}

void TPostStartRound::DesktopAlertAlerts5Click() { FUi.ShowHelp(kLargeFontsHelpContext); }

} // namespace torvane
