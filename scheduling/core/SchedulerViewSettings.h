#pragma once
// What a scheduler view shows of the week: its first day, the work days and
// the work times. The scheduling data module sets it from the shop's options
// (ApplyStartOfWeek, ApplyWorkDays); the scheduler control reads it.
#include <cstdint>

#include "platform/SysUtils.h"

namespace torvane {

enum class TWeekDay : std::uint8_t { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A set of week days, one bit per TWeekDay.
struct TWeekDays {
    std::uint8_t Bits = 0;

    bool Has(TWeekDay day) const { return (Bits >> static_cast<int>(day)) & 1u; }
    void Add(TWeekDay day) { Bits = static_cast<std::uint8_t>(Bits | (1u << static_cast<int>(day))); }
    bool operator==(const TWeekDays&) const = default;
};

inline constexpr TWeekDays kMondayToFriday{0b0111110};

// The first day of the week: the system's own or a given day.
enum class TFirstDayOfWeek : std::uint8_t { System, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct TSchedulerViewSettings {
    TFirstDayOfWeek FirstDayOfWeek = TFirstDayOfWeek::System;
    TWeekDays WorkDays = kMondayToFriday;
    TDateTime WorkStart = 8.0 / 24;
    TDateTime WorkFinish = 17.0 / 24;
};

} // namespace torvane
