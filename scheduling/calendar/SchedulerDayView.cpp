/*
 * Shows a storage's appointments in a grid of time slots, with a column for each bay on each shown
 * day, and turns mouse, key and menu input into selections, moves, resizes and edits. Painting,
 * hit testing and dropping each build a fresh sheet from the same state (days, slots, page of
 * bays, widget width), so what is hit matches what is drawn. A left press chooses a gesture, and
 * the release works out the new times and bays, asks a hook and only then writes to the
 * appointment. Appointments are remembered between events by id and looked up again, since one may
 * be gone by then.
 */
#include "scheduling/calendar/SchedulerDayView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/EventEditorRegistry.h"
#include "scheduling/calendar/SchedulerCaptionEditor.h"
#include "scheduling/calendar/SchedulerGoToDateDialog.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "utils/ExceptionChain.h"

namespace torvane {

namespace {

constexpr int kRulerWidth = 50;
constexpr int kSlotHeight = 20;
constexpr int kMinColumnWidth = 60;
constexpr int kHeaderRowPadding = 6; // above and below a header row's text
constexpr double kEdgeGrip = 4;      // pixels at an appointment's top and bottom that resize it

QString Text(TSchedulerTextId id) { return QString::fromStdString(SchedulerText(id)); }

QToolButton* MakeButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    // Without focus of their own the buttons leave the keyboard to the view, so arrow keys go on
    // moving the selection after a click.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TSchedulerDayView::TSchedulerDayView(TSchedulerStorage& storage, QWidget* parent) : QWidget(parent), storage_(storage) {
    // update() only schedules a repaint, and paintEvent reads the storage afresh, so a burst of
    // changes can end in a single repaint.
    storageChanges_ = storage_.ListenToChanges([this] { update(); });
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    slots_ = DaySlots(30, false, 0, 0);
    TDateTime today = std::floor(Today());
    days_ = {today};
    // Times are counted in days, so 8.0 / 24 is 08:00 and 8.5 / 24 is 08:30: one slot of the 30
    // minutes set above.
    selection_ = {today + 8.0 / 24, today + 8.5 / 24, kNoBayColumn};

    firstBayButton_ = MakeButton(this, "FirstResource");
    firstBayButton_->setText(QStringLiteral("\u00AB"));
    connect(firstBayButton_, &QToolButton::clicked, this, [this] { SetFirstResource(0); });
    previousBayButton_ = MakeButton(this, "PreviousResource");
    previousBayButton_->setText(QStringLiteral("\u2039"));
    // Stepping below zero or past the end needs no check here, because SetFirstResource clamps the
    // index.
    connect(previousBayButton_, &QToolButton::clicked, this, [this] { SetFirstResource(firstResource_ - 1); });
    nextBayButton_ = MakeButton(this, "NextResource");
    nextBayButton_->setText(QStringLiteral("\u203A"));
    connect(nextBayButton_, &QToolButton::clicked, this, [this] { SetFirstResource(firstResource_ + 1); });
    lastBayButton_ = MakeButton(this, "LastResource");
    lastBayButton_->setText(QStringLiteral("\u00BB"));
    connect(lastBayButton_, &QToolButton::clicked, this, [this] { SetFirstResource(LastFirstResource()); });
    moreButton_ = MakeButton(this, "ShowMoreResources");
    moreButton_->setText(QStringLiteral("+"));
    connect(moreButton_, &QToolButton::clicked, this, &TSchedulerDayView::ShowMoreResources);
    fewerButton_ = MakeButton(this, "ShowFewerResources");
    fewerButton_->setText(QStringLiteral("\u2212"));
    connect(fewerButton_, &QToolButton::clicked, this, &TSchedulerDayView::ShowFewerResources);
    previousButton_ = MakeButton(this, "PreviousAppointment");
    previousButton_->setArrowType(Qt::LeftArrow);
    // The signal belongs to the button: it is sent only if an appointment was found, and code that
    // calls GoToPreviousAppointment itself sends none.
    connect(previousButton_, &QToolButton::clicked, this, [this] {
        if (GoToPreviousAppointment())
            emit AppointmentNavigated();
    });
    nextButton_ = MakeButton(this, "NextAppointment");
    nextButton_->setArrowType(Qt::RightArrow);
    connect(nextButton_, &QToolButton::clicked, this, [this] {
        if (GoToNextAppointment())
            emit AppointmentNavigated();
    });
    captionEditor_ = new TSchedulerCaptionEditor(this);
    // The editor hands back an id, not a pointer, because the appointment may have been removed
    // while the caption was being typed. Read-only is checked again for the same reason: it may
    // have been switched on since the editor opened.
    connect(captionEditor_, &TSchedulerCaptionEditor::Committed, this, [this](std::int64_t id, const QString& text) {
        RunGuarded([&] {
            if (TSchedulerEvent* edited = storage_.FindEvent(id); edited && !readOnly_)
                edited->SetCaption(text.toStdString());
        });
        update();
    });
    // Comes last because it touches every button made above and, through PlaceButtons, builds a
    // sheet from days_ and slots_.
    UpdateButtons();
}

// Replaces the shown days and leaves the selection alone. Times of day are dropped, but the order
// is kept as given: appointment navigation reads the front as the earliest day and the back as the
// latest, so callers pass ascending days. The argument must not be days_ itself, which is emptied
// before it is read.
void TSchedulerDayView::SetDays(const std::vector<TDateTime>& days) {
    days_.clear();
    for (TDateTime day : days)
        days_.push_back(std::floor(day));
    // An empty list becomes day 0, so days_ always has a front and a back for navigation and a day
    // for the sheet.
    if (days_.empty())
        days_.push_back(0);
    update();
}

// Shows one day alone and takes the selection along with its time of day and length. A selection
// from 10.375 to 10.5 (09:00 to 12:00) sent to date 20.7 becomes 20.375 to 20.5.
void TSchedulerDayView::GoToDate(TDateTime date) {
    SetDays({date});
    TDateTime offset = selection_.Start - std::floor(selection_.Start);
    TDateTime length = selection_.Finish - selection_.Start;
    SetSelection({std::floor(date) + offset, std::floor(date) + offset + length, selection_.ResourceId});
}

void TSchedulerDayView::ShowWeek(TDateTime date, const TSchedulerViewSettings& settings, bool workDaysOnly) {
    // Qt numbers Monday 1 to Sunday 7, so % 7 turns Sunday into 0 and leaves the other days as
    // they are. An explicit setting is numbered one higher than TWeekDay, hence the - 1.
    TWeekDay first = settings.FirstDayOfWeek == TFirstDayOfWeek::System
                         ? static_cast<TWeekDay>(QLocale().firstDayOfWeek() % 7)
                         : static_cast<TWeekDay>(static_cast<int>(settings.FirstDayOfWeek) - 1);
    workDays_ = settings.WorkDays;
    SetDays(WeekDays(date, first, settings.WorkDays, workDaysOnly));
}

void TSchedulerDayView::SetMinutesPerSlot(int minutes) {
    slots_ = DaySlots(minutes, false, 0, 0);
    update();
}

void TSchedulerDayView::SetWorkTimeOnly(bool value, TDateTime workStart, TDateTime workFinish) {
    // Keeps the slot length in force. The work times are also stored when value is false, since
    // each sheet carries them whichever slots are shown.
    slots_ = DaySlots(slots_.MinutesPerSlot, value, workStart, workFinish);
    workStart_ = workStart;
    workFinish_ = workFinish;
    update();
}

void TSchedulerDayView::SetAllDayEventsInContent(bool value) {
    allDayInContent_ = value;
    update();
}

void TSchedulerDayView::SetNavigationButtonsVisible(bool value) {
    navigationButtons_ = value;
    UpdateButtons();
}

// Looks through all appointments for the latest start day before the first shown day. With days 10
// to 16 shown and starts on 3, 8 and 12, it goes to 8. Only the start day counts, so one that
// began earlier and runs into the shown days is still a target. If there is none, the view stays
// put and the result is false.
bool TSchedulerDayView::GoToPreviousAppointment() {
    std::optional<TDateTime> nearest;
    for (int i = 0; i < storage_.EventCount(); ++i) {
        const TDateTime start = std::floor(storage_.Event(i)->Data().Start);
        if (start < days_.front() && (!nearest || start > *nearest))
            nearest = start;
    }
    if (nearest)
        ShowDayOf(*nearest);
    return nearest.has_value();
}

// The mirror of GoToPreviousAppointment: the earliest start day after the last shown day. The
// strict comparison leaves out appointments starting on the last shown day itself.
bool TSchedulerDayView::GoToNextAppointment() {
    std::optional<TDateTime> nearest;
    for (int i = 0; i < storage_.EventCount(); ++i) {
        const TDateTime start = std::floor(storage_.Event(i)->Data().Start);
        if (start > days_.back() && (!nearest || start < *nearest))
            nearest = start;
    }
    if (nearest)
        ShowDayOf(*nearest);
    return nearest.has_value();
}

// A single day goes through GoToDate, which moves the selection too; several days are shifted
// together and the selection stays where it was. With 10 to 16 shown, date 17 gives floor(7 / 7) =
// 1 week and shows 17 to 23. Date 8 gives floor(-2 / 7) = -1 and shows 3 to 9, where cutting off
// the fraction would give 0 and not move.
void TSchedulerDayView::ShowDayOf(TDateTime date) {
    if (days_.size() <= 1) {
        GoToDate(date);
        return;
    }
    // A week stays a week: moved by whole weeks until it holds the date.
    const double weeks = std::floor((std::floor(date) - days_.front()) / 7);
    std::vector<TDateTime> moved;
    for (TDateTime day : days_)
        moved.push_back(day + weeks * 7);
    SetDays(moved);
}

void TSchedulerDayView::AskGoToDate() {
    TSchedulerGoToDateDialog dialog(selection_.Start, this);
    if (dialog.exec() == QDialog::Accepted)
        ShowDayOf(dialog.Date());
}

// A count of 0 puts all visible bays on one page; anything else is held between 0 and the number
// of visible bays. A count that changes nothing returns early, so a listener that sets the same
// value back starts no loop of signals.
void TSchedulerDayView::SetResourcesPerPage(int count) {
    int total = static_cast<int>(VisibleResourceIds().size());
    int clamped = std::clamp(count, 0, total);
    if (clamped == perPage_)
        return;
    perPage_ = clamped;
    // A larger page can leave the first bay too far along. With 10 bays and the first at 6, going
    // from 4 to 6 per page pulls it back to 4. perPage_ has to be set before this, as
    // LastFirstResource reads it.
    firstResource_ = std::min(firstResource_, LastFirstResource());
    UpdateButtons();
    update();
    emit ResourcesPerPageChanged(perPage_);
}

void TSchedulerDayView::ShowMoreResources() {
    if (perPage_ > 0)
        SetResourcesPerPage(perPage_ + 1);
}

void TSchedulerDayView::ShowFewerResources() {
    // When all bays are shown, the count starts from their number: with 5 bays the first click
    // gives 4 per page. It stops at 1, because 0 would mean all bays again.
    const int shown = perPage_ > 0 ? perPage_ : static_cast<int>(VisibleResourceIds().size());
    if (shown > 1)
        SetResourcesPerPage(shown - 1);
}

void TSchedulerDayView::UpdateButtons() {
    const int total = static_cast<int>(VisibleResourceIds().size());
    moreButton_->setToolTip(Text(TSchedulerTextId::ShowMoreResources));
    fewerButton_->setToolTip(Text(TSchedulerTextId::ShowFewerResources));
    moreButton_->setEnabled(perPage_ > 0 && perPage_ < total);
    fewerButton_->setEnabled((perPage_ > 0 ? perPage_ : total) > 1);
    // With no page size, or one that covers every visible bay, there is nothing to page through
    // and the four paging buttons are hidden.
    const bool paged = perPage_ > 0 && perPage_ < total;
    const std::pair<QToolButton*, TSchedulerTextId> paging[] = {
        {firstBayButton_, TSchedulerTextId::FirstResource},
        {previousBayButton_, TSchedulerTextId::PreviousResource},
        {nextBayButton_, TSchedulerTextId::NextResource},
        {lastBayButton_, TSchedulerTextId::LastResource}};
    for (const auto& [button, text] : paging) {
        button->setToolTip(Text(text));
        button->setVisible(paged);
    }
    firstBayButton_->setEnabled(firstResource_ > 0);
    previousBayButton_->setEnabled(firstResource_ > 0);
    nextBayButton_->setEnabled(firstResource_ < LastFirstResource());
    lastBayButton_->setEnabled(firstResource_ < LastFirstResource());
    previousButton_->setVisible(navigationButtons_);
    nextButton_->setVisible(navigationButtons_);
    PlaceButtons();
}

void TSchedulerDayView::PlaceButtons() {
    // The bay buttons share the corner over the ruler; the appointment
    // buttons stand at the left and right edges of the time grid.
    // Both stay in the part of the view that is seen.
    const int pinned = PinnedTop();
    const TSchedulerSheet sheet = Sheet();
    const int dayRow = static_cast<int>(sheet.DayRowHeight);
    const int headers = static_cast<int>(std::ceil(sheet.HeaderHeight));
    // The four paging buttons get 50 / 4 = 12 pixels each, so they take 48 of the ruler's 50. The
    // more and fewer buttons halve the ruler's width in the header space below them.
    const int quarter = kRulerWidth / 4;
    int left = 0;
    for (QToolButton* button : {firstBayButton_, previousBayButton_, nextBayButton_, lastBayButton_}) {
        button->setGeometry(left, pinned, quarter, dayRow);
        left += quarter;
    }
    moreButton_->setGeometry(0, pinned + dayRow, kRulerWidth / 2, headers - dayRow);
    fewerButton_->setGeometry(kRulerWidth / 2, pinned + dayRow, kRulerWidth / 2, headers - dayRow);
    const int buttonHeight = 40, buttonWidth = 16;
    // Nothing is visible while the widget is hidden, so the middle of its full height stands in
    // until it is shown.
    const QRect seen = visibleRegion().boundingRect();
    const int middle = seen.isEmpty() ? height() / 2 : seen.center().y();
    // Keeps the appointment buttons below the headers when little of the view is seen. With
    // headers pinned at 300 and 50 high and the middle at 330, 330 - 20 = 310 would overlap them,
    // so 350 is used.
    const int top = std::max(pinned + headers, middle - buttonHeight / 2);
    previousButton_->setGeometry(0, top, buttonWidth, buttonHeight);
    nextButton_->setGeometry(width() - buttonWidth, top, buttonWidth, buttonHeight);
}

void TSchedulerDayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceButtons();
}

// The highest first bay that still fills a page: 10 bays at 4 per page give 6, so the last page
// shows bays 6 to 9. It is 0 when there are fewer bays than a page holds or no paging.
int TSchedulerDayView::LastFirstResource() const {
    const int total = static_cast<int>(VisibleResourceIds().size());
    return perPage_ > 0 ? std::max(total - perPage_, 0) : 0;
}

void TSchedulerDayView::SetFirstResource(int index) {
    firstResource_ = std::clamp(index, 0, LastFirstResource());
    UpdateButtons();
    update();
}

// Pages just far enough to bring the bay into view: to the first column if it lies before the
// page, to the last if after. With 3 per page from bay 0, index 5 gives 5 - 3 + 1 = 3, showing 3
// to 5. Without paging, or for a hidden or unknown bay, nothing moves.
void TSchedulerDayView::ShowResource(std::int32_t resourceId) {
    const auto ids = VisibleResourceIds();
    const auto at = std::find(ids.begin(), ids.end(), resourceId);
    if (perPage_ <= 0 || at == ids.end())
        return;
    const int index = static_cast<int>(at - ids.begin());
    if (index < firstResource_)
        SetFirstResource(index);
    else if (index >= firstResource_ + perPage_)
        SetFirstResource(index - perPage_ + 1);
}

// Start and finish may come in either order and are swapped here if needed. The page follows the
// selected bay, and the signal is sent on every call, even when the selection is the same as
// before.
void TSchedulerDayView::SetSelection(const TSchedulerSelection& selection) {
    selection_ = selection;
    if (selection_.Finish < selection_.Start)
        std::swap(selection_.Start, selection_.Finish);
    ShowResource(selection_.ResourceId);
    update();
    emit SelectionChanged();
}

TSchedulerEvent* TSchedulerDayView::SelectedEvent() const { return storage_.FindEvent(selectedEventId_); }

void TSchedulerDayView::SelectEvent(TSchedulerEvent* event) {
    selectedEventId_ = event ? event->Id() : 0;
    // Shown on its first bay that is not in view already.
    if (event && !event->Data().ResourceIds.empty()) {
        const auto columns = Sheet().Grid.Columns;
        const auto& bays = event->Data().ResourceIds;
        // An appointment in several bays leaves the page alone as long as one of them is on it.
        if (std::none_of(bays.begin(), bays.end(), [&columns](std::int32_t bay) {
                return std::find(columns.begin(), columns.end(), bay) != columns.end();
            }))
            ShowResource(bays.front());
    }
    update();
}

// Paging indexes such as firstResource_ count positions in this list, not ids, so hiding a bay
// shifts the indexes of those after it.
std::vector<std::int32_t> TSchedulerDayView::VisibleResourceIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& resource : storage_.Resources())
        if (resource.Visible)
            ids.push_back(resource.Id);
    return ids;
}

TSchedulerSheet TSchedulerDayView::Sheet() const {
    TSchedulerSheet sheet;
    TTimeGridGeometry& grid = sheet.Grid;
    auto ids = VisibleResourceIds();
    grid.Columns = DayColumns(ids, ResourcesOnPage(static_cast<int>(ids.size()), perPage_, firstResource_));
    grid.Days = days_;
    grid.Slots = slots_;
    grid.Left = kRulerWidth;
    grid.SlotHeight = kSlotHeight;
    int cells = static_cast<int>(grid.Columns.size() * grid.Days.size());
    // Each day repeats all the page's bays, so the width is split by days times bays. At width
    // 650, 3 days of one bay get 600 / 3 = 200 each. 7 days of two bays would get about 43, so
    // they are held at 60 and the grid runs wider than the widget.
    grid.ColumnWidth = std::max<double>(kMinColumnWidth, static_cast<double>(width() - kRulerWidth) / cells);
    // The day row holds one line of the font, the bay row the lines the
    // longest bay caption needs at this column width.
    const QFontMetrics metrics = fontMetrics();
    const double textRow = metrics.height() + kHeaderRowPadding;
    int lines = 1;
    for (std::int32_t column : grid.Columns) {
        const int needed = CaptionLines(ColumnCaption(storage_, column), HeaderTextWidth(grid.ColumnWidth));
        // A caption that needs more than the allowed lines does not count at all, so one very long
        // name cannot stretch the header for every bay.
        if (needed <= kMaxBayCaptionLines)
            lines = std::max(lines, needed);
    }
    sheet.DayRowHeight = textRow;
    // Two rows of text plus the extra caption lines. With a font height of 14, a line spacing of
    // 14 and two caption lines, a row is 14 + 6 = 20 and the header 40 + 14 = 54: 20 for the days
    // and 34 for the bays.
    sheet.HeaderHeight = 2 * textRow + (lines - 1) * metrics.lineSpacing();
    sheet.AllDayInContent = allDayInContent_;
    sheet.WorkStart = workStart_;
    sheet.WorkFinish = workFinish_;
    sheet.WorkDays = workDays_;
    LayOutAllDayBand(storage_, sheet);
    return sheet;
}

int TSchedulerDayView::CaptionLines(const QString& caption, double width) const {
    // Bays come and go and columns change width: the memory stays small.
    constexpr std::size_t kMostRemembered = 256;
    const std::pair<QString, int> key(caption, static_cast<int>(width));
    if (const auto found = captionLines_.find(key); found != captionLines_.end())
        return found->second;
    if (captionLines_.size() >= kMostRemembered)
        captionLines_.clear();
    const int lines = BayCaptionLines(fontMetrics(), caption, width);
    captionLines_.emplace(key, lines);
    return lines;
}

void TSchedulerDayView::changeEvent(QEvent* event) {
    // Another font or style measures captions anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        captionLines_.clear();
    QWidget::changeEvent(event);
}

int TSchedulerDayView::PrintPageCount() const {
    const int bays = static_cast<int>(VisibleResourceIds().size());
    // Rounds up: 5 bays at 2 per page need (5 + 1) / 2 = 3 pages for each day, so a week prints on
    // 21. A day without bays still gets one page.
    const int bayPages = perPage_ > 0 ? (bays + perPage_ - 1) / perPage_ : 1;
    return static_cast<int>(days_.size()) * std::max(bayPages, 1);
}

// Lays out one printed page in the caller's units: a single day with one page of bays. All bay
// pages of a day come before the next day: with 3 bay pages of 2 bays, page 4 is day index 4 / 3 =
// 1 and starts at bay (4 % 3) * 2 = 2. Pages count from 0, and one at or beyond PrintPageCount
// makes at() throw.
TSchedulerSheet TSchedulerDayView::PrintSheet(int page, double width, double height, double textHeight) const {
    const int bays = static_cast<int>(VisibleResourceIds().size());
    const int bayPages = std::max(perPage_ > 0 ? (bays + perPage_ - 1) / perPage_ : 1, 1);
    TSchedulerSheet sheet;
    TTimeGridGeometry& grid = sheet.Grid;
    grid.Columns = DayColumns(VisibleResourceIds(), ResourcesOnPage(bays, perPage_, (page % bayPages) * perPage_));
    grid.Days = {days_.at(static_cast<std::size_t>(page / bayPages))};
    grid.Slots = slots_;
    grid.Left = textHeight * 3;
    grid.ColumnWidth = (width - grid.Left) / static_cast<double>(grid.Columns.size());
    sheet.HeaderHeight = textHeight * 3;
    sheet.DayRowHeight = sheet.HeaderHeight / 2;
    sheet.AllDayInContent = allDayInContent_;
    sheet.WorkStart = workStart_;
    sheet.WorkFinish = workFinish_;
    sheet.WorkDays = workDays_;
    LayOutAllDayBand(storage_, sheet);
    // The rows (the band's and the slots) share what the headers leave.
    grid.SlotHeight = (height - sheet.HeaderHeight) / std::max(1, sheet.AllDayRows + grid.Slots.Count());
    // The band is laid out twice because each value needs the other: the first pass gives the
    // number of all-day rows that the slot height is divided by, the second places the band with
    // that height. A height of 1030 with a header of 30, 2 band rows and 48 slots gives 1000 / 50
    // = 20.
    LayOutAllDayBand(storage_, sheet);
    return sheet;
}

void TSchedulerDayView::paintEvent(QPaintEvent*) {
    UpdateButtons(); // the bays may have changed in the storage
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const TSchedulerSheet sheet = Sheet();
    TSheetMarks marks;
    marks.ShowSelection = true;
    marks.Selection = {selection_.Start, selection_.Finish};
    marks.SelectionResourceId = selection_.ResourceId;
    marks.SelectionColour = palette().highlight().color().lighter(160);
    marks.SelectedEventId = selectedEventId_;
    PaintSheet(painter, storage_, sheet, PlaceEvents(storage_, sheet), marks);
    // Painted last so that the headers cover the grid scrolled beneath them. At 0 the sheet's own
    // headers are in sight and no second copy is needed.
    if (const int top = PinnedTop(); top > 0)
        PaintPinnedHeaders(painter, storage_, sheet, top);
}

// The y of the first row not clipped away by a scroll area: 300 when scrolled down by 300, and 0
// when the top is in sight or the view is hidden.
int TSchedulerDayView::PinnedTop() const {
    const QRect seen = visibleRegion().boundingRect();
    return seen.isEmpty() ? 0 : std::max(0, seen.top());
}

bool TSchedulerDayView::InPinnedHeaders(double y) const {
    const int top = PinnedTop();
    return top > 0 && y < top + Sheet().HeaderHeight;
}

void TSchedulerDayView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Scrolled inside its scroll area: the headers and buttons move along.
    PlaceButtons();
    update();
}

void TSchedulerDayView::mousePressEvent(QMouseEvent* event) {
    // Focus is taken before the button is checked, so a right click also brings the keyboard here.
    // A press on pinned headers stops after that, because it would otherwise hit the slots hidden
    // under them.
    setFocus();
    if (event->button() != Qt::LeftButton || InPinnedHeaders(event->position().y()))
        return;
    pressFailure_ = nullptr;
    pressedAt_ = event->position();
    try {
        PressAt(pressedAt_);
    } catch (...) {
        // PressAt may have begun a selection before it failed; without this, mouse moves would go
        // on extending it. The exception is kept for the release, which knows whether the user
        // really dragged.
        gesture_ = TGesture::None;
        pressFailure_ = std::current_exception();
    }
}

// Appointments are tried first, then slots, then the all-day band. A press only selects and sets
// up the gesture; appointments are changed on release. In a read-only view an appointment can
// still be selected, but no gesture starts.
void TSchedulerDayView::PressAt(const QPointF& at) {
    const TSchedulerSheet sheet = Sheet();
    const TTimeGridGeometry& grid = sheet.Grid;
    const auto placed = PlaceEvents(storage_, sheet);
    gesture_ = TGesture::None;
    if (const TPlacedEvent* hit = EventAt(placed, at.x(), at.y())) {
        SelectEvent(hit->Event);
        if (readOnly_)
            return;
        gestureEventId_ = hit->Event->Id();
        gestureDay_ = hit->Day;
        bool accept = true;
        const bool allDay = hit->Event->Data().AllDay;
        // On a very low appointment the two grips overlap and the top one wins, as it is tested
        // first: at Y 100 and height 6, a press at 103 is within both and resizes the start. If
        // the hook refuses sizing, the press does not fall back to a drag.
        if (!allDay && (at.y() < hit->Rect.Y + kEdgeGrip || at.y() > hit->Rect.Y + hit->Rect.Height - kEdgeGrip)) {
            if (OnBeforeSizing)
                OnBeforeSizing(*hit->Event, accept);
            if (accept)
                gesture_ = at.y() < hit->Rect.Y + kEdgeGrip ? TGesture::ResizeStart : TGesture::ResizeFinish;
            return;
        }
        // An all-day appointment moves by whole days: held at its day's first slot.
        std::optional<TGridHit> grab =
            allDay ? std::optional<TGridHit>(TGridHit{hit->Day, hit->Column, grid.Columns[hit->Column],
                                                      grid.Days[hit->Day] + grid.Slots.StartOf(0)})
                   : HitTest(grid, at.x(), at.y());
        if (grab) {
            if (OnBeforeDrag)
                OnBeforeDrag(*hit->Event, accept);
            if (accept) {
                grabbed_ = *grab;
                gesture_ = allDay ? TGesture::DragAllDay : TGesture::Drag;
            }
        }
        return;
    }
    SelectEvent(nullptr);
    if (auto hit = HitTest(grid, at.x(), at.y())) {
        // The pressed slot is the fixed end of the selection that mouseMoveEvent extends. A press
        // in the all-day band sets no gesture, so it selects one whole day and cannot be drawn
        // out.
        grabbed_ = *hit;
        gesture_ = TGesture::Select;
        TDateTime slot = static_cast<double>(grid.Slots.MinutesPerSlot) / (24 * 60);
        SetSelection({hit->Time, hit->Time + slot, hit->ResourceId});
    } else if (auto day = AllDayBandHit(sheet, at.x(), at.y())) {
        SetSelection({grid.Days[day->Day], grid.Days[day->Day] + 1, day->ResourceId});
    }
}

void TSchedulerDayView::mouseMoveEvent(QMouseEvent* event) {
    if (gesture_ != TGesture::Select)
        return;
    TTimeGridGeometry grid = Geometry();
    if (auto hit = HitTest(grid, event->position().x(), event->position().y())) {
        TDateTime slot = static_cast<double>(grid.Slots.MinutesPerSlot) / (24 * 60);
        // The selection covers both the pressed slot and the one under the mouse, in either
        // direction: pressed at 10:00 and moved up to 09:00 with 30-minute slots, it runs from
        // 09:00 to 10:30. The bay stays the pressed one even when the mouse is over another.
        TDateTime from = std::min(grabbed_.Time, hit->Time);
        TDateTime to = std::max(grabbed_.Time, hit->Time) + slot;
        SetSelection({from, to, grabbed_.ResourceId});
    }
}

void TSchedulerDayView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    RunGuarded([&] {
        // A drag the failed press stopped: the user learns why nothing moved.
        if (const std::exception_ptr failure = std::exchange(pressFailure_, nullptr)) {
            // Below the drag distance it was just a click, and the failure is dropped without a
            // word. The exchange has already emptied pressFailure_, so it is reported once at
            // most.
            if ((at - pressedAt_).manhattanLength() >= QApplication::startDragDistance())
                std::rethrow_exception(failure);
            return;
        }
        FinishGesture(at.x(), at.y());
    });
}

void TSchedulerDayView::FinishGesture(double x, double y) {
    // The gesture is cleared before any work, so an early return or an exception below cannot
    // leave it active for the next mouse event.
    TGesture gesture = std::exchange(gesture_, TGesture::None);
    TSchedulerEvent* event = storage_.FindEvent(gestureEventId_);
    if (!event || gesture == TGesture::None || gesture == TGesture::Select)
        return;
    const TSchedulerSheet sheet = Sheet();
    const TTimeGridGeometry& grid = sheet.Grid;
    const auto& data = event->Data();
    if (gesture == TGesture::DragAllDay) {
        // Dropped on a day in the band or the grid, it keeps its times of day.
        if (!AllDayBandHit(sheet, x, y) && !HitTest(grid, x, y))
            return;
        // PressAt recorded the grab at the day's first slot, so the drop is put in the middle of
        // that same slot. Only the day and bay can then differ, not the time of day.
        y = grid.Top + grid.SlotHeight / 2;
        gesture = TGesture::Drag;
    }
    if (gesture == TGesture::Drag) {
        // Outside every bay and time the drop is refused and nothing moves.
        if (auto target = DragTarget(grid, data.Start, data.Finish, data.ResourceIds, grabbed_, x, y))
            StoreMove(*event, *target, OnAfterDrag);
    } else {
        // Resizing gets the day where the edge was grabbed and the mouse's y but not its x, so
        // moving sideways makes no difference.
        auto edge = gesture == TGesture::ResizeStart ? TResizeEdge::Start : TResizeEdge::Finish;
        if (auto span = ResizeTarget(grid, {data.Start, data.Finish}, edge, gestureDay_, y))
            StoreMove(*event, {span->Start, span->Finish, data.ResourceIds}, OnAfterSizing);
    }
    update();
}

// Returns whether anything was stored. An unchanged target ends before the hook, so a plain click
// on an appointment neither asks the hook nor writes. The hook sees the appointment with its old
// values beside the target.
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
    if (InPinnedHeaders(event->position().y()))
        return;
    const QPointF at = event->position();
    // Qt sends a double click in place of the second press and then another release, which must
    // find no old failure to report. QWidget's own handler, which would call mousePressEvent and
    // start a gesture, is not called.
    pressFailure_ = nullptr;
    RunGuarded([&] { DoubleClickAt(at); });
}

// Takes targets in the same order as PressAt. The slot case relies on the selection made by the
// first click, while the band case sets the whole day itself.
void TSchedulerDayView::DoubleClickAt(const QPointF& at) {
    const TSchedulerSheet sheet = Sheet();
    const auto placed = PlaceEvents(storage_, sheet);
    if (const TPlacedEvent* hit = EventAt(placed, at.x(), at.y()))
        EditEvent(*hit->Event);
    else if (HitTest(sheet.Grid, at.x(), at.y()))
        NewEventAtSelection(false);
    else if (auto day = AllDayBandHit(sheet, at.x(), at.y())) {
        SetSelection({sheet.Grid.Days[day->Day], sheet.Grid.Days[day->Day] + 1, day->ResourceId});
        NewEventAtSelection(true);
    }
}

void TSchedulerDayView::EditEvent(TSchedulerEvent& event) {
    if (readOnly_ && !opensWhileReadOnly_)
        return;
    bool accept = true;
    if (OnBeforeEditing)
        OnBeforeEditing(event, false, accept);
    if (accept)
        OpenEventEditor(event, this);
}

void TSchedulerDayView::EditCaptionInPlace(TSchedulerEvent& event, const QString& typed) {
    if (readOnly_)
        return;
    const auto placed = Layout();
    // An appointment may be placed more than once, over several days or bays; the editor opens
    // over the first piece found. One that is not placed ends here, before the hook is asked.
    const auto shown =
        std::find_if(placed.begin(), placed.end(), [&](const TPlacedEvent& p) { return p.Event == &event; });
    if (shown == placed.end())
        return; // not on the screen
    bool accept = true;
    if (OnBeforeEditing)
        OnBeforeEditing(event, true, accept);
    if (!accept)
        return;
    const QRect rect(static_cast<int>(shown->Rect.X), static_cast<int>(shown->Rect.Y),
                     static_cast<int>(shown->Rect.Width), static_cast<int>(shown->Rect.Height));
    captionEditor_->Start(event.Id(), rect, QString::fromStdString(event.Data().Caption), typed);
}

void TSchedulerDayView::NewEventAtSelection(bool allDay) {
    if (readOnly_)
        return;
    TSchedulerEventData data;
    // An all-day appointment starts and finishes on the same midnight: a selection from 45.375
    // gives 45 for both, however long the selection is.
    data.Start = allDay ? std::floor(selection_.Start) : selection_.Start;
    data.Finish = allDay ? std::floor(selection_.Start) : selection_.Finish;
    data.AllDay = allDay;
    data.LabelColor = kDefaultLabelColor;
    if (selection_.ResourceId != kNoBayColumn)
        data.ResourceIds = {selection_.ResourceId};
    TSchedulerEvent* event = storage_.AddPendingEvent(data);
    if (!event)
        return;
    // The id is taken before the editor opens, because the appointment may be gone when it returns
    // and the pointer must not be used after that.
    const std::int64_t id = event->Id();
    // The editor posts a confirmed one (a refused post removes it); one the
    // user does not confirm is not kept.
    if (!OpenEventEditor(*event, this))
        storage_.DeleteEvent(storage_.FindEvent(id));
    update();
}

// The menu is made anew for each request, so its editing entries reflect the read-only state at
// that moment.
QMenu* TSchedulerDayView::BuildContentMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    auto add = [&](TSchedulerTextId id, auto slot, bool editing) {
        QAction* action = menu->addAction(Text(id));
        action->setEnabled(!(editing && readOnly_));
        connect(action, &QAction::triggered, this, Guarded(slot));
    };
    add(
        TSchedulerTextId::NewEvent, [this] { NewEventAtSelection(false); }, true);
    add(
        TSchedulerTextId::NewAllDayEvent, [this] { NewEventAtSelection(true); }, true);
    // Recurrence is never offered: the entry is listed, never enabled.
    QAction* recurring = menu->addAction(Text(TSchedulerTextId::NewRecurringEvent));
    recurring->setEnabled(false);
    menu->addSeparator();
    // Today and the entry for this day use GoToDate and so leave a single day on show, while the
    // date dialog goes through ShowDayOf and keeps a week a week.
    add(
        TSchedulerTextId::Today, [this] { GoToDate(Today()); }, false);
    add(
        TSchedulerTextId::GoToDate, [this] { AskGoToDate(); }, false);
    add(
        TSchedulerTextId::GoToThisDay, [this] { GoToDate(selection_.Start); }, false);
    return menu;
}

void TSchedulerDayView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildContentMenu(this);
    // popup() returns at once, so the menu has to outlive this call. Without the attribute, each
    // closed menu would stay behind as a child of the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TSchedulerDayView::keyPressEvent(QKeyEvent* event) {
    RunGuarded([&] { HandleKey(event); });
}

void TSchedulerDayView::HandleKey(QKeyEvent* event) {
    TTimeGridGeometry grid = Geometry();
    TDateTime slot = static_cast<double>(grid.Slots.MinutesPerSlot) / (24 * 60);
    TSchedulerSelection next = selection_;
    // Only the bays on the current page are searched, so Left and Right stop at its edges. If the
    // selected bay is on another page, they keep it, and SetSelection then pages back to it.
    auto column = std::find(grid.Columns.begin(), grid.Columns.end(), selection_.ResourceId);
    switch (event->key()) {
    case Qt::Key_Up:
        next.Start -= slot;
        // Moving up or down shrinks a longer selection to one slot counted from its start: 09:00
        // to 11:00 becomes 09:30 to 10:00 on Down with 30-minute slots.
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
    case Qt::Key_F2:
        if (TSchedulerEvent* selected = SelectedEvent())
            EditCaptionInPlace(*selected);
        return;
    default:
        // Typing on a selected appointment starts its caption over.
        if (TSchedulerEvent* selected = SelectedEvent();
            selected && !event->text().isEmpty() && event->text().at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            EditCaptionInPlace(*selected, event->text());
            return;
        }
        // Keys not used here go to QWidget, which ignores them, so that a parent widget can act on
        // them. Ctrl and Alt combinations come this way too and are not taken for typing.
        QWidget::keyPressEvent(event);
        return;
    }
    SetSelection(next);
}

} // namespace torvane
