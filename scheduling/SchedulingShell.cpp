// What the scheduling desk adds to the shell: the schedule page, its
// navigation group, the Sales & Scheduling tab with the scheduling commands
// and their places.
#include "SchedulingViews.h"

#include <QAction>
#include <QToolButton>

#include "app/core/dmApplication.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "scheduling/CompanyFileWait.h"
#include "scheduling/SchedulingCommands.h"
#include "scheduling/core/DeskCommandRights.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/fSchedule.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The result can be null, so the callers below test it before use. They ask again at each click or
// update and keep no pointer, so the commands can be contributed before the module is there.
ISchedulingModule* Scheduling() { return SchedulingModule(); }

// False also when there is no module, so a command relying on it is simply off.
bool QuickBooksConfigured() {
    ISchedulingModule* scheduling = Scheduling();
    return scheduling && scheduling->IsQuickBooksConfigured();
}

// Each command joins a handler for the click with one that sets its enabled state. In the captions
// Qt shows a doubled ampersand as one character and takes a single one as the mark of the access
// key: "Sales && Sc&heduling Options" reads "Sales & Scheduling Options" with the h as its key.
void ContributeCommands() {
    const auto always = [](TMainForm&, QAction& action) { action.setEnabled(true); };
    ContributeCommand(
        WebPageCommand({"SchedulingAction", "&Schedule", "", 76, "View", false, false, 290, "Install &Schedule",
                        [](TMainForm& form) {
                            // The navigation group is made active before the page is shown, so the
                            // navigator beside the schedule is the scheduling one.
                            form.SetActiveNavigationGroup("SchedulingGroup");
                            form.ShowPage(PageClassOf<TSchedulePage>());
                        },
                        always}));
    ContributeCommand({"SchedulingOptionsAction", "Sales && Sc&heduling Options", "", 97, "Tools", false, false, 300,
                       "Sales && Sc&heduling Options",
                       [](TMainForm&) {
                           if (ISchedulingModule* scheduling = Scheduling())
                               scheduling->ShowSchedulingOptions(nullptr);
                       },
                       always});
    ContributeCommand({"QuickBooksWizardAction", "QuickBooks Setup Wizard", "", 119, "Tools", false, false, 310, "",
                       [](TMainForm&) {
                           if (ISchedulingModule* scheduling = Scheduling())
                               scheduling->RunQuickBooksWizard();
                       },
                       [](TMainForm&, QAction& action) {
                           ISchedulingModule* scheduling = Scheduling();
                           // The null test stands first, so the module is not touched when there
                           // is none. The wizard asks for QuickBooks to be installed, not
                           // configured: it has to be reachable before the set-up has been done.
                           action.setEnabled(scheduling && scheduling->IsQuickBooksInstalled() &&
                                             SignedInMayRun(TDeskCommand::AccountingSetUpWizard));
                       }});
    // The new appointment's editor reads the accounting package.
    ContributeCommand({"NewAppointmentAction", "New Appointment", "", 123, "Sales & Scheduling", true, false, 550, "",
                       WhenCompanyFileOpen("NewAppointmentAction",
                                           [](TMainForm& form) {
                                               // When the page cannot be opened the result is null
                                               // and the command does nothing.
                                               if (auto* page = form.OpenPage<TSchedulePage>())
                                                   page->NewAppointment();
                                           }),
                       // Off when the service would refuse the appointment; the
                       // hint tells why.
                       [](TMainForm&, QAction& action) {
                           // The rights are read once per update and used for both the enabled
                           // state and the hint, so the two cannot disagree.
                           const TSchedulingRights rights = SchedulingRights();
                           action.setEnabled(MayRunDeskCommand(rights, TDeskCommand::NewAppointment));
                           const std::string refusal = DeskCommandRefusal(rights, TDeskCommand::NewAppointment);
                           // With the refusal "No right." the hint becomes "New Appointment: No
                           // right."; with none it is the plain caption, which also clears the
                           // reason left from an earlier update.
                           const QString hint =
                               refusal.empty() ? QStringLiteral("New Appointment") : Q("New Appointment: " + refusal);
                           // Both tips are set together from the same text, so comparing the tool
                           // tip is enough to know that the status tip is current too.
                           if (action.toolTip() != hint) {
                               action.setToolTip(hint);
                               action.setStatusTip(hint);
                           }
                       }});
    ContributeCommand({"RecycleQBAction", "Recycle QuickBooks Data", "", 58, "Sales & Scheduling", true, false, 570, "",
                       [](TMainForm&) {
                           if (ISchedulingModule* scheduling = Scheduling())
                               scheduling->ResetQBLists();
                       },
                       [](TMainForm&, QAction& action) {
                           // Unlike the wizard, this one needs a finished configuration as well as
                           // the user's right, since it has lists to read again only then.
                           action.setEnabled(QuickBooksConfigured() &&
                                             SignedInMayRun(TDeskCommand::RefreshAccountingData));
                       }});
}

// Places refer to commands, tabs and groups by name only. A name changed in ContributeCommands
// must be changed here and in the RightsApplied hook as well, as the compiler cannot notice a
// mismatch between strings.
void ContributePlaces() {
    ContributeRibbonTab({"SalesTab", "Sales && Scheduling", 20});
    ContributeRibbonGroup({"SalesTab", "Scheduling", 10, {}});
    ContributeRibbonGroup({"SalesTab", "Reporting", 30, {}});
    ContributeRibbonGroup({"SalesTab", "QuickBooks", 40, {}});
    ContributeRibbonItem({"Scheduling", {"NewAppointmentAction"}, TRibbonButtonSize::Large, 10});
    ContributeRibbonItem({"Scheduling", {"SchedulingAction"}, TRibbonButtonSize::Large, 20});
    ContributeRibbonItem({"QuickBooks", {"QuickBooksWizardAction"}, TRibbonButtonSize::Small, 10});
    // The button reads differently from its command.
    ContributeRibbonItem(
        {"QuickBooks", {"RecycleQBAction"}, TRibbonButtonSize::Small, 20, false, "", "Refresh QuickBooks Data"});
    ContributeMenuItem({"Tools", "SchedulingOptionsAction", 30});
    // The same command stands in two menus, so its caption, handler and enabled state are kept in
    // one place.
    ContributeMenuItem({"ApplicationMenuFoot", "SchedulingOptionsAction", 10});
    ContributeToolBar({"SalesBar", "Sales and Scheduling", 10});
    ContributeMenuItem({"SalesBar", "NewAppointmentAction", 10});
    ContributeTaskLink({"SchedulingAction", "Install Schedule", 100});
}

} // namespace

// Hands the shell everything the desk adds. Pages, commands and places are contributed at once,
// while the two hooks are only stored here and run later, when the main form has reached the
// layout and the rights step. The page class given here is the same one SchedulingAction shows.
void ContributeSchedulingToShell() {
    ContributePage({PageClassOf<TSchedulePage>(), "Install Schedule", 76, 120});
    ContributeNavigationGroup(
        {"SchedulingGroup", "Scheduling", 76, "TScheduleMonthsFrame", "SchedulingMonthsFrame", 90});
    ContributeCommands();
    ContributePlaces();
    // The schedule comes first among the links and second among the groups.
    ContributeShellHook({"SchedulingPlaces", TShellStep::LayoutApplied, 0, [](TMainForm& form) {
                             // Positions count from zero: 0 is the first link and 1 the second
                             // group.
                             form.MoveTaskLink("SchedulingLink", 0);
                             form.MoveNavigationGroup("SchedulingGroup", 1);
                         }});
    ContributeShellHook(
        {"SchedulingRights", TShellStep::RightsApplied, 0, [](TMainForm& form) {
             // Each name must belong to a contributed command, because the action found is used
             // directly. Only visibility is set; whether the wizard can be clicked is still
             // decided by its own update handler.
             for (const char* name : {"SchedulingAction", "SchedulingOptionsAction", "QuickBooksWizardAction"})
                 form.FindAction(name)->setVisible(true);
         }});
}

} // namespace torvane
