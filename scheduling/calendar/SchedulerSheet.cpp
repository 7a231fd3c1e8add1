/*
 * Turns the storage's appointments and a sheet's geometry into rectangles, and those into paint.
 * LayOutAllDayBand has to come first, as it settles where the time grid begins; PlaceEvents then
 * works out the rectangles, and PaintSheet draws them with the rows and headers of the same sheet.
 * EventAt and AllDayBandHit find what lies under a point from the same rectangles and geometry.
 * Nothing is remembered between calls, and placed events point into the storage, so they must be
 * made anew once appointments change.
 */
#include "scheduling/calendar/SchedulerSheet.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/core/SchedulerLabels.h"

namespace torvane {

namespace {

// In PaintEvent's units, so it grows with the device's resolution.
constexpr double kStateBarWidth = 5;

QRectF ToQt(const TRectF& rect) { return QRectF(rect.X, rect.Y, rect.Width, rect.Height); }

std::vector<std::int32_t> KnownResourceIds(TSchedulerStorage& storage) {
    std::vector<std::int32_t> known;
    for (const auto& resource : storage.Resources())
        known.push_back(resource.Id);
    return known;
}

// The all-day band's rectangles, one row each per (day, column) cell.
std::vector<TPlacedEvent> PlaceAllDayBand(TSchedulerStorage& storage, const TTimeGridGeometry& grid, double top,
                                          int* rows) {
    const auto known = KnownResourceIds(storage);
    const int perDay = static_cast<int>(grid.Columns.size());
    // One counter per cell, at day * perDay + column: the next free row there, and so in the end
    // the number of rows the cell needs.
    std::vector<int> used(grid.Days.size() * grid.Columns.size(), 0);
    std::vector<TPlacedEvent> placed;
    for (int i = 0; i < storage.EventCount(); ++i) {
        TSchedulerEvent* event = storage.Event(i);
        const auto& data = event->Data();
        if (!data.AllDay)
            continue;
        // Whole days from first up to but not including end: with first 100 and end 102 the
        // appointment stands on days 100 and 101.
        const TDateTime first = std::floor(data.Start);
        const TDateTime end = ShownFinish(data.Start, data.Finish, true);
        for (int column : ColumnsOfAppointment(data.ResourceIds, grid.Columns, known))
            for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day) {
                if (grid.Days[day] < first || grid.Days[day] >= end)
                    continue;
                // A reference, so that ++row below advances the cell's counter. Cells fill
                // independently in storage order, so an appointment of several days may stand in
                // row 0 on one day and in row 1 on the next.
                int& row = used[day * perDay + column];
                TRectF rect{grid.Left + grid.ColumnWidth * (day * perDay + column), top + row * grid.SlotHeight,
                            grid.ColumnWidth, grid.SlotHeight};
                placed.push_back({event, day, column, rect, true});
                ++row;
            }
    }
    // PlaceEvents passes null, as it needs just the rectangles. Without days or columns there is
    // no maximum to take, hence the check for empty.
    if (rows)
        *rows = used.empty() ? 0 : *std::max_element(used.begin(), used.end());
    return placed;
}

// Where a time of day lies on the grid, kept within the shown rows.
double YOfMinute(const TTimeGridGeometry& grid, double minute) {
    // With FirstMinute 480, 30 minutes per slot and slots 20 high, minute 570 lies three slots
    // down, at Top + 60.
    const double y = grid.Top + (minute - grid.Slots.FirstMinute) / grid.Slots.MinutesPerSlot * grid.SlotHeight;
    return std::clamp(y, grid.Top, grid.Top + grid.Height());
}

// Minutes since midnight of the fraction of a day. Rounding absorbs the error of fractions such as
// 8.0 / 24, which must give 480 and not a little less; midnight gives 0.
double MinuteOf(TDateTime timeOfDay) { return std::round((timeOfDay - std::floor(timeOfDay)) * 24 * 60); }

// Work time lighter than the rest of the day, by each bay's own work days
// and hours (the sheet's for the bay-less column).
void PaintRows(QPainter& painter, TSchedulerStorage& storage, const TSchedulerSheet& sheet) {
    const TTimeGridGeometry& grid = sheet.Grid;
    const QColor offTime(0xff, 0xe6, 0x94), workTime(0xff, 0xf4, 0xbc);
    for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day)
        for (int column = 0; column < static_cast<int>(grid.Columns.size()); ++column) {
            const double left = grid.Left + grid.ColumnWidth * (day * grid.Columns.size() + column);
            // The whole column is first painted as off time; work time is laid over it, so a day
            // that is not a work day can simply be skipped below.
            painter.fillRect(QRectF(left, grid.Top, grid.ColumnWidth, grid.Height()), offTime);
            TDateTime start = sheet.WorkStart, finish = sheet.WorkFinish;
            TWeekDays workDays = sheet.WorkDays;
            if (const TSchedulerResource* bay = storage.FindResource(grid.Columns[column])) {
                start = bay->WorkStart;
                finish = bay->WorkFinish;
                workDays = bay->WorkDays;
            }
            if (!workDays.Has(WeekDayOf(grid.Days[day])))
                continue;
            const double top = YOfMinute(grid, MinuteOf(start));
            // A finish at midnight is the end of the day.
            const double finishMinute = finish - std::floor(finish) == 0 && finish > start ? 24 * 60 : MinuteOf(finish);
            // For a start of 0.75 and a finish of 1.0, finishMinute is 1440; MinuteOf alone would
            // give 0 and leave nothing to shade.
            const double bottom = YOfMinute(grid, finishMinute);
            // Work time wholly outside the shown rows has both ends clamped to the same edge and
            // so paints nothing.
            if (bottom > top)
                painter.fillRect(QRectF(left, top, grid.ColumnWidth, bottom - top), workTime);
        }
    const int rows = grid.Slots.Count();
    for (int row = 0; row < rows; ++row) {
        const double y = grid.Top + row * grid.SlotHeight;
        const int minute = grid.Slots.FirstMinute + row * grid.Slots.MinutesPerSlot;
        painter.setPen(QColor(0xf5, 0xd6, 0x7a));
        painter.drawLine(QPointF(grid.Left, y), QPointF(grid.Left + grid.Width(), y));
        // Just the rows that begin on a full hour get a label: from minute 480 in steps of 30, row
        // 1 (510) has none and row 2 (540) reads 9:00.
        if (minute % 60 == 0) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, y, grid.Left - 4, grid.SlotHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QString("%1:00").arg(minute / 60));
        }
    }
}

// The day row and the bay row, from y = top.
void PaintHeaderRows(QPainter& painter, TSchedulerStorage& storage, const TSchedulerSheet& sheet, double top) {
    const TTimeGridGeometry& grid = sheet.Grid;
    const double dayHeight = sheet.DayRowHeight;
    const double bayHeight = sheet.HeaderHeight - dayHeight;
    const QFontMetrics metrics = painter.fontMetrics();
    // As many caption lines as the bay row has room for.
    const int roomLines = std::max(1, static_cast<int>(bayHeight / metrics.lineSpacing()));
    painter.setPen(Qt::black);
    for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day) {
        const double dayLeft = grid.Left + day * grid.ColumnWidth * grid.Columns.size();
        const QRectF dayRect(dayLeft, top, grid.ColumnWidth * grid.Columns.size(), dayHeight);
        painter.fillRect(dayRect, QColor(0xe4, 0xe8, 0xee));
        painter.drawRect(dayRect);
        painter.drawText(dayRect, Qt::AlignCenter, QLocale().toString(DateOf(grid.Days[day]), QLocale::LongFormat));
        for (int column = 0; column < static_cast<int>(grid.Columns.size()); ++column) {
            const QRectF headerRect(dayLeft + column * grid.ColumnWidth, top + dayHeight, grid.ColumnWidth, bayHeight);
            painter.fillRect(headerRect, QColor(0xf0, 0xf2, 0xf6));
            painter.drawRect(headerRect);
            const double textWidth = HeaderTextWidth(headerRect.width());
            const QRectF textRect(headerRect.center().x() - textWidth / 2, headerRect.top(), textWidth,
                                  headerRect.height());
            const QString caption = ColumnCaption(storage, grid.Columns[column]);
            // Measured at the width of textRect, so the lines counted are those the wrapped
            // drawing makes.
            if (BayCaptionLines(metrics, caption, textWidth) <= roomLines)
                painter.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, caption);
            else
                painter.drawText(textRect, Qt::AlignCenter,
                                 metrics.elidedText(caption, Qt::ElideRight, static_cast<int>(textWidth)));
        }
    }
}

void PaintHeaders(QPainter& painter, TSchedulerStorage& storage, const TSchedulerSheet& sheet) {
    const TTimeGridGeometry& grid = sheet.Grid;
    PaintHeaderRows(painter, storage, sheet, 0);
    painter.setPen(QColor(0x8a, 0x8a, 0x8a));
    for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day)
        for (int column = 0; column < static_cast<int>(grid.Columns.size()); ++column) {
            // The divider lines start right under the headers, but the band's fill further down
            // covers their upper part, so with a band they show in the time grid alone.
            const double x = grid.Left + (day * static_cast<double>(grid.Columns.size()) + column) * grid.ColumnWidth;
            painter.drawLine(QPointF(x, sheet.HeaderHeight), QPointF(x, grid.Top + grid.Height()));
        }
    painter.setPen(Qt::black);
    if (sheet.AllDayRows > 0) {
        const QRectF band(grid.Left, sheet.AllDayTop, grid.Width(), grid.Top - sheet.AllDayTop);
        painter.fillRect(band, QColor(0xf7, 0xf7, 0xf7));
        painter.setPen(QColor(0x8a, 0x8a, 0x8a));
        painter.drawLine(band.bottomLeft(), band.bottomRight());
    }
}

void PaintEvent(QPainter& painter, const TPlacedEvent& placed, bool selected) {
    const auto& data = placed.Event->Data();
    // Screen pixels, scaled on a printer's finer ones.
    const double unit = painter.device() ? std::max(1.0, painter.device()->logicalDpiX() / 96.0) : 1.0;
    // The unit is 1 at 96 dpi and 6.25 at 600 dpi. The inset leaves a gap between neighbouring
    // boxes; hit-testing still uses the full rectangle.
    const QRectF box = ToQt(placed.Rect).adjusted(unit, unit, -2 * unit, -unit);
    const QColor fill = LabelColour(data.LabelColor);
    painter.fillRect(box, fill);
    // Painted before the frame, which would otherwise lose its left edge under the bar.
    painter.fillRect(QRectF(box.left(), box.top(), kStateBarWidth * unit, box.height()), StateColour(data.State));
    painter.setPen(selected ? QPen(Qt::black, 2 * unit) : QPen(Qt::darkGray, unit));
    painter.drawRect(box);
    QString text = QString::fromStdString(data.Caption);
    if (!data.Location.empty())
        text += " (" + QString::fromStdString(data.Location) + ")";
    // Dark labels get light text, so the caption stays readable.
    painter.setPen(fill.lightness() < 110 ? Qt::white : Qt::black);
    painter.drawText(box.adjusted((kStateBarWidth + 2) * unit, unit, -2 * unit, -unit),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

} // namespace

// A state outside 1 to 3, negative ones included, is drawn like a free one.
QColor StateColour(int state) {
    switch (state) {
    case 1:
        return QColor(0x9e, 0xc4, 0xf0); // tentative
    case 2:
        return QColor(0x2a, 0x5d, 0xb0); // busy
    case 3:
        return QColor(0x80, 0x20, 0x80); // out of office
    default:
        return Qt::white; // free
    }
}

QColor LabelColour(std::int32_t color) {
    if (color == kDefaultLabelColor || color < 0)
        return QColor(0xdd, 0xe6, 0xf4);
    // Red is in the lowest byte: 0x0000ff gives pure red and 0xff0000 pure blue. Bits above the
    // third byte are ignored.
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

void LayOutAllDayBand(TSchedulerStorage& storage, TSchedulerSheet& sheet) {
    sheet.AllDayTop = sheet.HeaderHeight;
    if (sheet.AllDayInContent) {
        sheet.AllDayRows = 0;
        sheet.Grid.Top = sheet.HeaderHeight;
        return;
    }
    int rows = 0;
    // Run for the row count alone; the rectangles are dropped, and PlaceEvents makes them again.
    // This works before Grid.Top is known because the band's placing does not read it.
    PlaceAllDayBand(storage, sheet.Grid, sheet.AllDayTop, &rows);
    // An empty band keeps one row, so there is still a place to point at. With AllDayTop 40, slots
    // 20 high and 3 rows, the grid begins at 100.
    sheet.AllDayRows = std::max(rows, 1);
    sheet.Grid.Top = sheet.AllDayTop + sheet.AllDayRows * sheet.Grid.SlotHeight;
}

std::vector<TPlacedEvent> PlaceEvents(TSchedulerStorage& storage, const TSchedulerSheet& sheet) {
    const TTimeGridGeometry& grid = sheet.Grid;
    const auto known = KnownResourceIds(storage);
    // Gather each (day, column)'s appointments, then place them side by side.
    const int cells = static_cast<int>(grid.Days.size() * grid.Columns.size());
    // Parallel to spans: the same index in a cell means the same appointment in both, and later in
    // the places from OverlapColumns too, so they must be filled together.
    std::vector<std::vector<TSchedulerEvent*>> byCell(cells);
    std::vector<std::vector<TTimeSpan>> spans(cells);
    for (int i = 0; i < storage.EventCount(); ++i) {
        TSchedulerEvent* event = storage.Event(i);
        const auto& data = event->Data();
        if (data.AllDay && !sheet.AllDayInContent)
            continue; // in the band
        // An all-day appointment counts from midnight, whatever time of day its start carries.
        const TDateTime start = data.AllDay ? std::floor(data.Start) : data.Start;
        const TTimeSpan span{start, ShownFinish(data.Start, data.Finish, data.AllDay)};
        const auto columns = ColumnsOfAppointment(data.ResourceIds, grid.Columns, known);
        for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day) {
            const TDateTime dayStart = grid.Days[day];
            // A span that ends exactly at this day's midnight belongs to the day before: 99.5 to
            // 100 is left out on day 100. One without length, 100 to 100, stays on day 100 and is
            // kept off day 99 by the test of its start.
            if (span.Finish < dayStart || span.Start >= dayStart + 1 ||
                (span.Finish == dayStart && span.Finish > span.Start))
                continue;
            for (int column : columns) {
                const int cell = day * static_cast<int>(grid.Columns.size()) + column;
                byCell[cell].push_back(event);
                spans[cell].push_back(span);
            }
        }
    }
    std::vector<TPlacedEvent> placed;
    for (int cell = 0; cell < cells; ++cell) {
        // Worked out for each cell alone, so an overlap in one bay or day does not narrow the
        // appointment in another.
        const auto places = OverlapColumns(spans[cell]);
        // Undoes the cell index: with 3 columns, cell 7 is day 2, column 1. Without columns there
        // are no cells, so the division is not reached.
        const int day = cell / static_cast<int>(grid.Columns.size());
        const int column = cell % static_cast<int>(grid.Columns.size());
        for (std::size_t i = 0; i < places.size(); ++i)
            if (auto rect = AppointmentRect(grid, day, column, spans[cell][i], places[i]))
                placed.push_back({byCell[cell][i], day, column, *rect, false});
    }
    if (!sheet.AllDayInContent) {
        // Reads AllDayTop, so the sheet must be laid out already. The band goes last in the list.
        auto band = PlaceAllDayBand(storage, grid, sheet.AllDayTop, nullptr);
        placed.insert(placed.end(), band.begin(), band.end());
    }
    return placed;
}

// Searches from the back because PaintSheet draws in list order, so later ones lie on top. The
// result points into the given vector and is good just as long as that vector lives unchanged; do
// not pass a temporary and keep the pointer.
const TPlacedEvent* EventAt(const std::vector<TPlacedEvent>& placed, double x, double y) {
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (ToQt(it->Rect).contains(x, y))
            return &*it;
    return nullptr;
}

std::optional<TGridHit> AllDayBandHit(const TSchedulerSheet& sheet, double x, double y) {
    const TTimeGridGeometry& grid = sheet.Grid;
    // The check for empty columns also guards the division by perDay below.
    if (sheet.AllDayRows == 0 || y < sheet.AllDayTop || y >= grid.Top || x < grid.Left ||
        x >= grid.Left + grid.Width() || grid.Columns.empty())
        return std::nullopt;
    // With Left 50, columns 100 wide and 3 per day, x = 480 is cell 4: day 1, column 1.
    const int cell = static_cast<int>((x - grid.Left) / grid.ColumnWidth);
    const int perDay = static_cast<int>(grid.Columns.size());
    TGridHit hit;
    // Held to the last day in case rounding at the right edge yields one cell too many.
    hit.Day = std::min(cell / perDay, static_cast<int>(grid.Days.size()) - 1);
    hit.Column = cell % perDay;
    hit.ResourceId = grid.Columns[hit.Column];
    hit.Time = grid.Days[hit.Day];
    return hit;
}

int BayCaptionLines(const QFontMetrics& metrics, const QString& caption, double width) {
    const int wide = static_cast<int>(width);
    // No room for text at all counts as not fitting, which makes the caller elide.
    if (wide <= 0)
        return kMaxBayCaptionLines + 1;
    // The box is made so tall that height never limits the wrapping.
    const QRect needed = metrics.boundingRect(QRect(0, 0, wide, 1 << 20), Qt::TextWordWrap, caption);
    // A word wider than the column sticks out of it.
    if (needed.width() > wide)
        return kMaxBayCaptionLines + 1;
    // Rounds up to whole lines: at a spacing of 15, a height of 30 gives 2 and 31 gives 3. An
    // empty caption still counts as one line.
    const int lines = std::max(1, (needed.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
    return std::min(lines, kMaxBayCaptionLines + 1);
}

// Leaves 2 on either side; a cell narrower than 4 gives 0 and not a negative width.
double HeaderTextWidth(double cellWidth) { return std::max(0.0, cellWidth - 4); }

// An id the storage does not know gives an empty caption, so the header cell is drawn blank.
QString ColumnCaption(TSchedulerStorage& storage, std::int32_t resourceId) {
    if (resourceId == kNoBayColumn)
        return QString::fromLatin1(kNoBayCaption);
    const TSchedulerResource* resource = storage.FindResource(resourceId);
    return resource ? QString::fromStdString(resource->Name) : QString();
}

// The header rows begin at Grid.Left, so the corner over the ruler is cleared separately;
// otherwise hour labels scrolled beneath would show there.
void PaintPinnedHeaders(QPainter& painter, TSchedulerStorage& storage, const TSchedulerSheet& sheet, double top) {
    painter.fillRect(QRectF(0, top, sheet.Grid.Left, sheet.HeaderHeight), Qt::white);
    PaintHeaderRows(painter, storage, sheet, top);
}

void PaintSheet(QPainter& painter, TSchedulerStorage& storage, const TSchedulerSheet& sheet,
                const std::vector<TPlacedEvent>& placed, const TSheetMarks& marks) {
    PaintRows(painter, storage, sheet);
    const TTimeGridGeometry& grid = sheet.Grid;
    // The selection goes over the row colours but under the headers and appointments. It is tried
    // on every shown day of the selected bay; where AppointmentRect gives no rectangle, nothing is
    // marked.
    if (marks.ShowSelection)
        for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day)
            for (int column = 0; column < static_cast<int>(grid.Columns.size()); ++column)
                if (grid.Columns[column] == marks.SelectionResourceId)
                    if (auto rect = AppointmentRect(grid, day, column, marks.Selection, {}))
                        painter.fillRect(ToQt(*rect), marks.SelectionColour);
    PaintHeaders(painter, storage, sheet);
    for (const auto& event : placed)
        PaintEvent(painter, event, event.Event->Id() == marks.SelectedEventId);
}

} // namespace torvane
