#pragma once
// One drawing of the scheduler's days: day and bay headers, the all-day band,
// the time ruler and the appointments. The day view paints it on the screen
// and the schedule report on paper, so both place and draw alike.
#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

#include "scheduling/core/SchedulerLayout.h"
#include "scheduling/core/SchedulerStorage.h"

class QFontMetrics;
class QPainter;

namespace torvane {

// How a label colour is drawn (the default label's own light blue).
QColor LabelColour(std::int32_t color);
// The colour of an appointment state's bar: 0 free, 1 tentative, 2 busy,
// 3 out of office.
QColor StateColour(int state);

struct TSchedulerSheet {
    // Left = the ruler's width; Top = where the first slot begins (under the
    // headers and the all-day band).
    TTimeGridGeometry Grid;
    double HeaderHeight = 40; // the day row and the bay row
    double DayRowHeight = 20; // the bay row has the rest of HeaderHeight
    double AllDayTop = 40;    // where the all-day band begins
    int AllDayRows = 0;       // 0 when all-day appointments are in the content area
    bool AllDayInContent = false;
    // The work time of the bay-less column (bays carry their own).
    TDateTime WorkStart = 8.0 / 24;
    TDateTime WorkFinish = 17.0 / 24;
    TWeekDays WorkDays = kMondayToFriday;
};

struct TPlacedEvent {
    TSchedulerEvent* Event = nullptr;
    int Day = 0;
    int Column = 0;
    TRectF Rect;
    bool InAllDayBand = false;
};

// Fills in the band and Top of a sheet whose columns, days, slots, Left,
// ColumnWidth, SlotHeight and HeaderHeight are set: the band holds as many
// rows (each a slot high, at least one) as the fullest (day, bay) cell needs.
void LayOutAllDayBand(TSchedulerStorage& storage, TSchedulerSheet& sheet);

// Every appointment's rectangles: the timed ones (and the all-day ones when
// they are in the content area) in the grid, side by side where they overlap,
// then the all-day band's.
std::vector<TPlacedEvent> PlaceEvents(TSchedulerStorage& storage, const TSchedulerSheet& sheet);

// The topmost appointment at a point, or null.
const TPlacedEvent* EventAt(const std::vector<TPlacedEvent>& placed, double x, double y);

// The (day, column) of a point in the all-day band.
std::optional<TGridHit> AllDayBandHit(const TSchedulerSheet& sheet, double x, double y);

struct TSheetMarks {
    TTimeSpan Selection;
    std::int32_t SelectionResourceId = kNoBayColumn;
    bool ShowSelection = false;
    std::int64_t SelectedEventId = 0;
    QColor SelectionColour;
};

// The caption of a bay's column; the column of appointments without a bay
// reads kNoBayCaption.
inline constexpr const char* kNoBayCaption = "No bay";
QString ColumnCaption(TSchedulerStorage& storage, std::int32_t resourceId);

// A bay's caption wraps at its words onto at most this many lines of the
// bay row; one that needs more, or holds a word wider than its column, is
// elided on one line.
inline constexpr int kMaxBayCaptionLines = 3;
// The lines a caption needs in a column that wide (the text's width inside
// the column's margins), wrapped at its words; kMaxBayCaptionLines + 1 when
// it does not fit so.
int BayCaptionLines(const QFontMetrics& metrics, const QString& caption, double width);
// The text width of a header cell that wide.
double HeaderTextWidth(double cellWidth);

// The day and bay header rows again from y = top, over what is there: a view
// scrolled down keeps them in sight.
void PaintPinnedHeaders(QPainter& painter, TSchedulerStorage& storage, const TSchedulerSheet& sheet, double top);

// Paints the whole sheet from (0, 0); the painter's font is the text font.
void PaintSheet(QPainter& painter, TSchedulerStorage& storage, const TSchedulerSheet& sheet,
                const std::vector<TPlacedEvent>& placed, const TSheetMarks& marks);

} // namespace torvane
