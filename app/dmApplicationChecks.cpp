// TApplicationData: the checks after the main window's first activation and
// the click actions of the desktop alert's items.
#include "dmApplication.h"

#include <cmath>
#include <exception>

#include "app/DesktopAlert.h"
#include "app/ExceptionHandlers.h"
#include "app/fMain.h"
#include "app/fMainCommands.h"
#include "app/fUpdates.h"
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

struct TWaitCursor {
    TWaitCursor() { BeginWait(); }
    ~TWaitCursor() { EndWait(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Whole days between two date-times, either way round (to the millisecond,
// so a span of exactly seven days is not taken for six).
int WholeDaysBetween(TDateTime now, TDateTime then) {
    const double halfMillisecond = 0.5 / 86400000.0;
    return static_cast<int>(std::floor(std::fabs(now - then) + halfMillisecond));
}

} // namespace

void TApplicationData::BindDesktopAlertClicks() {
    const auto bind = [this](int index, void (TApplicationData::*click)()) {
        DesktopAlert->Item(index).OnClick = [this, click] {
            try {
                (this->*click)();
            } catch (...) {
                HandleException(std::current_exception());
            }
        };
    };
    bind(2, &TApplicationData::DesktopAlertAlerts2Click);
    bind(3, &TApplicationData::DesktopAlertAlerts3Click);
    bind(4, &TApplicationData::DesktopAlertAlerts4Click);
    bind(5, &TApplicationData::DesktopAlertAlerts5Click);
    bind(8, &TApplicationData::DesktopAlertAlerts8Click);
}

void TApplicationData::RunPostStartChecks() {
    CheckForUpdatesWeekly();
    CheckLargeFonts();
    CheckOutdatedWindows();
    CheckQuickBooksRunning();
    CheckWeeklyReportReady();
}

void TApplicationData::CheckForUpdatesWeekly() {
    const TDateTime last = GetSettings()->ReadFloat(kLastUpdateCheckSetting, 0);
    if (last != 0 && WholeDaysBetween(CommandNow(), last) < kUpdateCheckDays)
        return;
    CheckForUpdates();
}

void TApplicationData::CheckForUpdates() {
    const TWaitCursor wait;
    hvUpdatesRequest request;
    FillUpdatesRequest(request, kApplicationId);
    // Writes "LastUpdateCheck" once the call has returned; a failed call
    // raises to the caller and writes nothing.
    const std::optional<TAvailableUpdate> update = CallCheckForUpdates(
        UpdateServiceSession(*GetSessionManager()), request, *GetSettings(), [] { return CommandNow(); });
    if (!update)
        return;
    FUpdateDownloadUrl = update->DownloadUrl;
    FUpdateVersion = update->Version;
    FUpdateWhatsNew = update->WhatsNew;
    DesktopAlert->Show(3);
}

void TApplicationData::CheckLargeFonts() {
    if (ScreenLogicalDpi() > kLargeFontsDpi)
        DesktopAlert->Show(5);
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
    const TWaitCursor wait;
    if (scheduling->IsQuickBooksRunning())
        return;
    switch (GetSettings()->ReadInteger("QBPrompt", 0)) {
    case 0:
        DesktopAlert->Show(4);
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
    if (WeeklyReportSubmitted(lastSubmission, CommandNow()))
        return;
    TkbxSettings* settings = GetSettings();
    // The weekly report's account, written by the report's settings form.
    if (settings->ReadString("NPDId", "").empty() || settings->ReadString("NPDUsername", "").empty() ||
        settings->ReadString("NPDPassword", "").empty())
        return;
    DesktopAlert->Show(8);
}

void TApplicationData::DesktopAlertAlerts2Click() { OpenUrl(kForumWebSiteAddress); }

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
    if (CommandSeams().ShowAvailableUpdate)
        CommandSeams().ShowAvailableUpdate(FUpdateVersion, FUpdateDownloadUrl, FUpdateWhatsNew);
    else
        ShowUpdateWizard(FUpdateVersion, FUpdateDownloadUrl, FUpdateWhatsNew);
}

void TApplicationData::DesktopAlertAlerts4Click() {
    if (ISchedulingData* scheduling = GetSchedulingData())
        scheduling->LaunchQuickBooks(false);
}

void TApplicationData::DesktopAlertAlerts5Click() { ShowApplicationHelp(kLargeFontsHelpContext); }

void TApplicationData::DesktopAlertAlerts8Click() {
    if (MainForm)
        MainForm->ExecuteAction("NpdReportAction");
}

} // namespace torvane
