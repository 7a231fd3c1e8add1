#pragma once
// The links the journal of pending document adds still owes (a work order
// added for an appointment, a document made from another), written at the
// program's start rather than only when the appointment is opened next:
// while the scheduling service answers, each appointment's entries are
// settled as its editor would settle them (TAppointmentSaving::
// LinkPendingWorkOrder), a document made from another without an
// appointment has its link recorded; what cannot be linked now stays in the
// journal for the next opening or start, and the user is told once.
#include <cstdint>
#include <memory>
#include <string>

#include "scheduling/core/AppointmentSaving.h"
#include "scheduling/core/PendingDocumentAdds.h"

namespace torvane {

// The program's side: the scheduling service and the writes of one
// appointment's links.
class IPendingLinkService {
public:
    virtual ~IPendingLinkService() = default;
    // Raises when the scheduling service does not answer now.
    virtual void CheckSchedulingService() = 0;
    // The work order the stored appointment links now (empty: none).
    // Raises when the appointment cannot be read (gone, or no answer).
    virtual std::string LinkedWorkOrder(std::int32_t installId) = 0;
    // The writes of that appointment's links (0: a document made from
    // another, with no appointment).
    virtual std::unique_ptr<IDeskWrites> WritesFor(std::int32_t installId) = 0;
};

struct TPendingLinksOutcome {
    // Entries settled (linked, or an add the package never ran) and left.
    int Settled = 0;
    int Left = 0;
    // What the user is told once; empty when nothing was left.
    std::string Message;
};

TPendingLinksOutcome LinkPendingDocuments(IPendingLinkService& service, TPendingDocumentAdds& pending);

} // namespace torvane
