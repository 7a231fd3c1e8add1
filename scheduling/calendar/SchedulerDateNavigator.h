#pragma once
// The date navigator: one month calendar, or two stacked (two months high),
// where one day or a run of days is selected (Shift extends the run). Bound
// to a day view, the view shows the selected days.
#include <QWidget>

#include <vector>

#include "platform/SysUtils.h"
#include "scheduling/core/SchedulerViewSettings.h"

class QCalendarWidget;

namespace torvane {

class TSchedulerDayView;

class TSchedulerDateNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TSchedulerDateNavigator(QWidget* parent = nullptr);

    // One or two months high.
    void SetMonthsHigh(int months);
    int MonthsHigh() const;
    void SetFirstDayOfWeek(TFirstDayOfWeek day);

    const std::vector<TDateTime>& SelectedDays() const { return selected_; }
    // A run from first to last (either order), whole days.
    void SelectDays(TDateTime first, TDateTime last);

    // Shows the selected days in the view (null unbinds).
    void BindScheduler(TSchedulerDayView* view);

    // The months' day headers: the locale's short day names where they fit
    // in full, else their first letters (never a cut name).
    bool ShortDayNamesShown() const;

signals:
    void SelectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitDayHeaders();
    void Clicked(const QDate& date);
    void ShowSelection();

    std::vector<QCalendarWidget*> months_;
    std::vector<TDateTime> selected_;
    TDateTime anchor_ = 0;
    TSchedulerDayView* view_ = nullptr;
};

} // namespace torvane
