#pragma once
// TScheduleMonthsFrame: the month navigator of the "Scheduling" navigation
// group. Its calendar is bound to the schedule page's day view once the
// group is first activated; picking days there moves the schedule and loads
// the month around them (only while the Scheduling group is the active
// one). Under it the links to a new appointment and to the technicians'
// history report.
#include "app/shell/fNavigatorBase.h"
#include "platform/SysUtils.h"

class QAction;
class QToolButton;

namespace torvane {

class THeaderPanel;
class TSchedulePage;
class TSchedulerDateNavigator;

class TScheduleMonthsFrame : public TNavigatorBaseFrame {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 37;
    static constexpr int kActionPanelHeight = 76;
    static constexpr int kNewImage = 65;
    static constexpr int kReportImage = 110;

    Q_INVOKABLE explicit TScheduleMonthsFrame(QWidget* owner = nullptr);
    ~TScheduleMonthsFrame() override;

    void Activate() override;
    void ApplySettings() override;
    void ApplyLookAndFeel() override;
    bool CanRefresh() override { return true; }
    void DoRefresh() override;

    TSchedulerDateNavigator* Navigator() const { return Navigator_; }
    QAction* NewAction() const { return NewAction_; }
    QAction* ReportAction() const { return ReportAction_; }
    QWidget* ActionPanel() const { return ActionPanel_; }
    // The earliest of the navigator's selected days.
    TDateTime EarliestSelectedDay() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TSchedulePage* OpenSchedulePage();
    void NavigatorSelectionChanged();
    void NewActionExecute();
    void ReportActionExecute();
    void ReportActionUpdate();

    TSchedulerDateNavigator* Navigator_ = nullptr;
    QWidget* ActionPanel_ = nullptr;
    THeaderPanel* Header_ = nullptr;
    QToolButton* NewLabel_ = nullptr;
    QToolButton* ReportLabel_ = nullptr;
    QAction* NewAction_ = nullptr;
    QAction* ReportAction_ = nullptr;
    bool loading_ = true;
};

} // namespace torvane
