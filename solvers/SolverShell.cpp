// What the calculators add to the shell: their page, navigation group,
// command and its places.
#include "SolverViews.h"

#include <QAction>

#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "solvers/fSolvers.h"

namespace torvane {

// The entries are tied together by name. SolversAction links the command to its two ribbon places,
// its task link and the visibility hook, and SolversGroup is the group the command's handler
// activates, so a renamed string has to change in each of these places.
void ContributeSolversToShell() {
    ContributePage({PageClassOf<TSolversPage>(), "Problem Solvers", 82, 100});
    ContributeNavigationGroup(
        {"SolversGroup", "Problem Solvers", 82, "TSolverCategoriesFrame", "SolverCategoriesFrame", 100});
    ContributeCommand(
        WebPageCommand({"SolversAction", "&Problem Solvers", "", 82, "View", false, false, 280, "Problem Solvers",
                        [](TMainForm& form) { form.SetActiveNavigationGroup("SolversGroup"); },
                        [](TMainForm&, QAction& action) { action.setEnabled(true); }}));
    ContributeRibbonItem({"Areas", {"SolversAction"}, TRibbonButtonSize::Small, 60});
    ContributeRibbonItem({"Installation Areas", {"SolversAction"}, TRibbonButtonSize::Small, 30});
    ContributeTaskLink({"SolversAction", "Problem Solvers", 110});
    // Makes the action visible at the RightsApplied step without testing a right, so the solvers
    // show for every user at that point.
    ContributeShellHook({"SolverRights", TShellStep::RightsApplied, 0,
                         [](TMainForm& form) { form.FindAction("SolversAction")->setVisible(true); }});
}

} // namespace torvane
