#pragma once
// An appointment changed or deleted on the schedule, whatever changed it (a
// drag or a resize, a caption typed in place, the editor's commit, its
// delete button): the same gate as the editor's save (AppointmentSaving.h),
// in the same order:
//   1. refusals, before anything is asked or written: the login's edit
//      right and the company's scheduling switch;
//   2. every question (the safeguards, whether to delete, whether the work
//      order's memo follows the schedule), so an answer never stops a
//      change half written;
//   3. the appointment (added, updated or deleted on the scheduling
//      service);
//   4. the work order's memo, mirroring the schedule or blanked.
// A step that raises stops there and reaches the caller, except the memo:
// the appointment's change stands whatever becomes of the memo, and a memo
// that could not be written (the package cannot be reached, or whether it
// takes memos cannot be learnt) is the outcome's notice.
#include <cstdint>
#include <string>

#include "scheduling/core/SchedulingRights.h"

namespace torvane {

struct TAppointmentChange {
    // The appointment's id on the scheduling service; 0 for a new one.
    std::int32_t InstallId = 0;
    // The work order the appointment links; empty when none.
    std::string WorkOrderId;
    // The work order's memo follows this change (the accounting package is
    // set up and no save of the document writes the memo itself).
    bool WorkOrderMemo = false;
};

// What a change asks and writes through: the calendar storage's side or a
// test's recording one.
class IAppointmentWrites {
public:
    virtual ~IAppointmentWrites() = default;
    virtual TSchedulingRights Rights() = 0;
    // False when the user keeps the appointment as stored.
    virtual bool ConfirmChange(const TAppointmentChange& change) = 0;
    virtual bool ConfirmDelete(const TAppointmentChange& change) = 0;
    // Whether the work order's memo is written (cleared: blanked); false
    // when the package takes no memo or the user declines. Raises when that
    // cannot be learnt (the package cannot be reached).
    virtual bool MemoFollows(bool cleared) = 0;
    // The id the service gave the new appointment.
    virtual std::int32_t AddAppointment() = 0;
    virtual void UpdateAppointment(std::int32_t installId) = 0;
    virtual void DeleteAppointment(std::int32_t installId) = 0;
    // The schedule's text into the work order's memo, or a blank.
    virtual void WriteWorkOrderMemo(const std::string& workOrderId, bool cleared) = 0;
};

enum class TAppointmentChangeResult {
    Written,
    // The login may not change appointments; nothing was asked or written.
    Refused,
    // A question was answered no; nothing was written.
    Declined,
};

struct TAppointmentChangeOutcome {
    TAppointmentChangeResult Result = TAppointmentChangeResult::Written;
    // Why nothing was written (Refused), one sentence for the window.
    std::string Message;
    // The id of an appointment added.
    std::int32_t AddedInstallId = 0;
    // Written, but the work order's memo was not: what the user is told.
    std::string Notice;

    bool Written() const { return Result == TAppointmentChangeResult::Written; }
};

class TAppointmentChanges {
public:
    explicit TAppointmentChanges(IAppointmentWrites& writes) : writes_(writes) {}

    // Adds the appointment (no id yet) or updates it.
    TAppointmentChangeOutcome Store(const TAppointmentChange& change);
    // Deletes a stored appointment; one never stored has nothing to delete.
    TAppointmentChangeOutcome Delete(const TAppointmentChange& change);

private:
    // What becomes of the memo, settled before the first write.
    struct TMemoStep {
        bool Write = false;
        // Why it cannot be written; empty when it can, or is not to be.
        std::string Failure;
    };

    bool Refused(TAppointmentChangeOutcome& outcome);
    TMemoStep MemoStep(const TAppointmentChange& change, bool cleared);
    // After the appointment's write: the memo, or the notice why not.
    void FinishMemo(const TAppointmentChange& change, bool cleared, TMemoStep step, TAppointmentChangeOutcome& outcome);

    IAppointmentWrites& writes_;
};

} // namespace torvane
