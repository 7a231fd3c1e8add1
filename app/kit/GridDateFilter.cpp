/*
 * Decides whether a date falls in a range such as this week or last month, counted from a given
 * today. Each filter becomes a first and a last day, both included, and the value's day is
 * compared with them. The clock is never read here, so the same arguments give the same answer.
 */
#include "GridDateFilter.h"

#include <QDateTime>

namespace torvane {

namespace {

QDate StartOfWeek(QDate day, Qt::DayOfWeek firstDayOfWeek) {
    // Qt numbers Monday 1 to Sunday 7, and adding 7 keeps the remainder from going negative. On a
    // Wednesday with weeks starting on Sunday, (3 - 7 + 7) % 7 goes back 3 days.
    const int back = (day.dayOfWeek() - static_cast<int>(firstDayOfWeek) + 7) % 7;
    return day.addDays(-back);
}

QDate StartOfMonth(QDate day) { return QDate(day.year(), day.month(), 1); }

} // namespace

QString RelativeDateFilterCaption(TRelativeDateFilter filter) {
    switch (filter) {
    case TRelativeDateFilter::Today:
        return QStringLiteral("Today");
    case TRelativeDateFilter::Yesterday:
        return QStringLiteral("Yesterday");
    case TRelativeDateFilter::ThisWeek:
        return QStringLiteral("This Week");
    case TRelativeDateFilter::LastWeek:
        return QStringLiteral("Last Week");
    case TRelativeDateFilter::ThisMonth:
        return QStringLiteral("This Month");
    case TRelativeDateFilter::LastMonth:
        return QStringLiteral("Last Month");
    }
    return {};
}

bool IsDateValue(const QVariant& value) {
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

bool MatchesRelativeDate(TRelativeDateFilter filter, const QVariant& value, QDate today, Qt::DayOfWeek firstDayOfWeek) {
    if (!IsDateValue(value))
        return false;
    // The time of day is dropped, so 23:59 on the last day of a range still matches.
    const QDate day = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
    // A null date still has a date type and passes the check above, so it has to be turned away
    // here.
    if (!day.isValid())
        return false;
    // [first, last] of the filter's range.
    QDate first;
    QDate last;
    switch (filter) {
    case TRelativeDateFilter::Today:
        first = last = today;
        break;
    case TRelativeDateFilter::Yesterday:
        first = last = today.addDays(-1);
        break;
    case TRelativeDateFilter::ThisWeek:
        first = StartOfWeek(today, firstDayOfWeek);
        last = first.addDays(6);
        break;
    case TRelativeDateFilter::LastWeek:
        first = StartOfWeek(today, firstDayOfWeek).addDays(-7);
        last = first.addDays(6);
        break;
    case TRelativeDateFilter::ThisMonth:
        first = StartOfMonth(today);
        // Going to the next month and back one day gives the right length: from 1 February 2024 to
        // 1 March to 29 February.
        last = first.addMonths(1).addDays(-1);
        break;
    case TRelativeDateFilter::LastMonth:
        // Stepping back from the first of the month avoids days the shorter month lacks: on 31
        // March the range starts on 1 February.
        first = StartOfMonth(today).addMonths(-1);
        last = StartOfMonth(today).addDays(-1);
        break;
    }
    return day >= first && day <= last;
}

} // namespace torvane
