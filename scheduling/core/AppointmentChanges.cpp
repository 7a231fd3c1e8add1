#include "scheduling/core/AppointmentChanges.h"

namespace torvane {

bool TAppointmentChanges::Refused(TAppointmentChangeOutcome& outcome) {
    // The scheduling service would refuse the write; nobody is asked about
    // a change that cannot be made.
    const TSchedulingRights rights = writes_.Rights();
    if (rights.MayChangeAppointments())
        return false;
    outcome.Result = TAppointmentChangeResult::Refused;
    outcome.Message = rights.AppointmentsRefusal();
    return true;
}

bool TAppointmentChanges::MemoFollows(const TAppointmentChange& change, bool cleared) {
    return change.WorkOrderMemo && !change.WorkOrderId.empty() && writes_.MemoFollows(cleared);
}

TAppointmentChangeOutcome TAppointmentChanges::Store(const TAppointmentChange& change) {
    TAppointmentChangeOutcome outcome;
    if (Refused(outcome))
        return outcome;
    if (!writes_.ConfirmChange(change)) {
        outcome.Result = TAppointmentChangeResult::Declined;
        return outcome;
    }
    const bool memo = MemoFollows(change, false);
    if (change.InstallId != 0)
        writes_.UpdateAppointment(change.InstallId);
    else
        outcome.AddedInstallId = writes_.AddAppointment();
    if (memo)
        writes_.WriteWorkOrderMemo(change.WorkOrderId, false);
    return outcome;
}

TAppointmentChangeOutcome TAppointmentChanges::Delete(const TAppointmentChange& change) {
    TAppointmentChangeOutcome outcome;
    if (change.InstallId == 0)
        return outcome;
    if (Refused(outcome))
        return outcome;
    if (!writes_.ConfirmDelete(change)) {
        outcome.Result = TAppointmentChangeResult::Declined;
        return outcome;
    }
    const bool memo = MemoFollows(change, true);
    writes_.DeleteAppointment(change.InstallId);
    // The deletion stands when blanking the memo fails.
    if (memo)
        writes_.WriteWorkOrderMemo(change.WorkOrderId, true);
    return outcome;
}

} // namespace torvane
