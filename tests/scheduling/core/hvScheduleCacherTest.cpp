// The month cache against the stand-in server's scheduling service, in
// process and over HTTP: the span one read covers, freshness on an injected
// 32-bit tick (across its wrap), only the asked month stamped, adds, moves
// and deletes passed through to the cached copy only after the service took
// them, and a re-read span dropping what was deleted elsewhere; a read made
// elsewhere taken in by moving its records, and the writes counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/core/dmApplication.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "scheduling/core/SchedulingCall.h"
#include "scheduling/core/hvScheduleCacher.h"
#include "tests/scheduling/core/ShopServiceFixture.h"

namespace torvane::test {
namespace {

// Days since 1899-12-30 of a date and time.
TDateTime At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, double seconds = 0) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)};
    const sys_days epoch{std::chrono::year(1899) / December / 30};
    return static_cast<double>((date - epoch).count()) + (hour * 3600 + minute * 60 + seconds) / 86400.0;
}

std::unique_ptr<hvScheduledInstall5> Appointment(TDateTime start, const std::string& subject) {
    auto install = std::make_unique<hvScheduledInstall5>();
    install->Bays = "1";
    install->Subject = subject;
    install->StartTime = start;
    install->EndTime = start + 1.0 / 24;
    return install;
}

std::vector<std::string> Subjects(const hvScheduledInstall5Array* installs) {
    std::vector<std::string> subjects;
    for (int i = 0; installs && i < installs->Count(); ++i)
        subjects.push_back(installs->GetItems(i)->Subject);
    return subjects;
}

class ScheduleCacherTest : public ShopServiceFixture {
protected:
    void SetUp() override {
        StartShopService("torvane-schedule-cache-");
        cache_.SetSessionManager(&session_);
        ClearCalls();
    }

    // Adds an appointment on the service, around the cache.
    std::int32_t AddElsewhere(TDateTime start, const std::string& subject) {
        auto install = Appointment(start, subject);
        return CallSchedulingService(&session_, [&](IhvSchedulingServices& service, const std::string& id) {
            std::int32_t newId = 0;
            service.AddScheduledInstall4(id, install.get(), newId);
            return newId;
        });
    }
    void DeleteElsewhere(std::int32_t installId) {
        CallSchedulingService(&session_, [&](IhvSchedulingServices& service, const std::string& id) {
            service.DeleteScheduledInstall(id, installId);
        });
    }
    int Reads() const { return Calls("GetScheduledInstalls5"); }
    // Every cached month with its subjects, for comparing the whole cache.
    std::vector<std::pair<int, std::vector<std::string>>> Snapshot() const {
        std::vector<std::pair<int, std::vector<std::string>>> months;
        for (int i = 0; i < cache_.Months().Count(); ++i) {
            const ThvCachedSchedule* month = cache_.Months().Items(i);
            months.emplace_back(month->Year * 100 + month->Month, Subjects(&month->Installs));
        }
        return months;
    }

    std::uint32_t tick_ = 1000;
    ThvSchedulerCacher cache_{[this] { return tick_; }};
};

TEST(ScheduleSpan, OneMonthEachSideCountingAcrossYearEnds) {
    struct TCase {
        int Year, Month, After, Before;
        TDateTime Start, End;
    };
    const TDateTime lastMs = 86399.999 / 86400;
    const TCase cases[] = {
        {2031, 3, 1, 1, At(2031, 2, 1), At(2031, 4, 30) + lastMs},
        {2031, 1, 1, 1, At(2030, 12, 1), At(2031, 2, 28) + lastMs},
        {2031, 12, 1, 1, At(2031, 11, 1), At(2032, 1, 31) + lastMs},
        {2032, 3, 0, 0, At(2032, 3, 1), At(2032, 3, 31) + lastMs},
        {2032, 2, 0, 13, At(2031, 1, 1), At(2032, 2, 29) + lastMs},
    };
    for (const TCase& c : cases) {
        const TScheduleSpan span = MonthSpan(c.Year, c.Month, c.After, c.Before);
        EXPECT_DOUBLE_EQ(span.Start, c.Start) << c.Year << "-" << c.Month;
        EXPECT_NEAR(span.End, c.End, 1e-9) << c.Year << "-" << c.Month;
    }
}

TEST_P(ScheduleCacherTest, AReadFetchesTheSpanAndFillsTheMonthsInstallsFallInto) {
    AddElsewhere(At(2031, 1, 31, 23, 59, 59), "before");
    AddElsewhere(At(2031, 2, 1), "first moment");
    AddElsewhere(At(2031, 3, 14, 9), "March");
    AddElsewhere(At(2031, 4, 30, 23, 59, 59.5), "last second");
    AddElsewhere(At(2031, 5, 1), "after");
    ClearCalls();
    hvScheduledInstall5Array* march = cache_.GetMonth(2031, 3, 1, 1, false);
    EXPECT_EQ(Reads(), 1);
    EXPECT_EQ(Subjects(march), (std::vector<std::string>{"March"}));
    EXPECT_EQ(Subjects(&cache_.FindCachedMonth(2, 2031)->Installs), (std::vector<std::string>{"first moment"}));
    EXPECT_EQ(Subjects(&cache_.FindCachedMonth(4, 2031)->Installs), (std::vector<std::string>{"last second"}));
    EXPECT_EQ(cache_.FindCachedMonth(1, 2031), nullptr);
    EXPECT_EQ(cache_.FindCachedMonth(5, 2031), nullptr);
}

TEST_P(ScheduleCacherTest, AFreshMonthIsNotReadAgainUnlessForced) {
    AddElsewhere(At(2031, 3, 3, 10), "March");
    ClearCalls();
    cache_.GetMonth(2031, 3, 1, 1, false);
    tick_ += 59999;
    cache_.GetMonth(2031, 3, 1, 1, false);
    EXPECT_EQ(Reads(), 1);
    cache_.GetMonth(2031, 3, 1, 1, true);
    EXPECT_EQ(Reads(), 2);
    tick_ += 60000;
    cache_.GetMonth(2031, 3, 1, 1, false);
    EXPECT_EQ(Reads(), 3);

    // Only the month asked for is stamped: its neighbours are read again.
    cache_.GetMonth(2031, 2, 1, 1, false);
    EXPECT_EQ(Reads(), 4);

    cache_.SetFreshSeconds(0);
    cache_.GetMonth(2031, 2, 1, 1, false);
    EXPECT_EQ(Reads(), 5) << "no freshness: every call reads";
}

TEST_P(ScheduleCacherTest, FreshnessHoldsAcrossTheTickWrap) {
    tick_ = 0xFFFFF000u;
    cache_.GetMonth(2031, 3, 1, 1, false);
    tick_ = 0x00000100u; // 4352 ms later, after the wrap
    cache_.GetMonth(2031, 3, 1, 1, false);
    EXPECT_EQ(Reads(), 1);
    tick_ = 0xFFFFF000u + 60000u;
    cache_.GetMonth(2031, 3, 1, 1, false);
    EXPECT_EQ(Reads(), 2);

    // A neighbour filled by that read is stale even with the tick near 0.
    tick_ = 5;
    cache_.GetMonth(2031, 4, 0, 0, false);
    EXPECT_EQ(Reads(), 3);
}

TEST_P(ScheduleCacherTest, AddsMovesAndDeletesFollowTheService) {
    cache_.GetMonth(2031, 3, 1, 1, false);
    // A month of the span no install falls into is not created by the read.
    EXPECT_EQ(cache_.FindCachedMonth(4, 2031), nullptr);
    cache_.GetMonth(2031, 4, 0, 0, false);
    auto install = Appointment(At(2031, 3, 10, 8), "alarm");
    const std::int32_t id = cache_.AddInstall(*install);
    EXPECT_GT(id, 0);
    EXPECT_EQ(install->InstallId, id);
    EXPECT_EQ(Subjects(&cache_.FindCachedMonth(3, 2031)->Installs), (std::vector<std::string>{"alarm"}));

    auto june = Appointment(At(2031, 6, 2, 8), "not cached");
    cache_.AddInstall(*june);
    EXPECT_EQ(cache_.FindCachedMonth(6, 2031), nullptr) << "adding to a month not cached changes no month";

    install->StartTime = At(2031, 4, 1, 8);
    install->Subject = "alarm, April";
    cache_.UpdateInstall(*install);
    EXPECT_TRUE(cache_.FindCachedMonth(3, 2031)->Installs.Count() == 0);
    EXPECT_EQ(Subjects(&cache_.FindCachedMonth(4, 2031)->Installs), (std::vector<std::string>{"alarm, April"}));

    install->StartTime = At(2031, 5, 20, 8);
    cache_.UpdateInstall(*install);
    EXPECT_EQ(cache_.FindCachedMonth(4, 2031)->Installs.Count(), 0);
    EXPECT_EQ(cache_.FindCachedMonth(5, 2031), nullptr) << "moved to a month not cached: dropped";

    ClearCalls();
    cache_.GetMonth(2031, 5, 0, 0, false);
    EXPECT_EQ(Subjects(&cache_.FindCachedMonth(5, 2031)->Installs), (std::vector<std::string>{"alarm, April"}));
    cache_.DeleteInstall(id);
    EXPECT_EQ(cache_.FindCachedMonth(5, 2031)->Installs.Count(), 0);
    cache_.GetMonth(2031, 5, 0, 0, true);
    EXPECT_EQ(cache_.FindCachedMonth(5, 2031)->Installs.Count(), 0) << "gone on the service too";
}

// The service stores the add but its answer is lost on the way back: the
// add finds it on the service instead of leaving the desk to save it again,
// and an appointment of the same content stored before is not taken for it.
TEST_P(ScheduleCacherTest, ALostAddAnswerLeavesOneAppointment) {
    const std::int32_t twin = AddElsewhere(At(2031, 3, 10, 8), "alarm");
    auto install = Appointment(At(2031, 3, 10, 8), "alarm");
    ClearCalls();
    Dispatcher().LoseAnswers("AddScheduledInstall4");
    std::int32_t id = 0;
    try {
        id = cache_.AddInstall(*install);
    } catch (const std::exception&) {
        // The desk's OK again.
        id = cache_.AddInstall(*install);
    }
    EXPECT_EQ(Calls("AddScheduledInstall4"), 1);
    EXPECT_NE(id, twin);
    EXPECT_EQ(install->InstallId, id);
    const hvScheduledInstall5Array* march = cache_.GetMonth(2031, 3, 0, 0, true);
    ASSERT_NE(march, nullptr);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < march->Count(); ++i)
        ids.push_back(march->GetItems(i)->InstallId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{twin, id})) << "the twin and ours, nothing more";
}

TEST_P(ScheduleCacherTest, AFailedCallLeavesTheCacheAsItWas) {
    AddElsewhere(At(2031, 3, 5, 9), "kept");
    cache_.GetMonth(2031, 3, 1, 1, false);
    auto install = std::make_unique<hvScheduledInstall5>();
    install->Assign(cache_.FindCachedMonth(3, 2031)->Installs.GetItems(0));
    const auto before = Snapshot();

    auto added = Appointment(At(2031, 3, 6, 9), "new");
    Dispatcher().InjectFault("EROServerError", "The service is resting.");
    EXPECT_ANY_THROW(cache_.AddInstall(*added));
    EXPECT_EQ(added->InstallId, 0);

    install->Subject = "changed";
    Dispatcher().InjectFault("EROServerError", "The service is resting.");
    EXPECT_ANY_THROW(cache_.UpdateInstall(*install));

    Dispatcher().InjectFault("EROServerError", "The service is resting.");
    EXPECT_ANY_THROW(cache_.DeleteInstall(install->InstallId));

    tick_ += 120000;
    Dispatcher().InjectFault("EROServerError", "The service is resting.");
    EXPECT_ANY_THROW(cache_.GetMonth(2031, 3, 1, 1, false));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(cache_.IsFresh(*cache_.FindCachedMonth(3, 2031))) << "a failed read stamps nothing";
}

// An appointment deleted elsewhere leaves its cached month when its span is
// read again, even when no other appointment is left in that month.
TEST_P(ScheduleCacherTest, ARereadSpanDropsWhatWasDeletedElsewhere) {
    const std::int32_t gone = AddElsewhere(At(2031, 2, 10, 9), "deleted elsewhere");
    AddElsewhere(At(2031, 3, 10, 9), "stays");
    cache_.GetMonth(2031, 3, 1, 1, false);
    ASSERT_EQ(cache_.FindCachedMonth(2, 2031)->Installs.Count(), 1);
    DeleteElsewhere(gone);
    cache_.GetMonth(2031, 3, 1, 1, true);
    EXPECT_EQ(cache_.FindCachedMonth(2, 2031)->Installs.Count(), 0);
    EXPECT_EQ(Subjects(&cache_.FindCachedMonth(3, 2031)->Installs), (std::vector<std::string>{"stays"}));
}

// A read made on a worker is taken in as GetMonth takes its own, but its
// records move into the cache rather than being copied; every write started
// is counted, also one the service refused, since a read made meanwhile may
// miss it.
TEST_P(ScheduleCacherTest, ATakenReadMovesItsRecordsAndWritesAreCounted) {
    const TScheduleSpan span = MonthSpan(2031, 3, 1, 1);
    auto read = std::make_unique<hvScheduledInstall5Array>();
    read->Add(Appointment(At(2031, 3, 10, 8), "March"));
    read->Add(nullptr);
    read->Add(Appointment(At(2031, 2, 1, 8), "February"));
    const hvScheduledInstall5* march = read->GetItems(0);
    ThvSchedulerCacher copied{[this] { return tick_; }};
    copied.StoreInstalls(*read, span);

    EXPECT_EQ(cache_.TakeMonthRead(2031, 3, span, nullptr), nullptr);
    EXPECT_TRUE(cache_.NeedsRead(2031, 3, false)) << "no array, nothing stamped";
    const hvScheduledInstall5Array* taken = cache_.TakeMonthRead(2031, 3, span, read.get());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetItems(0), march) << "the record itself";
    for (int i = 0; i < read->Count(); ++i)
        EXPECT_EQ(read->GetItems(i), nullptr) << i;
    EXPECT_FALSE(cache_.NeedsRead(2031, 3, false));
    EXPECT_TRUE(cache_.NeedsRead(2031, 2, false)) << "only the asked month is stamped";
    for (int i = 0; i < copied.Months().Count(); ++i) {
        const ThvCachedSchedule* month = copied.Months().Items(i);
        const ThvCachedSchedule* ours = cache_.FindCachedMonth(month->Month, month->Year);
        ASSERT_NE(ours, nullptr);
        EXPECT_EQ(Subjects(&ours->Installs), Subjects(&month->Installs));
    }

    EXPECT_EQ(cache_.Writes(), 0u);
    auto install = Appointment(At(2031, 3, 11, 8), "added");
    cache_.AddInstall(*install);
    cache_.UpdateInstall(*install);
    Dispatcher().InjectFault("EROServerError", "The service is resting.");
    EXPECT_ANY_THROW(cache_.DeleteInstall(install->InstallId));
    EXPECT_EQ(cache_.Writes(), 3u);
    cache_.GetMonth(2031, 3, 1, 1, true);
    EXPECT_EQ(cache_.Writes(), 3u) << "a read writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Transports, ScheduleCacherTest,
                         ::testing::Values(TServiceTransport::InProcess, TServiceTransport::Http), TransportName);

} // namespace
} // namespace torvane::test
