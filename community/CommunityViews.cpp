/*
 * Registers the community's error describer, data, page, navigator frame and vehicle sheet, then
 * adds its entries to the shell.
 */
#include "CommunityViews.h"

#include "app/kit/ErrorReport.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/VehicleSheets.h"
#include "app/shell/fBase.h"
#include "community/ForumErrors.h"
#include "community/core/dmCommunity.h"
#include "community/fCommunityCategories.h"
#include "community/fCommunityInfo.h"
#include "community/fForums.h"

namespace torvane {

void RegisterCommunityViews() {
    // A static's initializer runs once, so a repeated call does not register the describer again;
    // the comma expression only supplies the bool.
    static const bool describerRegistered = (RegisterErrorDescriber(DescribeForumError), true);
    (void)describerRegistered;
    RegisterCommunityData();
    RegisterPageClass(PageClassOf<TForumsPage>());
    RegisterNavigatorFrameClass(&TCommunityCategoriesFrame::staticMetaObject);
    RegisterVehiclePart(kVehicleCommunitySheet, [](QWidget* owner) { return new TCommunityInfoFrame(owner); });
    ContributeCommunityToShell();
}

} // namespace torvane
