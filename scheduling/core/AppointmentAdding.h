#pragma once
// Adding an appointment once. The appointment record carries no key of the
// client's, so an add is known by its content: before the add, the ids of
// the appointments stored at its start are read; when the add goes
// unanswered (no reply came, as opposed to a fault the server sent), that
// start is read again, and an appointment new since the first read whose
// sent fields equal the add's is taken for it. Only when none is there is
// the add sent again. An add whose look-up could not be made either is
// remembered with the ids read before it, so the next add of the same
// appointment looks for it before anything is sent.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "remote/scheduling/hvScheduling_Intf.h"

namespace torvane {

// The two calls an add needs, on the scheduling service or a test's script.
class IAppointmentAddCalls {
public:
    virtual ~IAppointmentAddCalls() = default;
    // The appointments stored with that start time.
    virtual std::unique_ptr<hvScheduledInstall5Array> StoredStartingAt(TDateTime start) = 0;
    // Sends the add and answers the new appointment's id.
    virtual std::int32_t Add(hvScheduledInstall5& install) = 0;
};

// Whether a stored appointment holds every field an add sent (its id and
// company aside, which the service sets).
bool SameSentAppointment(hvScheduledInstall5& sent, hvScheduledInstall5& stored);

// Whether a call's failure leaves open whether the service ran it: no reply
// came back (a transport failure), as opposed to a fault the server sent.
bool IsUnansweredCall(const std::exception& error);

class TAppointmentAdding {
public:
    // Adds the appointment, or finds the one an unanswered add of it stored;
    // writes the id into it and answers it. Raises what the calls raise
    // when neither the add nor the look-up was answered.
    std::int32_t Add(IAppointmentAddCalls& calls, hvScheduledInstall5& install);

    // The unanswered adds whose look-up is still to be made.
    std::size_t Unanswered() const { return unanswered_.size(); }

private:
    struct TUnansweredAdd {
        std::unique_ptr<hvScheduledInstall5> Sent;
        std::set<std::int32_t> Before;
    };
    std::vector<TUnansweredAdd>::iterator FindUnanswered(hvScheduledInstall5& install);
    void Remember(const hvScheduledInstall5& install, const std::set<std::int32_t>& before);
    void Forget(hvScheduledInstall5& install);

    std::vector<TUnansweredAdd> unanswered_;
};

} // namespace torvane
