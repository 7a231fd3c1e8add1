/*
 * Holds three checks run after the start and registers them together with two desktop alerts. Each
 * check asks SchedulingModule() first and returns quietly when there is no module or the
 * accounting package is not configured. The alert numbers tie a check's ShowDesktopAlert call to
 * the item registered here, which supplies the text and what a click does.
 */
#include "SchedulingChecks.h"

#include <string>

#include "app/core/AppTitles.h"
#include "app/core/DesktopAlertItems.h"
#include "app/core/PostStartChecks.h"
#include "app/core/dmApplication.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "scheduling/core/DeskCommandRights.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/core/WeeklyReport.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

constexpr int kQuickBooksAlert = 4;
constexpr int kWeeklyReportAlert = 8;

} // namespace

void CheckQuickBooksRunning() {
    ISchedulingModule* scheduling = SchedulingModule();
    if (!scheduling || !scheduling->IsQuickBooksConfigured() || !scheduling->IsQuickBooksInstalled())
        return;
    // The wait cursor lasts until the function returns, so it covers the running test and a launch
    // as well.
    const TWaitScope wait;
    if (scheduling->IsQuickBooksRunning())
        return;
    // A missing setting reads as 0 and shows the alert; 1 launches without asking; another value,
    // such as 2, does neither.
    switch (ApplicationData->GetSettings()->ReadInteger("QBPrompt", 0)) {
    case 0:
        ApplicationData->Ui().ShowDesktopAlert(kQuickBooksAlert);
        break;
    case 1:
        scheduling->LaunchQuickBooks(false);
        break;
    default:
        break;
    }
}

void CheckWeeklyReportReady() {
    ISchedulingModule* scheduling = SchedulingModule();
    // The alert offers the submission, which this login may not run.
    if (!scheduling || !scheduling->IsQuickBooksConfigured() || !SignedInMayRun(TDeskCommand::SubmitWeeklyReport))
        return;
    const TDateTime lastSubmission = ApplicationData->GetSessionManager()->LoginResult()->LastNPDSubmission;
    if (WeeklyReportSubmitted(lastSubmission, ApplicationData->Ui().Now()))
        return;
    // The three values count together: an id and a user name with an empty password still show no
    // alert.
    TkbxSettings* settings = ApplicationData->GetSettings();
    // The weekly report's account, written by the report's settings form.
    if (settings->ReadString("NPDId", "").empty() || settings->ReadString("NPDUsername", "").empty() ||
        settings->ReadString("NPDPassword", "").empty())
        return;
    ApplicationData->Ui().ShowDesktopAlert(kWeeklyReportAlert);
}

void CheckPendingDocumentLinks() {
    ISchedulingModule* scheduling = SchedulingModule();
    // Being configured is enough here; whether the package is installed or running is not asked.
    if (scheduling && scheduling->IsQuickBooksConfigured())
        scheduling->LinkPendingDocumentsAtStart();
}

void ContributeSchedulingChecks() {
    // The numbers 10, 15 and 20 follow the order of the checks, so the pending links at 15 come
    // after the QuickBooks check at 10.
    ContributePostStartCheck({"QuickBooksRunning", 10, [] { CheckQuickBooksRunning(); }});
    // After the package's program was offered or started: its kept answers
    // settle the adds whose answer never came.
    ContributePostStartCheck({"PendingDocumentLinks", 15, [] { CheckPendingDocumentLinks(); }});
    ContributePostStartCheck({"WeeklyReportReady", 20, [] { CheckWeeklyReportReady(); }});
    ContributeDesktopAlertItem({kQuickBooksAlert,
                                [] {
                                    // The title is read when the entry is built, not at
                                    // registration.
                                    const std::string title = ProductTitle();
                                    return TDesktopAlertEntry{
                                        kQuickBooksAlert, 105, "QuickBooks is Not Running",
                                        Format("QuickBooks is not running. This will slow down %s when accessing "
                                               "QuickBooks data. Click here to launch QuickBooks now.",
                                               title.c_str())};
                                },
                                [] {
                                    // The module is looked up at the click instead of being
                                    // captured, so a click without a module does nothing.
                                    if (ISchedulingModule* scheduling = SchedulingModule())
                                        scheduling->LaunchQuickBooks(false);
                                }});
    ContributeDesktopAlertItem(
        {kWeeklyReportAlert,
         [] {
             return TDesktopAlertEntry{
                 kWeeklyReportAlert, 129, "Report Ready for Submission",
                 "Your NPD report for the previous week is ready to be submitted. Please take a moment and click "
                 "here to submit your report to the NPD Group."};
         },
         // Runs the weekly report's command by its name.
         [] { ApplicationData->Ui().ExecuteAction("NpdReportAction"); }});
}

} // namespace torvane
