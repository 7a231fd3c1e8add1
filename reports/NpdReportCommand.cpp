/*
 * Adds a desk command with its ribbon button and supplies the two callbacks the shell runs for it,
 * one that refreshes the action and one that opens the report dialog. The action itself carries
 * the state between them: the refresh stores the image number in its "ImageIndex" property and the
 * hint in its tool tip, and the opening reads both back, so the dialog shows what the button
 * showed. An opener set from outside takes the dialog's place.
 */
#include "NpdReportCommand.h"

#include <QAction>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "reports/fNPDReport.h"
#include "scheduling/CompanyFileWait.h"
#include "scheduling/core/DeskCommandRights.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/core/WeeklyReport.h"

namespace torvane {

namespace {

bool QuickBooksConfigured() {
    ISchedulingModule* scheduling = SchedulingModule();
    return scheduling && scheduling->IsQuickBooksConfigured();
}

// Without a session or a login result the date is 0, which then goes to the submission check like
// any other date.
TDateTime LastNPDSubmission() {
    ThvSessionManager* session = AppSessionManager();
    return session && session->LoginResult() ? session->LoginResult()->LastNPDSubmission : 0;
}

// The image and hint follow the last submission.
void UpdateNpdReport(TMainForm& form, QAction& action) {
    action.setVisible(true);
    action.setEnabled(QuickBooksConfigured() && SignedInMayRun(TDeskCommand::SubmitWeeklyReport));
    const bool submitted = WeeklyReportSubmitted(LastNPDSubmission(), CommandNow());
    const int image = submitted ? kNpdReportSubmittedImage : kNpdReportReadyImage;
    const QString hint = submitted ? kNpdReportSubmittedHint : kNpdReportReadyHint;
    // Image and hint are set only when they differ, so repeated refreshes leave the action alone.
    // A property never set reads as 0, neither 129 nor 130, so the first refresh does set the
    // icon.
    if (action.property("ImageIndex").toInt() != image) {
        action.setProperty("ImageIndex", image);
        action.setIcon(form.ImageIcon(image));
    }
    if (action.toolTip() != hint) {
        action.setToolTip(hint);
        action.setStatusTip(hint);
    }
}

TNpdReportOpener& Opener() {
    static TNpdReportOpener opener;
    return opener;
}

void ShowNPDReport(TMainForm& form) {
    // Checked again at the run, because the enabled state is only as fresh as the last refresh.
    if (!SignedInMayRun(TDeskCommand::SubmitWeeklyReport))
        return;
    QAction* action = form.FindAction("NpdReportAction");
    const int image = action ? action->property("ImageIndex").toInt() : kNpdReportReadyImage;
    const std::string hint = action ? action->toolTip().toUtf8().toStdString() : kNpdReportReadyHint;
    if (Opener()) {
        Opener()(&form, image, hint);
        return;
    }
    TNPDReportForm dialog(&form, image, QString::fromUtf8(hint.c_str()));
    dialog.exec();
}

} // namespace

void SetNpdReportOpener(TNpdReportOpener opener) { Opener() = std::move(opener); }

void RegisterNpdReportCommand() {
    ContributeCommand({"NpdReportAction", "NPD Report", "", 125, "Tools", false, false, 320, "",
                       WhenCompanyFileOpen("NpdReportAction", ShowNPDReport), UpdateNpdReport});
    // In the sales tab's reporting group.
    ContributeRibbonItem({"Reporting", {"NpdReportAction"}, TRibbonButtonSize::Large, 40, true});
}

} // namespace torvane
