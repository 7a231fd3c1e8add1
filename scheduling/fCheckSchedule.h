#pragma once
// TCheckScheduleForm: the modal dialog in which the appointment editor's user
// looks for appointments that conflict with the one being edited and may
// pick a block of time for it. The stored appointments are shown read-only
// from the month cache in a storage of the dialog's own, so nothing done
// here touches the main schedule.
#include <QDialog>

#include "scheduling/calendar/SchedulerDateNavigator.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/core/SchedulerStorage.h"

class QPushButton;
class QScrollArea;

namespace torvane {

inline constexpr int kCheckScheduleHelpContext = 61;

class TCheckScheduleForm : public QDialog {
    Q_OBJECT
public:
    explicit TCheckScheduleForm(QWidget* parent = nullptr);

    // Declared first: the views below show it.
    TSchedulerStorage SchedulerStorage;
    TSchedulerDayView* Scheduler = nullptr;
    TSchedulerDateNavigator* DateNavigator = nullptr;

    // Shows the day of start with that block selected on the bay.
    void SelectBlock(const TSchedulerSelection& block);
    // What OK hands back to the editor.
    TSchedulerSelection SelectedBlock() const { return Scheduler->Selection(); }

    // The month of the date into the dialog's storage from the month cache.
    void LoadMonth(TDateTime date);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUpView();
    // The whole day is taller than the dialog: the view scrolls in a box
    // that shows the work start first.
    void FitSchedulerHeight();
    void ScrollToTime(TDateTime timeOfDay);
    void SchedulerDateNavigatorSelectionChanged();

    QScrollArea* scrollBox_ = nullptr;
    TDateTime scrollTime_ = 0;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

// The dialog on that span and bay (no bay: resourceId < 0); true and the
// chosen span and bay when it closed with OK.
bool PickScheduleBlock(QWidget* parent, TDateTime& start, TDateTime& finish, std::int32_t& resourceId);

} // namespace torvane
