// Scanner bursts told from typing by the pace of the keys.
#include <gtest/gtest.h>

#include <string>

#include "sales/core/ScannerBurst.h"

namespace torvane {
namespace {

struct TypedKeys {
    std::string keys;
    uint64_t gapMs;
};

// Types the keys `gapMs` apart, then Enter after one more gap.
std::optional<std::string> Type(const TypedKeys& typed, uint64_t start = 1000) {
    // The lambda captures `now` by reference, so each step of the loop moves the clock the burst
    // reads; `now` must be declared before the burst and outlive it.
    uint64_t now = start;
    TScannerBurst burst([&] { return now; });
    for (char key : typed.keys) {
        EXPECT_FALSE(burst.TrackKey(key));
        now += typed.gapMs;
    }
    // The loop has already advanced the clock after the last key, so Enter comes one full gap
    // later and counts towards the pace.
    return burst.TrackKey(TScannerBurst::kEnterKey);
}

TEST(ScannerBurstTest, OnlyFastLongBurstsEndedByEnterAreScans) {
    EXPECT_EQ(Type({"0123456789", 10}), "0123456789");
    EXPECT_EQ(Type({"0123456789", 10}, 0), "0123456789") << "a tick of 0 is an ordinary time";
    EXPECT_FALSE(Type({"0123456789", 100}));
    EXPECT_FALSE(Type({"012", 1}));
    EXPECT_FALSE(Type({"0123", 30})) << "each gap under 64 ms but 30 ms a key on average";
    // Shift arrives as a key of its own within the burst and must not end up in the scanned text.
    EXPECT_EQ(Type({std::string("01") + char(TScannerBurst::kShiftKey) + "AB34", 5}), "01AB34");
}

TEST(ScannerBurstTest, AScanEndsItsBurst) {
    uint64_t now = 0;
    TScannerBurst burst([&] { return now; });
    for (char key : std::string("12345")) {
        burst.TrackKey(key);
        now += 5;
    }
    ASSERT_EQ(burst.TrackKey(TScannerBurst::kEnterKey), "12345");
    now += 5;
    // Only 5 ms have passed, so the pace alone would still fit; the result is empty because the
    // first Enter cleared the collected keys.
    EXPECT_FALSE(burst.TrackKey(TScannerBurst::kEnterKey)) << "Enter right after a scan starts a new burst";
}

} // namespace
} // namespace torvane
