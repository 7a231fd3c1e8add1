/*
 * Works through a copy of the pending journal and lets TAppointmentSaving settle the entries, then
 * counts the outcome from the journal itself. The service check comes first, so no entry is
 * touched when it raises. Later failures are caught inside the loop, and the first reason noted
 * goes into the one message the user gets.
 */
#include "PendingLinksAtStart.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace torvane {

namespace {

// Told once, with the first reason.
std::string LeftMessage(int left, const std::string& reason) {
    // Only a count of 1 takes the singular; 3 gives "3 documents saved earlier are not linked to
    // the schedule yet. They are linked when...".
    std::string message =
        left == 1 ? "A document saved earlier is not linked to the schedule yet. It is"
                  : std::to_string(left) + " documents saved earlier are not linked to the schedule yet. They are";
    message += " linked when the appointment is opened or at the next start, once the scheduling service and "
               "QuickBooks answer.";
    return reason.empty() ? message : message + "\n\n" + reason;
}

} // namespace

TPendingLinksOutcome LinkPendingDocuments(IPendingLinkService& service, TPendingDocumentAdds& pending) {
    TPendingLinksOutcome outcome;
    // A copy, since settling may change the journal while the loop runs; its size is also the
    // starting count for Settled.
    const std::vector<TPendingDocumentAdd> entries = pending.All();
    if (entries.empty())
        return outcome;
    try {
        service.CheckSchedulingService();
    } catch (const std::exception& error) {
        outcome.Left = static_cast<int>(entries.size());
        outcome.Message = LeftMessage(outcome.Left, error.what());
        return outcome;
    }
    std::string reason;
    const auto noteReason = [&reason](const std::string& why) {
        // An empty reason does not take the slot, so a later one can still fill it.
        if (reason.empty())
            reason = why;
    };
    std::vector<std::int32_t> done;
    for (const TPendingDocumentAdd& entry : entries) {
        try {
            if (entry.InstallId == 0) {
                const std::unique_ptr<IDeskWrites> writes = service.WritesFor(0);
                const TPendingLinkOutcome one = TAppointmentSaving(*writes, &pending).LinkPendingDocument(entry, {});
                if (one.Result == TPendingLinkResult::Unknown)
                    noteReason(one.Message);
                continue;
            }
            // An appointment's entries are settled together, as its editor does.
            if (std::find(done.begin(), done.end(), entry.InstallId) != done.end())
                continue;
            // Marked before the calls that can raise, so an appointment that fails is not tried
            // again for its other entries.
            done.push_back(entry.InstallId);
            const std::string linked = service.LinkedWorkOrder(entry.InstallId);
            const std::unique_ptr<IDeskWrites> writes = service.WritesFor(entry.InstallId);
            const TPendingLinkOutcome one = TAppointmentSaving(*writes, &pending).LinkPendingWorkOrder(linked);
            if (one.Result == TPendingLinkResult::Unknown)
                noteReason(one.Message);
        } catch (const std::exception& error) {
            // This appointment's entries stay; the others go on.
            noteReason(error.what());
        }
    }
    // What is still in the journal counts as left: 5 entries at the start and 2 now give Settled
    // 3.
    outcome.Left = static_cast<int>(pending.All().size());
    outcome.Settled = static_cast<int>(entries.size()) - outcome.Left;
    if (outcome.Left > 0)
        outcome.Message = LeftMessage(outcome.Left, reason);
    return outcome;
}

} // namespace torvane
