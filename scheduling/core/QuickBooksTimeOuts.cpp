/*
 * Maps between stored refresh intervals and bar positions through two fixed tables. A position is
 * an index into the table chosen by Steps, so the order of the rows is the order on the bar.
 */
#include "QuickBooksTimeOuts.h"

#include <algorithm>
#include <limits>

namespace torvane {

namespace {

struct TTimeOutStep {
    std::int32_t Milliseconds;
    const char* Hint;
};

// Each table needs all its rows: a missing one would still compile, with a null Hint that
// TimeOutHint cannot turn into a string.
constexpr TTimeOutStep kListSteps[kTimeOutPositions] = {
    {300000, "Every five minutes"},
    {1800000, "Every thirty minutes"},
    {3600000, "Every hour"},
    {std::numeric_limits<std::int32_t>::max(), "Never (refresh must be pressed after lists are initially populated)"},
};

// 300000 is position 1 here but position 0 in the list table.
constexpr TTimeOutStep kAppointmentSteps[kTimeOutPositions] = {
    {60000, "Every minute"},
    {300000, "Every five minutes"},
    {1800000, "Every thirty minutes"},
    {3600000, "Every hour"},
};

const TTimeOutStep* Steps(TTimeOutTable table) {
    return table == TTimeOutTable::Lists ? kListSteps : kAppointmentSteps;
}

// Keeps the table index in range: -1 becomes 0 and 7 becomes 3.
int Clamped(int position) { return std::clamp(position, 0, kTimeOutPositions - 1); }

} // namespace

int TimeOutPosition(TTimeOutTable table, std::int32_t milliseconds) {
    const TTimeOutStep* steps = Steps(table);
    for (int position = 0; position < kTimeOutPositions; ++position)
        if (steps[position].Milliseconds == milliseconds)
            return position;
    return 0;
}

std::int32_t TimeOutValue(TTimeOutTable table, int position) { return Steps(table)[Clamped(position)].Milliseconds; }

std::string TimeOutHint(TTimeOutTable table, int position) { return Steps(table)[Clamped(position)].Hint; }

} // namespace torvane
