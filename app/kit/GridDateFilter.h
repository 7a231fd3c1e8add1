#pragma once
// Relative date filters of grid date columns: the rows of today, yesterday,
// this or last week and this or last month, counted from a given today.
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>

namespace torvane {

enum class TRelativeDateFilter { Today, Yesterday, ThisWeek, LastWeek, ThisMonth, LastMonth };

inline constexpr std::array kRelativeDateFilters{TRelativeDateFilter::Today,     TRelativeDateFilter::Yesterday,
                                                 TRelativeDateFilter::ThisWeek,  TRelativeDateFilter::LastWeek,
                                                 TRelativeDateFilter::ThisMonth, TRelativeDateFilter::LastMonth};

// The menu text: "Today", "Yesterday", "This Week", ...
QString RelativeDateFilterCaption(TRelativeDateFilter filter);

// True when value (a QDate or QDateTime) lies in the filter's range; weeks
// start on firstDayOfWeek. Other values and null dates never match.
bool MatchesRelativeDate(TRelativeDateFilter filter, const QVariant& value, QDate today, Qt::DayOfWeek firstDayOfWeek);

// True when the value is a date a relative filter can match.
bool IsDateValue(const QVariant& value);

} // namespace torvane
