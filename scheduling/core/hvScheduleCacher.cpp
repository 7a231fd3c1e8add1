/*
 * Keeps appointments in month buckets between the calendar and the scheduling service. A read goes
 * from GetMonth through the service to TakeMonthRead and StoreRecords, which empty the months
 * concerned before filling them again; only the month asked for is stamped fresh. Adds, changes
 * and deletes raise the write count, call the service and then touch the cached copies, so an
 * exception from the call skips the cache step.
 */
#include "hvScheduleCacher.h"

#include <chrono>
#include <cmath>

#include "scheduling/core/SchedulingCall.h"

namespace torvane {

namespace {

using namespace std::chrono;

// Day 0 of TDateTime, from which whole days are counted in both directions.
constexpr sys_days kEpoch{year(1899) / December / 30};
// The time 23:59:59.999 as a fraction of a day, added to a day number to reach that day's end.
constexpr double kLastMillisecond = 86399999.0 / 86400000.0;

struct TYearMonth {
    int Year;
    int Month;
};

// The floor drops the time of day, also before day 0, where a plain cast would round towards zero.
// 45292.75 is 18:00 on 1 January 2024 and gives 2024 and 1.
TYearMonth YearMonthOf(TDateTime value) {
    const sys_days day = kEpoch + days(static_cast<long long>(std::floor(value)));
    const year_month_day date{day};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month()))};
}

// Month arithmetic carries over the year: January 2024 shifted by -1 is December 2023.
year_month ShiftedMonth(int y, int m, int by) { return year(y) / month(static_cast<unsigned>(m)) + months(by); }

TDateTime DayNumber(sys_days day) { return static_cast<TDateTime>((day - kEpoch).count()); }

std::unique_ptr<hvScheduledInstall5> CopyOf(const hvScheduledInstall5& install) {
    auto copy = std::make_unique<hvScheduledInstall5>();
    copy->Assign(&install);
    return copy;
}

// Months are compared as one running number so that a span may cross a year: December 2023 is
// 24288 and January 2024 is 24289.
bool InSpan(const ThvCachedSchedule& month, const TScheduleSpan& span) {
    const TYearMonth first = YearMonthOf(span.Start);
    const TYearMonth last = YearMonthOf(span.End);
    const int at = month.Year * 12 + month.Month;
    return at >= first.Year * 12 + first.Month && at <= last.Year * 12 + last.Month;
}

// An add's calls on the scheduling service under one session.
class TServiceAddCalls : public IAppointmentAddCalls {
public:
    // Only references are kept, so the object must not outlive the service call it is made in.
    TServiceAddCalls(IhvSchedulingServices& service, const std::string& session)
        : service_(service), session_(session) {}

    // The same time is passed as both ends of the span. The result is null when the service gives
    // no array.
    std::unique_ptr<hvScheduledInstall5Array> StoredStartingAt(TDateTime start) override {
        std::unique_ptr<hvScheduledInstall5Array> installs;
        service_.GetScheduledInstalls5(session_, start, start, installs);
        return installs;
    }
    std::int32_t Add(hvScheduledInstall5& install) override {
        std::int32_t id = 0;
        service_.AddScheduledInstall4(session_, &install, id);
        return id;
    }

private:
    IhvSchedulingServices& service_;
    const std::string& session_;
};

} // namespace

// Each month has its own heap object, so pointers handed out stay valid when the vector grows.
// Nothing here looks for a duplicate; GetCachedMonth does that before calling.
ThvCachedSchedule* ThvCachedScheduleList::AddNew(int year, int month) {
    months_.push_back(std::make_unique<ThvCachedSchedule>(year, month));
    return months_.back().get();
}

// For January 2024 with one month on either side the span runs from 1 December 2023, 00:00 to 29
// February 2024, 23:59:59.999; leap years come out right through the calendar's own last day.
TScheduleSpan MonthSpan(int year, int month, int after, int before) {
    const year_month first = ShiftedMonth(year, month, -before);
    const year_month last = ShiftedMonth(year, month, after);
    return {DayNumber(sys_days(first / 1)), DayNumber(sys_days(last / std::chrono::last)) + kLastMillisecond};
}

std::uint32_t SteadyTickCount() {
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

ThvCachedSchedule* ThvSchedulerCacher::FindCachedMonth(int month, int year) const {
    for (int i = 0; i < months_.Count(); ++i) {
        ThvCachedSchedule* cached = months_.Items(i);
        if (cached->Year == year && cached->Month == month)
            return cached;
    }
    return nullptr;
}

ThvCachedSchedule* ThvSchedulerCacher::GetCachedMonth(int month, int year) {
    if (ThvCachedSchedule* cached = FindCachedMonth(month, year))
        return cached;
    return months_.AddNew(year, month);
}

// With 60 seconds a month is fresh up to an age of 59999 ms and stale from 60000. A load at tick
// 4294967000 seen at tick 704 is 1000 ms old.
bool ThvSchedulerCacher::IsFresh(const ThvCachedSchedule& month) const {
    if (!month.Loaded || freshSeconds_ <= 0)
        return false;
    // Unsigned difference: right across a wrap of the 32-bit tick.
    const std::uint32_t age = tick_() - month.LoadTick;
    // Widened to 64 bits first, since the seconds times 1000 could overflow 32 bits.
    return static_cast<std::uint64_t>(age) < static_cast<std::uint64_t>(freshSeconds_) * 1000u;
}

bool ThvSchedulerCacher::NeedsRead(int year, int month, bool force) const {
    const ThvCachedSchedule* cached = FindCachedMonth(month, year);
    return force || !cached || !IsFresh(*cached);
}

hvScheduledInstall5Array* ThvSchedulerCacher::GetMonth(int year, int month, int after, int before, bool force) {
    // No read needed means the month was found and is fresh, so the lookup cannot return null
    // here.
    if (!NeedsRead(year, month, force))
        return &FindCachedMonth(month, year)->Installs;
    const TScheduleSpan span = MonthSpan(year, month, after, before);
    std::unique_ptr<hvScheduledInstall5Array> fetched =
        CallSchedulingService(sessionManager_, [&](IhvSchedulingServices& service, const std::string& session) {
            std::unique_ptr<hvScheduledInstall5Array> installs;
            service.GetScheduledInstalls5(session, span.Start, span.End, installs);
            return installs;
        });
    return TakeMonthRead(year, month, span, fetched.get());
}

hvScheduledInstall5Array* ThvSchedulerCacher::TakeMonthRead(int year, int month, const TScheduleSpan& span,
                                                            hvScheduledInstall5Array* fetched) {
    if (!fetched)
        return nullptr;
    // The records are moved out of the fetched array. The downcast relies on that array holding
    // only hvScheduledInstall5 items.
    StoreRecords(*fetched, span, [fetched](int i) {
        return std::unique_ptr<hvScheduledInstall5>(
            static_cast<hvScheduledInstall5*>(fetched->ExtractObject(i).release()));
    });
    // Created when missing, even if no install starts in it, so an empty month also counts as read
    // and is not asked for again while fresh.
    ThvCachedSchedule* requested = GetCachedMonth(month, year);
    requested->LoadTick = tick_();
    requested->Loaded = true;
    return &requested->Installs;
}

void ThvSchedulerCacher::StoreInstalls(const hvScheduledInstall5Array& installs, const TScheduleSpan& span) {
    StoreRecords(installs, span, [&installs](int i) { return CopyOf(*installs.GetItems(i)); });
}

void ThvSchedulerCacher::StoreRecords(const hvScheduledInstall5Array& installs, const TScheduleSpan& span,
                                      const std::function<std::unique_ptr<hvScheduledInstall5>(int)>& record) {
    // Months of the span are emptied even when the read brought nothing for them; otherwise
    // appointments deleted elsewhere would stay.
    for (int i = 0; i < months_.Count(); ++i)
        if (InSpan(*months_.Items(i), span))
            months_.Items(i)->Installs.Clear();
    // Must finish before the loop below, because it reads every record's start time and record(i)
    // may move records out of the array. It also keeps an install from being held twice in its
    // month.
    ClearMonthsOf(installs);
    for (int i = 0; i < installs.Count(); ++i) {
        const hvScheduledInstall5* install = installs.GetItems(i);
        if (!install)
            continue;
        const TYearMonth at = YearMonthOf(install->StartTime);
        GetCachedMonth(at.Month, at.Year)->Installs.Add(record(i));
    }
}

void ThvSchedulerCacher::ClearMonthsOf(const hvScheduledInstall5Array& installs) {
    std::vector<ThvCachedSchedule*> cleared;
    for (int i = 0; i < installs.Count(); ++i) {
        const hvScheduledInstall5* install = installs.GetItems(i);
        if (!install)
            continue;
        const TYearMonth at = YearMonthOf(install->StartTime);
        ThvCachedSchedule* month = GetCachedMonth(at.Month, at.Year);
        if (std::find(cleared.begin(), cleared.end(), month) != cleared.end())
            continue;
        month->Installs.Clear();
        cleared.push_back(month);
    }
}

std::int32_t ThvSchedulerCacher::AddInstall(hvScheduledInstall5& install) {
    // Counted before the call, so a read running at the same time is noticed whether or not the
    // call succeeds.
    ++writes_;
    const std::int32_t newId =
        CallSchedulingService(sessionManager_, [&](IhvSchedulingServices& service, const std::string& session) {
            TServiceAddCalls calls(service, session);
            return adding_.Add(calls, install);
        });
    // Set before the copy is made, because UpdateInstall and DeleteInstall find the cached copy by
    // this id.
    install.InstallId = newId;
    const TYearMonth at = YearMonthOf(install.StartTime);
    if (ThvCachedSchedule* month = FindCachedMonth(at.Month, at.Year))
        month->Installs.Add(CopyOf(install));
    return newId;
}

void ThvSchedulerCacher::UpdateInstall(const hvScheduledInstall5& install) {
    ++writes_;
    CallSchedulingService(sessionManager_, [&](IhvSchedulingServices& service, const std::string& session) {
        // The proxy writes the record; it does not change it.
        service.SetScheduledInstall4(session, const_cast<hvScheduledInstall5*>(&install));
    });
    const TYearMonth at = YearMonthOf(install.StartTime);
    // Records that change month wait here until the scan is over, so the scan does not meet them
    // again in their new month.
    std::vector<std::unique_ptr<TROComplexType>> moved;
    for (int m = 0; m < months_.Count(); ++m) {
        ThvCachedSchedule* month = months_.Items(m);
        for (int i = month->Installs.Count() - 1; i >= 0; --i) {
            const hvScheduledInstall5* held = month->Installs.GetItems(i);
            if (!held || held->InstallId != install.InstallId)
                continue;
            // The copy is replaced first, so a record that then moves already carries the new
            // values.
            month->Installs.SetItems(i, CopyOf(install));
            if (month->Year != at.Year || month->Month != at.Month) {
                moved.push_back(month->Installs.ExtractObject(i));
                // Extracting leaves an empty slot behind, which is removed here.
                month->Installs.Delete(i);
            }
            break;
        }
    }
    ThvCachedSchedule* target = FindCachedMonth(at.Month, at.Year);
    for (auto& record : moved)
        if (target)
            target->Installs.AddObject(std::move(record));
}

void ThvSchedulerCacher::DeleteInstall(std::int32_t installId) {
    ++writes_;
    CallSchedulingService(sessionManager_, [&](IhvSchedulingServices& service, const std::string& session) {
        service.DeleteScheduledInstall(session, installId);
    });
    for (int m = 0; m < months_.Count(); ++m) {
        hvScheduledInstall5Array& installs = months_.Items(m)->Installs;
        // Backwards, so a deletion does not shift the items still to be checked.
        for (int i = installs.Count() - 1; i >= 0; --i) {
            const hvScheduledInstall5* held = installs.GetItems(i);
            if (held && held->InstallId == installId)
                installs.Delete(i);
        }
    }
}

} // namespace torvane
