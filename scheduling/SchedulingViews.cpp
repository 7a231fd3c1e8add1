/*
 * Registers the scheduling pages, navigator frame, shell contributions and options panels in one
 * call, and fills the options entry of the shared window table, through which the data module
 * opens the dialog.
 */
#include "SchedulingViews.h"

#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"
#include "scheduling/SchedulingWindows.h"
#include "scheduling/fSchedule.h"
#include "scheduling/fScheduleMonths.h"
#include "scheduling/fSchedulingOptions.h"

namespace torvane {

void RegisterSchedulingViews() {
    RegisterPageClass(PageClassOf<TSchedulePage>());
    ReplaceScheduleResourceTexts();
    RegisterNavigatorFrameClass(&TScheduleMonthsFrame::staticMetaObject);
    ContributeSchedulingToShell();
    RegisterSchedulingOptionsPanels();
    SchedulingWindows().ShowSchedulingOptions = ShowSchedulingOptionsDialog;
}

} // namespace torvane
