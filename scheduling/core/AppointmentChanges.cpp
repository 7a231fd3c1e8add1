#include "scheduling/core/AppointmentChanges.h"

#include <exception>

#include "sales/core/AccountingErrorText.h"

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

namespace {

// Why the memo was not written, as the user reads it: the package's errors
// in their plain sentence, any other by its message.
std::string MemoFailureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EIBizQB& failure) {
        return AccountingErrorText(failure).Summary;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "an unknown error";
    }
}

} // namespace

TAppointmentChanges::TMemoStep TAppointmentChanges::MemoStep(const TAppointmentChange& change, bool cleared) {
    TMemoStep step;
    if (!change.WorkOrderMemo || change.WorkOrderId.empty())
        return step;
    // A package that cannot be asked holds up no appointment: the change is
    // written and the user told that the memo was not.
    try {
        step.Write = writes_.MemoFollows(cleared);
    } catch (...) {
        step.Failure = MemoFailureText(std::current_exception());
    }
    return step;
}

void TAppointmentChanges::FinishMemo(const TAppointmentChange& change, bool cleared, TMemoStep step,
                                     TAppointmentChangeOutcome& outcome) {
    if (step.Write) {
        try {
            writes_.WriteWorkOrderMemo(change.WorkOrderId, cleared);
        } catch (...) {
            step.Failure = MemoFailureText(std::current_exception());
        }
    }
    if (step.Failure.empty())
        return;
    outcome.Notice = (cleared ? "The appointment was deleted, but its work order's memo was not cleared: "
                              : "The appointment was saved, but its work order's memo was not updated: ") +
                     step.Failure;
    if (outcome.Notice.back() != '.')
        outcome.Notice += '.';
}

TAppointmentChangeOutcome TAppointmentChanges::Store(const TAppointmentChange& change) {
    TAppointmentChangeOutcome outcome;
    if (Refused(outcome))
        return outcome;
    if (!writes_.ConfirmChange(change)) {
        outcome.Result = TAppointmentChangeResult::Declined;
        return outcome;
    }
    const TMemoStep memo = MemoStep(change, false);
    if (change.InstallId != 0)
        writes_.UpdateAppointment(change.InstallId);
    else
        outcome.AddedInstallId = writes_.AddAppointment();
    FinishMemo(change, false, memo, outcome);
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
    const TMemoStep memo = MemoStep(change, true);
    writes_.DeleteAppointment(change.InstallId);
    // The deletion stands when blanking the memo fails.
    FinishMemo(change, true, memo, outcome);
    return outcome;
}

} // namespace torvane
