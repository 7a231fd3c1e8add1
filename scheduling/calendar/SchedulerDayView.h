#pragma once
// The scheduler's day view: the shown days side by side, each with one column
// per bay on the page and one for appointments without a bay, a time ruler on
// the left. Appointments are moved and resized with the mouse; the hooks may
// refuse a move or a resize, and a refused one leaves the model untouched.
// All-day appointments stand in a band under the headers or, on request, in
// the content area; either way they are selected, opened and moved to other
// days and bays like the rest.
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "scheduling/calendar/SchedulerSheet.h"

class QMenu;
class QToolButton;

namespace torvane {

class TSchedulerCaptionEditor;

// A hook's answer: leave Accept true to let the action go on.
using TEventHook = std::function<void(TSchedulerEvent& event, bool& accept)>;
// Before an edit: in place (the caption over the appointment) or in the editor.
using TEditHook = std::function<void(TSchedulerEvent& event, bool inplace, bool& accept)>;
// A drop or resize about to be stored: the event as it stands, where it goes.
using TEventMoveHook = std::function<void(TSchedulerEvent& event, const TDropTarget& target, bool& accept)>;

struct TSchedulerSelection {
    TDateTime Start = 0;
    TDateTime Finish = 0;
    std::int32_t ResourceId = kNoBayColumn;
};

class TSchedulerDayView : public QWidget {
    Q_OBJECT
public:
    explicit TSchedulerDayView(TSchedulerStorage& storage, QWidget* parent = nullptr);

    void SetDays(const std::vector<TDateTime>& days);
    const std::vector<TDateTime>& Days() const { return days_; }
    void GoToDate(TDateTime date);
    // The time-grid (week) view: the week holding date, from the settings'
    // first day, only its work days when asked. The settings' work days are
    // also those shaded in the bay-less column.
    void ShowWeek(TDateTime date, const TSchedulerViewSettings& settings, bool workDaysOnly);

    void SetMinutesPerSlot(int minutes);
    // Also the work time shaded in the bay-less column (bays shade their own).
    void SetWorkTimeOnly(bool value, TDateTime workStart, TDateTime workFinish);
    // All-day appointments inside the time grid instead of the band above it.
    void SetAllDayEventsInContent(bool value);
    bool AllDayEventsInContent() const { return allDayInContent_; }
    // The previous and next appointment buttons.
    void SetNavigationButtonsVisible(bool value);
    // Shows the day of the nearest appointment before the first shown day or
    // after the last; false when there is none.
    bool GoToPreviousAppointment();
    bool GoToNextAppointment();

    // 0 shows every bay. The Show More and Show Fewer Resources buttons
    // change it by one and report the new count. While the bays do not all
    // fit, the First, Previous, Next and Last Resource buttons page through
    // them; selecting an appointment or a span on a bay of another page
    // brings that page into view.
    int ResourcesPerPage() const { return perPage_; }
    void SetResourcesPerPage(int count);
    void ShowMoreResources();
    void ShowFewerResources();
    int FirstResource() const { return firstResource_; }
    void SetFirstResource(int index);
    void ShowResource(std::int32_t resourceId);

    void SetReadOnly(bool value) { readOnly_ = value; }
    bool ReadOnly() const { return readOnly_; }
    // While read-only, opening an appointment still shows its editor (which
    // then shows it for reading); off, a read-only view opens nothing.
    void SetOpensWhileReadOnly(bool value) { opensWhileReadOnly_ = value; }

    TSchedulerSelection Selection() const { return selection_; }
    void SetSelection(const TSchedulerSelection& selection);
    TSchedulerEvent* SelectedEvent() const;
    void SelectEvent(TSchedulerEvent* event);

    // The grid as drawn now (for hit-testing from outside, e.g. tests).
    TTimeGridGeometry Geometry() const { return Sheet().Grid; }
    TSchedulerSheet Sheet() const;
    // The printout: each shown day on as many pages as the bays need at
    // the resources per page; the sheet of one such page of the given size.
    int PrintPageCount() const;
    TSchedulerSheet PrintSheet(int page, double width, double height, double textHeight) const;
    TSchedulerStorage& Storage() const { return storage_; }
    // The content pop-up's entries, texts from the replaceable texts.
    QMenu* BuildContentMenu(QWidget* parent);
    // Opens the registered editor unless read-only or BeforeEditing refuses.
    void EditEvent(TSchedulerEvent& event);
    // Edits the caption in place (F2, or typing on a selected appointment);
    // Typed, when given, replaces the caption. Kept as one modification.
    void EditCaptionInPlace(TSchedulerEvent& event, const QString& typed = {});
    // A new appointment at the selection, opened in the editor.
    void NewEventAtSelection(bool allDay);
    // Asks for a date (the Go to Date dialog) and shows it.
    void AskGoToDate();

    TEditHook OnBeforeEditing;
    TEventHook OnBeforeDrag;
    TEventMoveHook OnAfterDrag;
    TEventHook OnBeforeSizing;
    TEventMoveHook OnAfterSizing;

signals:
    void ResourcesPerPageChanged(int count);
    void SelectionChanged();
    // The previous or next appointment button moved the view.
    void AppointmentNavigated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Inside a scroll area scrolled down, the headers are drawn again at the
    // top of what is seen: its y (0 when nothing is scrolled away).
    int PinnedTop() const;
    bool InPinnedHeaders(double y) const;
    enum class TGesture { None, Select, Drag, DragAllDay, ResizeStart, ResizeFinish };

    std::vector<std::int32_t> VisibleResourceIds() const;
    // The first bay index a page may start at (0 when all fit).
    int LastFirstResource() const;
    std::vector<TPlacedEvent> Layout() const { return PlaceEvents(storage_, Sheet()); }
    // The lines a bay caption wraps to in the view's font at that width;
    // remembered, as the sheet is made several times for each paint.
    int CaptionLines(const QString& caption, double width) const;
    void FinishGesture(double x, double y);
    // The handlers Qt calls reach the hooks, the storage's handlers and the
    // editor; their failures never pass into Qt but are reported from here
    // (RunGuarded), each once. A press only selects and readies a drag: its
    // failure is told when the button is let go elsewhere (the drag it
    // stopped), not for a click, so the double-click that opens an
    // appointment tells its own failure alone.
    void PressAt(const QPointF& at);
    void DoubleClickAt(const QPointF& at);
    void HandleKey(QKeyEvent* event);
    void ShowDayOf(TDateTime date);
    void PlaceButtons();
    void UpdateButtons();
    bool StoreMove(TSchedulerEvent& event, const TDropTarget& target, const TEventMoveHook& after);

    TSchedulerStorage& storage_;
    // CaptionLines' answers in the current font, by caption and whole width.
    mutable std::map<std::pair<QString, int>, int> captionLines_;
    // Repaints on every change of the storage, whoever made it.
    TChangeSubscription storageChanges_;
    std::vector<TDateTime> days_;
    TTimeSlots slots_;
    int perPage_ = 0;
    int firstResource_ = 0;
    bool readOnly_ = false;
    bool opensWhileReadOnly_ = false;
    bool allDayInContent_ = false;
    bool navigationButtons_ = true;
    TDateTime workStart_ = 8.0 / 24;
    TDateTime workFinish_ = 17.0 / 24;
    TWeekDays workDays_ = kMondayToFriday;
    QToolButton* firstBayButton_ = nullptr;
    QToolButton* previousBayButton_ = nullptr;
    QToolButton* nextBayButton_ = nullptr;
    QToolButton* lastBayButton_ = nullptr;
    QToolButton* moreButton_ = nullptr;
    QToolButton* fewerButton_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    TSchedulerCaptionEditor* captionEditor_ = nullptr;
    TSchedulerSelection selection_;
    std::int64_t selectedEventId_ = 0;

    TGesture gesture_ = TGesture::None;
    // The failure of the last press, told if a drag follows; where it was.
    std::exception_ptr pressFailure_;
    QPointF pressedAt_;
    std::int64_t gestureEventId_ = 0;
    int gestureDay_ = 0;
    TGridHit grabbed_;
};

} // namespace torvane
