/*
 * Serves captions and row counts as a flat table and converts TDateTime values for its cells. Both
 * converters go through DayAndTimeOf, which splits a value into calendar day and milliseconds, so
 * they agree on rounding.
 */
#include "app/kit/GridTableModel.h"

#include <cmath>

namespace torvane {

TGridTableModel::TGridTableModel(std::vector<const char*> captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)) {}

int TGridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount(); }

int TGridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant TGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section >= 0 && section < static_cast<int>(captions_.size()) ? QVariant(captions_[section]) : QVariant();
}

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// The day and the time of day of a TDateTime, by arithmetic on the wall
// clock: a date needs no time-zone look-up, and a day is always 24 hours.
struct TDayAndTime {
    QDate Day;
    qint64 MsecsOfDay = 0;
};

TDayAndTime DayAndTimeOf(TDateTime value) {
    // Rounding to whole milliseconds first absorbs an inexact fraction. 2.5 gives 216000000, thus
    // day 2 with 43200000 left: noon on 1 January 1900.
    const auto msecs = static_cast<qint64>(std::llround(value * static_cast<double>(kMsecsPerDay)));
    qint64 days = msecs / kMsecsPerDay;
    qint64 rest = msecs % kMsecsPerDay;
    // Division truncates toward zero, so -0.25 gives day 0 and rest -21600000; borrowing a day
    // makes it 18:00 on 29 December 1899 and keeps the rest non-negative for TimeOfDay.
    if (rest < 0) {
        --days;
        rest += kMsecsPerDay;
    }
    return {QDate(1899, 12, 30).addDays(days), rest};
}

QTime TimeOfDay(qint64 msecs) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)); }

} // namespace

QVariant TGridTableModel::DateValueOf(TDateTime value) {
    if (value == 0)
        return {};
    const TDayAndTime at = DayAndTimeOf(value);
    if (at.MsecsOfDay == 0)
        return at.Day;
    return QDateTime(at.Day, TimeOfDay(at.MsecsOfDay));
}

QDateTime TGridTableModel::DateTimeOf(TDateTime value) {
    // Unlike in DateValueOf, 0 is not empty here: it gives midnight on 30 December 1899.
    const TDayAndTime at = DayAndTimeOf(value);
    return QDateTime(at.Day, TimeOfDay(at.MsecsOfDay));
}

} // namespace torvane
