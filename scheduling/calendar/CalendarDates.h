#pragma once
// TDateTime (days since 30 December 1899, the fraction the time of day) to
// and from Qt's dates and times, for the scheduler's windows.
#include <QDate>
#include <QTime>

#include <cmath>

#include "platform/SysUtils.h"

namespace torvane {

inline QDate CalendarEpoch() { return QDate(1899, 12, 30); }

inline QDate DateOf(TDateTime time) { return CalendarEpoch().addDays(static_cast<qint64>(std::floor(time))); }

inline QTime TimeOf(TDateTime time) {
    auto minutes = std::llround((time - std::floor(time)) * 24 * 60);
    return QTime(0, 0).addSecs(static_cast<int>(minutes * 60));
}

// The time of day alone, as a fraction of a day.
inline TDateTime TimeFraction(TDateTime time) { return time - std::floor(time); }

inline TDateTime ToDateTime(const QDate& date, const QTime& time = QTime(0, 0)) {
    return static_cast<TDateTime>(CalendarEpoch().daysTo(date)) + QTime(0, 0).secsTo(time) / 86400.0;
}

inline TDateTime Today() { return ToDateTime(QDate::currentDate()); }

} // namespace torvane
