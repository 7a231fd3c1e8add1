/*
 * Sends an add to the scheduling service and, when no reply comes, searches the stored
 * appointments for it before sending again. Add drives the rest: it takes the ids stored
 * beforehand, sends, and on a transport error remembers the add and looks for a new appointment
 * with equal content. The remembered adds in unanswered_ outlive a call, so a later Add of the
 * same content continues where the failed one stopped.
 */
#include "scheduling/core/AppointmentAdding.h"

#include <cmath>

#include "platform/remoting/transport/ROChannel.h"

namespace torvane {

namespace {

// A millisecond in days: the service keeps times as sent, this only absorbs
// a rounding of the stored value.
constexpr double kSameTime = 1.0 / 86400000.0;

// Times are in days, so half a millisecond apart is the same time and a full second apart is not.
bool SameTime(TDateTime a, TDateTime b) { return std::fabs(a - b) < kSameTime; }

bool SameVehicle(hvScheduledVehicle3& a, hvScheduledVehicle3& b) {
    return a.Make == b.Make && a.Model == b.Model && a.Year == b.Year && a.BodyType == b.BodyType &&
           a.TrimLevel == b.TrimLevel && a.Color == b.Color && a.VINNumber == b.VINNumber && a.Odometer == b.Odometer &&
           a.License == b.License && a.Notes == b.Notes && a.RightHandDrive == b.RightHandDrive &&
           a.StockNumber == b.StockNumber;
}

// The ids keep the order of the list and missing entries are skipped. Comparing two results
// therefore also compares the order.
std::vector<std::string> InstallerIds(hvScheduledInstall5& install) {
    std::vector<std::string> ids;
    hvEmployeeArray& installers = *install.GetInstallers();
    for (int i = 0; i < installers.Count(); ++i)
        if (const hvEmployee* installer = installers.GetItems(i))
            ids.push_back(installer->EmployeeId);
    return ids;
}

std::set<std::int32_t> StoredIds(const hvScheduledInstall5Array* stored) {
    std::set<std::int32_t> ids;
    // No array counts as nothing stored and gives an empty set.
    for (int i = 0; stored && i < stored->Count(); ++i)
        if (const hvScheduledInstall5* install = stored->GetItems(i))
            ids.insert(install->InstallId);
    return ids;
}

// The id of an appointment stored since `before` was read that holds what
// the add sent; 0 when none.
std::int32_t FindStoredAdd(IAppointmentAddCalls& calls, hvScheduledInstall5& sent,
                           const std::set<std::int32_t>& before) {
    const std::unique_ptr<hvScheduledInstall5Array> stored = calls.StoredStartingAt(sent.StartTime);
    for (int i = 0; stored && i < stored->Count(); ++i) {
        hvScheduledInstall5* install = stored->GetItems(i);
        // The ids read earlier keep an older twin from being taken for this add: with 7 in before
        // and equal appointments 7 and 9 stored, the answer is 9.
        if (install && !before.contains(install->InstallId) && SameSentAppointment(sent, *install))
            return install->InstallId;
    }
    return 0;
}

} // namespace

bool SameSentAppointment(hvScheduledInstall5& sent, hvScheduledInstall5& stored) {
    // Apart from the times, the fields must match exactly. If one that the service alters were
    // compared here, the stored add would not be recognised and would be sent a second time.
    return sent.Bays == stored.Bays && sent.Subject == stored.Subject && sent.Description == stored.Description &&
           sent.LabelColor == stored.LabelColor && SameTime(sent.StartTime, stored.StartTime) &&
           SameTime(sent.EndTime, stored.EndTime) && sent.AllDayEvent == stored.AllDayEvent &&
           sent.Reminder == stored.Reminder && sent.ReminderTime == stored.ReminderTime && sent.State == stored.State &&
           sent.Notes == stored.Notes && sent.WorkOrderId == stored.WorkOrderId &&
           sent.CustomerId == stored.CustomerId && sent.RONumber == stored.RONumber &&
           SameVehicle(*sent.GetScheduledVehicle(), *stored.GetScheduledVehicle()) &&
           InstallerIds(sent) == InstallerIds(stored);
}

bool IsUnansweredCall(const std::exception& error) { return dynamic_cast<const EROTransportError*>(&error); }

std::vector<TAppointmentAdding::TUnansweredAdd>::iterator
TAppointmentAdding::FindUnanswered(hvScheduledInstall5& install) {
    auto it = unanswered_.begin();
    while (it != unanswered_.end() && !SameSentAppointment(install, *it->Sent))
        ++it;
    return it;
}

void TAppointmentAdding::Remember(const hvScheduledInstall5& install, const std::set<std::int32_t>& before) {
    auto sent = std::make_unique<hvScheduledInstall5>();
    sent->Assign(&install);
    // An add already remembered gets its ids replaced, so equal content has one entry at most.
    if (auto it = FindUnanswered(*sent); it != unanswered_.end())
        it->Before = before;
    else
        unanswered_.push_back({std::move(sent), before});
}

void TAppointmentAdding::Forget(hvScheduledInstall5& install) {
    if (auto it = FindUnanswered(install); it != unanswered_.end())
        unanswered_.erase(it);
}

std::int32_t TAppointmentAdding::Add(IAppointmentAddCalls& calls, hvScheduledInstall5& install) {
    std::set<std::int32_t> before;
    if (auto earlier = FindUnanswered(install); earlier != unanswered_.end()) {
        // An earlier add of it went unanswered and was never looked for.
        before = earlier->Before;
        if (const std::int32_t id = FindStoredAdd(calls, install, before)) {
            unanswered_.erase(earlier);
            install.InstallId = id;
            return id;
        }
    } else {
        before = StoredIds(calls.StoredStartingAt(install.StartTime).get());
    }

    // Sends at most twice. If the first send is unanswered and the look-up finds nothing, the
    // second send's outcome is final: an id or an error.
    for (int attempt = 0;; ++attempt) {
        try {
            const std::int32_t id = calls.Add(install);
            Forget(install);
            install.InstallId = id;
            return id;
        } catch (const std::exception& error) {
            // A fault from the server is an answer, so it goes straight to the caller. After a
            // second unanswered send the entry from the first stays for the next call.
            if (!IsUnansweredCall(error) || attempt > 0)
                throw;
            // Must come before the look-up below, which may raise and leave this function.
            Remember(install, before);
        }
        // Raises, with the add still remembered, when the service cannot be
        // read either.
        if (const std::int32_t id = FindStoredAdd(calls, install, before)) {
            Forget(install);
            install.InstallId = id;
            return id;
        }
        // Not stored: the add is sent once more.
    }
}

} // namespace torvane
