#pragma once
// The scheduler's day view: the shown days side by side, each with one column
// per bay on the page and one for appointments without a bay, a time ruler on
// the left. Appointments are moved and resized with the mouse; the hooks may
// refuse a move or a resize, and a refused one leaves the model untouched.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "scheduling/core/SchedulerLayout.h"
#include "scheduling/core/SchedulerStorage.h"

class QMenu;

namespace torvane {

// A hook's answer: leave Accept true to let the action go on.
using TEventHook = std::function<void(TSchedulerEvent& event, bool& accept)>;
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
    // first day, only its work days when asked.
    void ShowWeek(TDateTime date, const TSchedulerViewSettings& settings, bool workDaysOnly);

    void SetMinutesPerSlot(int minutes);
    void SetWorkTimeOnly(bool value, TDateTime workStart, TDateTime workFinish);

    // 0 shows every bay.
    int ResourcesPerPage() const { return perPage_; }
    void SetResourcesPerPage(int count);
    int FirstResource() const { return firstResource_; }
    void SetFirstResource(int index);

    void SetReadOnly(bool value) { readOnly_ = value; }
    bool ReadOnly() const { return readOnly_; }

    TSchedulerSelection Selection() const { return selection_; }
    void SetSelection(const TSchedulerSelection& selection);
    TSchedulerEvent* SelectedEvent() const;
    void SelectEvent(TSchedulerEvent* event);

    // The grid as drawn now (for hit-testing from outside, e.g. tests).
    TTimeGridGeometry Geometry() const;
    // The content pop-up's entries, texts from the replaceable texts.
    QMenu* BuildContentMenu(QWidget* parent);
    // Opens the registered editor unless read-only or BeforeEditing refuses.
    void EditEvent(TSchedulerEvent& event);
    // A new appointment at the selection, opened in the editor.
    void NewEventAtSelection(bool allDay);

    TEventHook OnBeforeEditing;
    TEventHook OnBeforeDrag;
    TEventMoveHook OnAfterDrag;
    TEventHook OnBeforeSizing;
    TEventMoveHook OnAfterSizing;

signals:
    void ResourcesPerPageChanged(int count);
    void SelectionChanged();
    void GoToDateRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TPlacedEvent {
        TSchedulerEvent* Event = nullptr;
        int Day = 0;
        int Column = 0;
        TRectF Rect;
    };
    enum class TGesture { None, Select, Drag, ResizeStart, ResizeFinish };

    std::vector<std::int32_t> VisibleResourceIds() const;
    std::vector<TPlacedEvent> Layout() const;
    // All-day appointments in the band under the headers, one row each per cell.
    std::vector<TPlacedEvent> AllDayLayout(const TTimeGridGeometry& grid, int* rows) const;
    const TPlacedEvent* EventAt(double x, double y, const std::vector<TPlacedEvent>& placed) const;
    void FinishGesture(double x, double y);
    bool StoreMove(TSchedulerEvent& event, const TDropTarget& target, const TEventMoveHook& after);

    TSchedulerStorage& storage_;
    std::vector<TDateTime> days_;
    TTimeSlots slots_;
    int perPage_ = 0;
    int firstResource_ = 0;
    bool readOnly_ = false;
    TSchedulerSelection selection_;
    std::int64_t selectedEventId_ = 0;

    TGesture gesture_ = TGesture::None;
    std::int64_t gestureEventId_ = 0;
    int gestureDay_ = 0;
    TGridHit grabbed_;
};

} // namespace torvane
