// The refresh intervals of the accounting time-out page: stored values to
// positions (anything unknown at 0) and positions back to values and hints.
#include <gtest/gtest.h>

#include <limits>

#include "scheduling/core/QuickBooksTimeOuts.h"

namespace torvane::test {
namespace {

// Takes stored refresh intervals in milliseconds through the whole round trip of the time-out
// page: stored value to position, then that position back to the value to save and the hint to
// show. Both tables run through the same loop, since the same number can sit at different
// positions in them.
TEST(QuickBooksTimeOuts, ValuesAndPositionsOfBothTables) {
    // The largest 32-bit value means no refresh. Only the Lists table has it, at position 3; under
    // Appointments it counts as unknown and lands at 0.
    constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();
    struct TCase {
        TTimeOutTable Table;
        std::int32_t Stored;
        int Position;
        // Differs from Stored when the table lacks the value: 120000 under Lists goes to position
        // 0, which saves 300000.
        std::int32_t Saved;
        const char* Hint;
    };
    const TCase cases[] = {
        {TTimeOutTable::Lists, 300000, 0, 300000, "Every five minutes"},
        {TTimeOutTable::Lists, 1800000, 1, 1800000, "Every thirty minutes"},
        {TTimeOutTable::Lists, 3600000, 2, 3600000, "Every hour"},
        {TTimeOutTable::Lists, kNever, 3, kNever,
         "Never (refresh must be pressed after lists are initially populated)"},
        {TTimeOutTable::Lists, 120000, 0, 300000, "Every five minutes"},
        {TTimeOutTable::Lists, 60000, 0, 300000, "Every five minutes"},
        {TTimeOutTable::Lists, -1, 0, 300000, "Every five minutes"},
        {TTimeOutTable::Appointments, 60000, 0, 60000, "Every minute"},
        {TTimeOutTable::Appointments, 300000, 1, 300000, "Every five minutes"},
        {TTimeOutTable::Appointments, 1800000, 2, 1800000, "Every thirty minutes"},
        {TTimeOutTable::Appointments, 3600000, 3, 3600000, "Every hour"},
        {TTimeOutTable::Appointments, 120000, 0, 60000, "Every minute"},
        {TTimeOutTable::Appointments, kNever, 0, 60000, "Every minute"},
    };
    for (const TCase& test : cases) {
        const int position = TimeOutPosition(test.Table, test.Stored);
        EXPECT_EQ(position, test.Position) << test.Stored;
        EXPECT_EQ(TimeOutValue(test.Table, position), test.Saved) << test.Stored;
        EXPECT_EQ(TimeOutHint(test.Table, position), test.Hint) << test.Stored;
    }
    // Positions outside the table are clamped: 9 gives the last entry of Lists, -2 the first of
    // Appointments.
    EXPECT_EQ(TimeOutValue(TTimeOutTable::Lists, 9), kNever) << "a position past the end is the last";
    EXPECT_EQ(TimeOutValue(TTimeOutTable::Appointments, -2), 60000);
}

} // namespace
} // namespace torvane::test
