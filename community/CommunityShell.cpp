// What the community forum adds to the shell: its page, navigation group,
// command and its places.
#include "CommunityViews.h"

#include <QAction>

#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "community/fForums.h"

namespace torvane {

// The parts are tied together by name: the command, ribbon item, task link and hook share
// CommunityAction, and the command's handler activates CommunityGroup. A renamed string must
// change in each place.
void ContributeCommunityToShell() {
    ContributePage({PageClassOf<TForumsPage>(), "Community Forums", 48, 90});
    ContributeNavigationGroup(
        {"CommunityGroup", "Community", 46, "TCommunityCategoriesFrame", "CommunityCategoriesFrame", 80});
    ContributeCommand(
        WebPageCommand({"CommunityAction", "&Community Forums", "Ctrl+O", 46, "View", false, false, 270, "Community",
                        [](TMainForm& form) { form.SetActiveNavigationGroup("CommunityGroup"); },
                        [](TMainForm&, QAction& action) { action.setEnabled(true); }}));
    ContributeRibbonItem({"Areas", {"CommunityAction"}, TRibbonButtonSize::Small, 70});
    ContributeTaskLink({"CommunityAction", "Community", 90});
    // Shows the action at the RightsApplied step without asking for any right. The found action is
    // used directly, so the command must exist under this name by then.
    ContributeShellHook({"CommunityRights", TShellStep::RightsApplied, 0,
                         [](TMainForm& form) { form.FindAction("CommunityAction")->setVisible(true); }});
}

} // namespace torvane
