/*
 * Applies the shop's settings to a day view and its storage. The bays are loaded first, the hours
 * and work days are then gathered in one settings object, and the same values go to the view and
 * to each bay.
 */
#include "SchedulerViewSetUp.h"

#include <vector>

#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxSettings.h"

namespace torvane {

TSchedulerViewSettings SetUpSchedulerView(TSchedulingData& scheduling, TSchedulerDayView& scheduler,
                                          TSchedulerStorage& storage) {
    // Has to come first: the bays copied further down are the ones this puts into the storage.
    scheduling.LoadResources(storage);
    TSchedulerViewSettings view;
    scheduling.ApplyStartOfWeek(view);
    hvSchedulingOptions3& options = scheduling.GetSchedulingOptions();
    view.WorkStart = TimeFraction(options.WorkDayStart);
    view.WorkFinish = TimeFraction(options.WorkDayEnd);
    scheduling.ApplyWorkDays(view);
    TkbxSettings& settings = *scheduling.GetSettings();
    scheduler.SetWorkTimeOnly(settings.ReadBool("WorkDaysOnly", false), view.WorkStart, view.WorkFinish);

    // Only this storage's bays take the shop's work times.
    std::vector<TSchedulerResource> bays = storage.Resources();
    // The bays are replaced by clearing and adding again, and the update bracket keeps the emptied
    // storage from being announced halfway.
    storage.BeginUpdate();
    storage.ClearResources();
    for (TSchedulerResource& bay : bays) {
        bay.WorkStart = view.WorkStart;
        bay.WorkFinish = view.WorkFinish;
        bay.WorkDays = view.WorkDays;
        storage.AddResource(bay);
    }
    storage.EndUpdate();

    // 0 stands for no limit. With LimitBays on and no BaysPerPage stored, 3 bays share a page.
    scheduler.SetResourcesPerPage(settings.ReadBool("LimitBays", false) ? settings.ReadInteger("BaysPerPage", 3) : 0);
    return view;
}

} // namespace torvane
