#pragma once
// What the signed-in login may change of the scheduling desk. The
// scheduling service refuses every write by the same rule: nothing while the
// company's scheduling is switched off; appointments (and their transaction
// links) with the edit right; the set-up it keeps (install bays, their
// default technicians, the scheduling options) with the administrator right.
// The windows ask here and disable what the service would refuse; settings
// kept on this computer stay open to everyone.
#include <string>

namespace torvane {

struct TSchedulingRights {
    bool SchedulingEnabled = false;
    bool CanEdit = false;
    bool CanAdmin = false;

    bool MayChangeAppointments() const { return SchedulingEnabled && CanEdit; }
    bool MayChangeSetUp() const { return SchedulingEnabled && CanAdmin; }
    // Why the change is not allowed, one sentence for the window; empty when
    // it is.
    std::string AppointmentsRefusal() const;
    std::string SetUpRefusal() const;
};

// The rights of the login the application data module's session holds; no
// rights at all without a session or before a sign-in.
TSchedulingRights SchedulingRights();

} // namespace torvane
