/*
 * Checks how long a timed list counts as fresh and how an entity reads its header fields from an
 * answer. Each list test hands its list a clock that moves only when the test sets it, so both
 * sides of a time limit are hit to the millisecond without waiting. The entity tests write a small
 * aggregate as text, load it, and then compare the fields or expect a conversion error.
 */
#include "sales/core/uQBEntities.h"

#include <gtest/gtest.h>

#include "sales/core/ibqQBObject.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {
namespace {

class TManualClock : public IQBClock {
public:
    std::int64_t NowMilliseconds() const override { return now; }
    std::int64_t now = 1000000;
};

TEST(TQBTimedList, IsFreshForItsTimeOutAfterAFill) {
    TManualClock clock;
    TQBTimedList list(clock);
    EXPECT_FALSE(list.IsFresh()) << "never filled";
    EXPECT_EQ(list.TimeOut(), 300000);
    list.SetFresh(true);
    const std::int64_t filled = clock.now;
    clock.now = filled + 299999;
    EXPECT_TRUE(list.IsFresh());
    // The end of the period is exclusive: 299999 ms after the fill is still fresh, 300000 ms is
    // not.
    clock.now = filled + 300000;
    EXPECT_FALSE(list.IsFresh());
    clock.now = filled + 10000000;
    EXPECT_FALSE(list.IsFresh());
}

TEST(TQBTimedList, SetFreshDoesNotExtendARunningPeriod) {
    TManualClock clock;
    TQBTimedList list(clock);
    list.SetFresh(true);
    const std::int64_t filled = clock.now;
    clock.now = filled + 200000;
    // The list is still fresh at 200000 ms, so this call must not restart the period. If it did,
    // the list would stay fresh until 500000 ms and the next check would fail.
    list.SetFresh(true);
    clock.now = filled + 300000;
    EXPECT_FALSE(list.IsFresh());
    list.SetFresh(true); // a stale list starts a new period
    clock.now += 299999;
    EXPECT_TRUE(list.IsFresh());
    list.SetFresh(false);
    EXPECT_FALSE(list.IsFresh());
}

TEST(TQBTimedList, ADifferentTimeOutRestartsAFreshListOnly) {
    TManualClock clock;
    TQBTimedList list(clock);
    list.SetFresh(true);
    clock.now += 200000;
    list.SetTimeOut(300000); // the same value changes nothing
    clock.now += 100000;
    EXPECT_FALSE(list.IsFresh());

    list.SetFresh(true);
    clock.now += 200000;
    list.SetTimeOut(150000); // a new period of the new length, from now
    clock.now += 149999;
    EXPECT_TRUE(list.IsFresh());
    clock.now += 1;
    EXPECT_FALSE(list.IsFresh());

    // An expired period stays over when the time-out grows.
    list.SetTimeOut(2147483647);
    EXPECT_FALSE(list.IsFresh());
    list.SetFresh(true);
    // Two billion milliseconds still fit in the largest 32-bit time-out, so only the explicit
    // TimerExpired call ends this period.
    clock.now += 2000000000;
    EXPECT_TRUE(list.IsFresh());
    list.TimerExpired();
    EXPECT_FALSE(list.IsFresh());
}

TibqQBObject ObjectWith(const std::string& isActive, const std::string& created = "2021-03-04T05:06:07") {
    TibqQBObject source;
    source.ObjectType = "List";
    source.ObjectName = "SalesRep";
    source.SetQBResponseAggregate("<SalesRepRet><ListID>8000-1</ListID><TimeCreated>" + created +
                                  "</TimeCreated><TimeModified>2022-01-02</TimeModified><IsActive>" + isActive +
                                  "</IsActive></SalesRepRet>");
    return source;
}

TEST(TQBEntity, LoadFromObjectReadsTheHeaderFields) {
    TQBEntity entity;
    entity.LoadFromObject(ObjectWith("true"));
    EXPECT_EQ(entity.ListID, "8000-1");
    EXPECT_DOUBLE_EQ(entity.TimeCreated, ISOToDateTime("2021-03-04T05:06:07"));
    EXPECT_DOUBLE_EQ(entity.TimeModified, ISOToDateTime("2022-01-02"));
    EXPECT_TRUE(entity.IsActive);

    struct Case {
        std::string text;
        bool active;
    };
    // Words match in any case, and a number is true unless it is zero, so "-2.5" gives true.
    for (const Case& c : {Case{"false", false}, Case{"FALSE", false}, Case{"False", false}, Case{"TRUE", true},
                          Case{"tRuE", true}, Case{"1", true}, Case{"0", false}, Case{"-2.5", true}}) {
        TQBEntity e;
        // Starting from the opposite value makes a load that leaves the field untouched fail.
        e.IsActive = !c.active;
        e.LoadFromObject(ObjectWith(c.text));
        EXPECT_EQ(e.IsActive, c.active) << c.text;
    }
}

TEST(TQBEntity, LoadFromObjectFailsOnTextsItCannotConvert) {
    // Nothing is trimmed or guessed: an empty text, a leading blank and a trailing letter all
    // fail.
    for (const char* text : {"", "yes", " true", "1x"}) {
        TQBEntity e;
        EXPECT_THROW(e.LoadFromObject(ObjectWith(text)), EConvertError) << "'" << text << "'";
    }
    TQBEntity e;
    EXPECT_THROW(e.LoadFromObject(ObjectWith("true", "yesterday")), EConvertError);
}

} // namespace
} // namespace torvane
