#include "scheduling/calendar/SchedulerDayView.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/EventEditorRegistry.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"

namespace torvane {

namespace {

constexpr int kRulerWidth = 50;
constexpr int kHeaderHeight = 40;
constexpr int kSlotHeight = 20;
constexpr int kMinColumnWidth = 60;
constexpr int kStateBarWidth = 5;
constexpr double kEdgeGrip = 4; // pixels at an appointment's top and bottom that resize it

QString Text(TSchedulerTextId id) { return QString::fromStdString(SchedulerText(id)); }

QColor LabelColour(std::int32_t color) {
    if (color == kDefaultLabelColor || color < 0)
        return QColor(0xdd, 0xe6, 0xf4);
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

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

QRectF ToQt(const TRectF& rect) { return QRectF(rect.X, rect.Y, rect.Width, rect.Height); }

} // namespace

TSchedulerDayView::TSchedulerDayView(TSchedulerStorage& storage, QWidget* parent) : QWidget(parent), storage_(storage) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    slots_ = DaySlots(30, false, 0, 0);
    TDateTime today = std::floor(Today());
    days_ = {today};
    selection_ = {today + 8.0 / 24, today + 8.5 / 24, kNoBayColumn};
}

void TSchedulerDayView::SetDays(const std::vector<TDateTime>& days) {
    days_.clear();
    for (TDateTime day : days)
        days_.push_back(std::floor(day));
    if (days_.empty())
        days_.push_back(0);
    update();
}

void TSchedulerDayView::GoToDate(TDateTime date) {
    SetDays({date});
    TDateTime offset = selection_.Start - std::floor(selection_.Start);
    TDateTime length = selection_.Finish - selection_.Start;
    SetSelection({std::floor(date) + offset, std::floor(date) + offset + length, selection_.ResourceId});
}

void TSchedulerDayView::ShowWeek(TDateTime date, const TSchedulerViewSettings& settings, bool workDaysOnly) {
    TWeekDay first = settings.FirstDayOfWeek == TFirstDayOfWeek::System
                         ? static_cast<TWeekDay>(QLocale().firstDayOfWeek() % 7)
                         : static_cast<TWeekDay>(static_cast<int>(settings.FirstDayOfWeek) - 1);
    SetDays(WeekDays(date, first, settings.WorkDays, workDaysOnly));
}

void TSchedulerDayView::SetMinutesPerSlot(int minutes) {
    slots_ = DaySlots(minutes, false, 0, 0);
    update();
}

void TSchedulerDayView::SetWorkTimeOnly(bool value, TDateTime workStart, TDateTime workFinish) {
    slots_ = DaySlots(slots_.MinutesPerSlot, value, workStart, workFinish);
    update();
}

void TSchedulerDayView::SetResourcesPerPage(int count) {
    int total = static_cast<int>(VisibleResourceIds().size());
    int clamped = std::clamp(count, 0, total);
    if (clamped == perPage_)
        return;
    perPage_ = clamped;
    update();
    emit ResourcesPerPageChanged(perPage_);
}

void TSchedulerDayView::SetFirstResource(int index) {
    firstResource_ = std::max(index, 0);
    update();
}

void TSchedulerDayView::SetSelection(const TSchedulerSelection& selection) {
    selection_ = selection;
    if (selection_.Finish < selection_.Start)
        std::swap(selection_.Start, selection_.Finish);
    update();
    emit SelectionChanged();
}

TSchedulerEvent* TSchedulerDayView::SelectedEvent() const { return storage_.FindEvent(selectedEventId_); }

void TSchedulerDayView::SelectEvent(TSchedulerEvent* event) {
    selectedEventId_ = event ? event->Id() : 0;
    update();
}

std::vector<std::int32_t> TSchedulerDayView::VisibleResourceIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& resource : storage_.Resources())
        if (resource.Visible)
            ids.push_back(resource.Id);
    return ids;
}

TTimeGridGeometry TSchedulerDayView::Geometry() const {
    TTimeGridGeometry grid;
    auto ids = VisibleResourceIds();
    grid.Columns = DayColumns(ids, ResourcesOnPage(static_cast<int>(ids.size()), perPage_, firstResource_));
    grid.Days = days_;
    grid.Slots = slots_;
    grid.Left = kRulerWidth;
    grid.Top = kHeaderHeight;
    grid.SlotHeight = kSlotHeight;
    int cells = static_cast<int>(grid.Columns.size() * grid.Days.size());
    grid.ColumnWidth = std::max<double>(kMinColumnWidth, static_cast<double>(width() - kRulerWidth) / cells);
    int rows = 0;
    AllDayLayout(grid, &rows);
    grid.Top = kHeaderHeight + std::max(rows, 1) * kSlotHeight;
    return grid;
}

std::vector<TSchedulerDayView::TPlacedEvent> TSchedulerDayView::AllDayLayout(const TTimeGridGeometry& grid,
                                                                             int* rows) const {
    std::vector<std::int32_t> known;
    for (const auto& resource : storage_.Resources())
        known.push_back(resource.Id);
    const int perDay = static_cast<int>(grid.Columns.size());
    std::vector<int> used(grid.Days.size() * grid.Columns.size(), 0);
    std::vector<TPlacedEvent> placed;
    for (int i = 0; i < storage_.EventCount(); ++i) {
        TSchedulerEvent* event = storage_.Event(i);
        const auto& data = event->Data();
        if (!data.AllDay)
            continue;
        TDateTime first = std::floor(data.Start);
        TDateTime end = ShownFinish(data.Start, data.Finish, true);
        for (int column : ColumnsOfAppointment(data.ResourceIds, grid.Columns, known))
            for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day) {
                if (grid.Days[day] < first || grid.Days[day] >= end)
                    continue;
                int& row = used[day * perDay + column];
                TRectF rect{grid.Left + grid.ColumnWidth * (day * perDay + column),
                            static_cast<double>(kHeaderHeight + row * kSlotHeight), grid.ColumnWidth,
                            static_cast<double>(kSlotHeight)};
                placed.push_back({event, day, column, rect});
                ++row;
            }
    }
    if (rows)
        *rows = used.empty() ? 0 : *std::max_element(used.begin(), used.end());
    return placed;
}

std::vector<TSchedulerDayView::TPlacedEvent> TSchedulerDayView::Layout() const {
    TTimeGridGeometry grid = Geometry();
    std::vector<std::int32_t> known;
    for (const auto& resource : storage_.Resources())
        known.push_back(resource.Id);
    // Gather each (day, column)'s appointments, then place them side by side.
    int cells = static_cast<int>(grid.Days.size() * grid.Columns.size());
    std::vector<std::vector<TSchedulerEvent*>> byCell(cells);
    std::vector<std::vector<TTimeSpan>> spans(cells);
    for (int i = 0; i < storage_.EventCount(); ++i) {
        TSchedulerEvent* event = storage_.Event(i);
        const auto& data = event->Data();
        if (data.AllDay)
            continue; // drawn in the header area
        TTimeSpan span{data.Start, ShownFinish(data.Start, data.Finish, false)};
        auto columns = ColumnsOfAppointment(data.ResourceIds, grid.Columns, known);
        for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day) {
            TDateTime dayStart = grid.Days[day];
            if (span.Finish < dayStart || span.Start >= dayStart + 1 ||
                (span.Finish == dayStart && span.Finish > span.Start))
                continue;
            for (int column : columns) {
                int cell = day * static_cast<int>(grid.Columns.size()) + column;
                byCell[cell].push_back(event);
                spans[cell].push_back(span);
            }
        }
    }
    std::vector<TPlacedEvent> placed;
    for (int cell = 0; cell < cells; ++cell) {
        auto places = OverlapColumns(spans[cell]);
        int day = cell / static_cast<int>(grid.Columns.size());
        int column = cell % static_cast<int>(grid.Columns.size());
        for (std::size_t i = 0; i < places.size(); ++i)
            if (auto rect = AppointmentRect(grid, day, column, spans[cell][i], places[i]))
                placed.push_back({byCell[cell][i], day, column, *rect});
    }
    return placed;
}

const TSchedulerDayView::TPlacedEvent* TSchedulerDayView::EventAt(double x, double y,
                                                                  const std::vector<TPlacedEvent>& placed) const {
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (ToQt(it->Rect).contains(x, y))
            return &*it;
    return nullptr;
}

void TSchedulerDayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    TTimeGridGeometry grid = Geometry();
    const int rows = grid.Slots.Count();
    // Rows: work time lighter than the rest of the day.
    for (int row = 0; row < rows; ++row) {
        double y = grid.Top + row * grid.SlotHeight;
        int minute = grid.Slots.FirstMinute + row * grid.Slots.MinutesPerSlot;
        QColor fill = (minute >= 8 * 60 && minute < 17 * 60) ? QColor(0xff, 0xf4, 0xbc) : QColor(0xff, 0xe6, 0x94);
        painter.fillRect(QRectF(grid.Left, y, grid.Width(), grid.SlotHeight), fill);
        painter.setPen(QColor(0xf5, 0xd6, 0x7a));
        painter.drawLine(QPointF(grid.Left, y), QPointF(grid.Left + grid.Width(), y));
        if (minute % 60 == 0) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, y, kRulerWidth - 4, grid.SlotHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QString("%1:00").arg(minute / 60));
        }
    }
    // The selection.
    for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day)
        for (int column = 0; column < static_cast<int>(grid.Columns.size()); ++column) {
            if (grid.Columns[column] != selection_.ResourceId)
                continue;
            if (auto rect = AppointmentRect(grid, day, column, {selection_.Start, selection_.Finish}, {}))
                painter.fillRect(ToQt(*rect), palette().highlight().color().lighter(160));
        }
    // Headers: the date over each day, the bay's name over each column.
    painter.setPen(Qt::black);
    for (int day = 0; day < static_cast<int>(grid.Days.size()); ++day) {
        double dayLeft = grid.Left + day * grid.ColumnWidth * grid.Columns.size();
        QRectF dayRect(dayLeft, 0, grid.ColumnWidth * grid.Columns.size(), kHeaderHeight / 2.0);
        painter.fillRect(dayRect, QColor(0xe4, 0xe8, 0xee));
        painter.drawRect(dayRect);
        painter.drawText(dayRect, Qt::AlignCenter, QLocale().toString(DateOf(grid.Days[day]), QLocale::LongFormat));
        for (int column = 0; column < static_cast<int>(grid.Columns.size()); ++column) {
            QRectF headerRect(dayLeft + column * grid.ColumnWidth, kHeaderHeight / 2.0, grid.ColumnWidth,
                              kHeaderHeight / 2.0);
            painter.fillRect(headerRect, QColor(0xf0, 0xf2, 0xf6));
            painter.drawRect(headerRect);
            const TSchedulerResource* resource = storage_.FindResource(grid.Columns[column]);
            QString name = resource ? QString::fromStdString(resource->Name) : QString();
            painter.drawText(headerRect.adjusted(2, 0, -2, 0), Qt::AlignCenter, name);
            painter.setPen(QColor(0x8a, 0x8a, 0x8a));
            painter.drawLine(headerRect.bottomLeft(), QPointF(headerRect.left(), grid.Top + grid.Height()));
            painter.setPen(Qt::black);
        }
    }
    // Appointments: label colour, state bar, caption and location.
    auto shown = Layout();
    auto allDay = AllDayLayout(grid, nullptr);
    shown.insert(shown.end(), allDay.begin(), allDay.end());
    for (const auto& placed : shown) {
        const auto& data = placed.Event->Data();
        QRectF box = ToQt(placed.Rect).adjusted(1, 1, -2, -1);
        painter.fillRect(box, LabelColour(data.LabelColor));
        painter.fillRect(QRectF(box.left(), box.top(), kStateBarWidth, box.height()), StateColour(data.State));
        painter.setPen(placed.Event->Id() == selectedEventId_ ? QPen(Qt::black, 2) : QPen(Qt::darkGray));
        painter.drawRect(box);
        QString text = QString::fromStdString(data.Caption);
        if (!data.Location.empty())
            text += " (" + QString::fromStdString(data.Location) + ")";
        painter.setPen(Qt::black);
        painter.drawText(box.adjusted(kStateBarWidth + 2, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         text);
    }
}

void TSchedulerDayView::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    auto placed = Layout();
    TTimeGridGeometry grid = Geometry();
    gesture_ = TGesture::None;
    if (const TPlacedEvent* hit = EventAt(at.x(), at.y(), placed)) {
        SelectEvent(hit->Event);
        if (readOnly_)
            return;
        gestureEventId_ = hit->Event->Id();
        gestureDay_ = hit->Day;
        bool accept = true;
        if (at.y() < hit->Rect.Y + kEdgeGrip || at.y() > hit->Rect.Y + hit->Rect.Height - kEdgeGrip) {
            if (OnBeforeSizing)
                OnBeforeSizing(*hit->Event, accept);
            if (accept)
                gesture_ = at.y() < hit->Rect.Y + kEdgeGrip ? TGesture::ResizeStart : TGesture::ResizeFinish;
            return;
        }
        if (auto grab = HitTest(grid, at.x(), at.y())) {
            if (OnBeforeDrag)
                OnBeforeDrag(*hit->Event, accept);
            if (accept) {
                grabbed_ = *grab;
                gesture_ = TGesture::Drag;
            }
        }
        return;
    }
    SelectEvent(nullptr);
    if (auto hit = HitTest(grid, at.x(), at.y())) {
        grabbed_ = *hit;
        gesture_ = TGesture::Select;
        TDateTime slot = static_cast<double>(grid.Slots.MinutesPerSlot) / (24 * 60);
        SetSelection({hit->Time, hit->Time + slot, hit->ResourceId});
    }
}

void TSchedulerDayView::mouseMoveEvent(QMouseEvent* event) {
    if (gesture_ != TGesture::Select)
        return;
    TTimeGridGeometry grid = Geometry();
    if (auto hit = HitTest(grid, event->position().x(), event->position().y())) {
        TDateTime slot = static_cast<double>(grid.Slots.MinutesPerSlot) / (24 * 60);
        TDateTime from = std::min(grabbed_.Time, hit->Time);
        TDateTime to = std::max(grabbed_.Time, hit->Time) + slot;
        SetSelection({from, to, grabbed_.ResourceId});
    }
}

void TSchedulerDayView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        FinishGesture(event->position().x(), event->position().y());
}

void TSchedulerDayView::FinishGesture(double x, double y) {
    TGesture gesture = std::exchange(gesture_, TGesture::None);
    TSchedulerEvent* event = storage_.FindEvent(gestureEventId_);
    if (!event || gesture == TGesture::None || gesture == TGesture::Select)
        return;
    TTimeGridGeometry grid = Geometry();
    const auto& data = event->Data();
    if (gesture == TGesture::Drag) {
        // Outside every bay and time the drop is refused and nothing moves.
        if (auto target = DragTarget(grid, data.Start, data.Finish, data.ResourceIds, grabbed_, x, y))
            StoreMove(*event, *target, OnAfterDrag);
    } else {
        auto edge = gesture == TGesture::ResizeStart ? TResizeEdge::Start : TResizeEdge::Finish;
        if (auto span = ResizeTarget(grid, {data.Start, data.Finish}, edge, gestureDay_, y))
            StoreMove(*event, {span->Start, span->Finish, data.ResourceIds}, OnAfterSizing);
    }
    update();
}

bool TSchedulerDayView::StoreMove(TSchedulerEvent& event, const TDropTarget& target, const TEventMoveHook& after) {
    const auto& data = event.Data();
    if (data.Start == target.Start && data.Finish == target.Finish && data.ResourceIds == target.ResourceIds)
        return false;
    bool accept = true;
    if (after)
        after(event, target, accept);
    if (!accept)
        return false; // stored only once accepted: a refusal leaves the model as it was
    event.BeginEditing();
    event.SetStart(target.Start);
    event.SetFinish(target.Finish);
    event.SetResourceIds(target.ResourceIds);
    event.EndEditing();
    return true;
}

void TSchedulerDayView::mouseDoubleClickEvent(QMouseEvent* event) {
    auto placed = Layout();
    if (const TPlacedEvent* hit = EventAt(event->position().x(), event->position().y(), placed))
        EditEvent(*hit->Event);
    else if (HitTest(Geometry(), event->position().x(), event->position().y()))
        NewEventAtSelection(false);
}

void TSchedulerDayView::EditEvent(TSchedulerEvent& event) {
    if (readOnly_)
        return;
    bool accept = true;
    if (OnBeforeEditing)
        OnBeforeEditing(event, accept);
    if (accept)
        OpenEventEditor(event, this);
}

void TSchedulerDayView::NewEventAtSelection(bool allDay) {
    if (readOnly_)
        return;
    TSchedulerEventData data;
    data.Start = allDay ? std::floor(selection_.Start) : selection_.Start;
    data.Finish = allDay ? std::floor(selection_.Start) : selection_.Finish;
    data.AllDay = allDay;
    data.LabelColor = kDefaultLabelColor;
    if (selection_.ResourceId != kNoBayColumn)
        data.ResourceIds = {selection_.ResourceId};
    TSchedulerEvent* event = storage_.AddEvent(data);
    if (!event)
        return;
    // A new appointment the user does not confirm is not kept.
    if (!OpenEventEditor(*event, this))
        storage_.DeleteEvent(event);
    update();
}

QMenu* TSchedulerDayView::BuildContentMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    auto add = [&](TSchedulerTextId id, auto slot, bool editing) {
        QAction* action = menu->addAction(Text(id));
        action->setEnabled(!(editing && readOnly_));
        connect(action, &QAction::triggered, this, slot);
    };
    add(
        TSchedulerTextId::NewEvent, [this] { NewEventAtSelection(false); }, true);
    add(
        TSchedulerTextId::NewAllDayEvent, [this] { NewEventAtSelection(true); }, true);
    // Recurrence is never offered: the entry is listed, never enabled.
    QAction* recurring = menu->addAction(Text(TSchedulerTextId::NewRecurringEvent));
    recurring->setEnabled(false);
    menu->addSeparator();
    add(
        TSchedulerTextId::Today, [this] { GoToDate(Today()); }, false);
    add(
        TSchedulerTextId::GoToDate, [this] { emit GoToDateRequested(); }, false);
    add(
        TSchedulerTextId::GoToThisDay, [this] { GoToDate(selection_.Start); }, false);
    return menu;
}

void TSchedulerDayView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildContentMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TSchedulerDayView::keyPressEvent(QKeyEvent* event) {
    TTimeGridGeometry grid = Geometry();
    TDateTime slot = static_cast<double>(grid.Slots.MinutesPerSlot) / (24 * 60);
    TSchedulerSelection next = selection_;
    auto column = std::find(grid.Columns.begin(), grid.Columns.end(), selection_.ResourceId);
    switch (event->key()) {
    case Qt::Key_Up:
        next.Start -= slot;
        next.Finish = next.Start + slot;
        break;
    case Qt::Key_Down:
        next.Start += slot;
        next.Finish = next.Start + slot;
        break;
    case Qt::Key_Left:
        if (column != grid.Columns.begin() && column != grid.Columns.end())
            next.ResourceId = *(column - 1);
        break;
    case Qt::Key_Right:
        if (column != grid.Columns.end() && column + 1 != grid.Columns.end())
            next.ResourceId = *(column + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (TSchedulerEvent* selected = SelectedEvent())
            EditEvent(*selected);
        else
            NewEventAtSelection(false);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    SetSelection(next);
}

} // namespace torvane
