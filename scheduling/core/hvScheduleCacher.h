#pragma once
// ThvSchedulerCacher: the appointments of every calendar month read from the
// scheduling service, between the calendar storage and the service. A month
// is read again only when its copy is older than the freshness; adds,
// changes and deletes go to the service first and then to the cached copy,
// so a failed call leaves the cache as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/SysUtils.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/AppointmentAdding.h"

namespace torvane {

class ThvSessionManager;

// One cached calendar month: copies of the appointments that start in it.
class ThvCachedSchedule {
public:
    ThvCachedSchedule(int year, int month) : Year(year), Month(month) {}

    int Year;
    int Month; // 1 to 12
    // The tick of the last read that asked for this month; Loaded is false
    // until such a read (a month filled by a neighbour's read stays stale).
    std::uint32_t LoadTick = 0;
    bool Loaded = false;
    hvScheduledInstall5Array Installs;
};

// The cached months in the order they were first created; never shrinks.
class ThvCachedScheduleList {
public:
    int Count() const { return static_cast<int>(months_.size()); }
    ThvCachedSchedule* Items(int index) const { return months_.at(static_cast<std::size_t>(index)).get(); }
    ThvCachedSchedule* AddNew(int year, int month);

private:
    std::vector<std::unique_ptr<ThvCachedSchedule>> months_;
};

// The span one read covers: from day 1, 00:00:00.000, of the month `before`
// months earlier to the last day, 23:59:59.999, of the month `after` months
// later.
struct TScheduleSpan {
    TDateTime Start = 0;
    TDateTime End = 0;
};
TScheduleSpan MonthSpan(int year, int month, int after, int before);

// Milliseconds of a monotonic clock, 32 bits wide (wraps after 49.7 days).
using TTickSource = std::function<std::uint32_t()>;
std::uint32_t SteadyTickCount();

class ThvSchedulerCacher {
public:
    explicit ThvSchedulerCacher(TTickSource tick = SteadyTickCount) : tick_(std::move(tick)) {}
    ThvSchedulerCacher(const ThvSchedulerCacher&) = delete;
    ThvSchedulerCacher& operator=(const ThvSchedulerCacher&) = delete;

    void SetSessionManager(ThvSessionManager* sessionManager) { sessionManager_ = sessionManager; }
    // How long a month stays fresh after a read that asked for it (60 s at
    // first; 0 or less: never).
    int FreshSeconds() const { return freshSeconds_; }
    void SetFreshSeconds(int seconds) { freshSeconds_ = seconds; }

    const ThvCachedScheduleList& Months() const { return months_; }
    // The cached month; a new, empty and stale one when missing.
    ThvCachedSchedule* GetCachedMonth(int month, int year);
    // Null when the month is not cached.
    ThvCachedSchedule* FindCachedMonth(int month, int year) const;
    // Whether the month is cached and fresh now.
    bool IsFresh(const ThvCachedSchedule& month) const;

    // The installs of the month, read with its neighbours when it is not
    // fresh or when forced; null when the service answered no array. The
    // array stays the cache's.
    hvScheduledInstall5Array* GetMonth(int year, int month, int after, int before, bool force);
    // Whether GetMonth would ask the service for the month.
    bool NeedsRead(int year, int month, bool force) const;
    // Takes in a read of the month's span made elsewhere (on a worker) as
    // GetMonth takes its own: stored, the month stamped fresh; null and
    // nothing changed when the service answered no array. The read's records
    // move into the cache (no copy to make, none to free on the caller's
    // thread); the array is left holding nulls.
    hvScheduledInstall5Array* TakeMonthRead(int year, int month, const TScheduleSpan& span,
                                            hvScheduledInstall5Array* fetched);
    // Puts copies of fetched installs into their months. Every cached month of
    // the span is emptied first, so an appointment deleted elsewhere leaves
    // the cache when its span is read again.
    void StoreInstalls(const hvScheduledInstall5Array& installs, const TScheduleSpan& span);
    // Empties, once each, the months the installs start in.
    void ClearMonthsOf(const hvScheduledInstall5Array& installs);

    // Adds on the service, once: an add whose answer was lost is looked up
    // before it is sent again (TAppointmentAdding). The new id goes into the
    // install and its copy into its month when that is cached.
    std::int32_t AddInstall(hvScheduledInstall5& install);
    // Replaces on the service, then in the cache (a move to a month not
    // cached drops the copy until that month is read).
    void UpdateInstall(const hvScheduledInstall5& install);
    void DeleteInstall(std::int32_t installId);
    // How many adds, changes and deletes were started so far: a read made
    // on a worker while the count moved may miss one of them.
    std::uint64_t Writes() const { return writes_; }

private:
    // Puts the installs into their months as StoreInstalls says; record(i)
    // gives the cache's record of install i.
    void StoreRecords(const hvScheduledInstall5Array& installs, const TScheduleSpan& span,
                      const std::function<std::unique_ptr<hvScheduledInstall5>(int)>& record);

    ThvSessionManager* sessionManager_ = nullptr;
    int freshSeconds_ = 60;
    TTickSource tick_;
    ThvCachedScheduleList months_;
    TAppointmentAdding adding_;
    std::uint64_t writes_ = 0;
};

} // namespace torvane
