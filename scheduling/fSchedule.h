#pragma once
// TSchedulePage: the "Install Schedule" page: the appointments of the
// scheduling module's storage in a day view with one column per bay, and a
// search bar over it. One search frame at a time (its kind chosen under
// Advanced); a search with one result moves the calendar to it, more fill a
// result grid that stands in place of the calendar until the search is
// cancelled or a result is opened.
//
// While the signed-in login may not change appointments (SchedulingRights:
// the company's scheduling switched off, or no edit right) the calendar is
// read-only and New Appointment does nothing: the service would refuse.
#include <QPointer>
#include <memory>
#include <optional>

#include "app/shell/fBase.h"
#include "scheduling/core/ScheduleSearch.h"
#include "scheduling/core/SchedulerStorage.h"

class QAction;
class QToolButton;

class QScrollArea;

namespace torvane {

class TGridView;
class TSchedulerDayView;
class TSchedulerReportLink;
class TScheduleResultModel;
class TScheduleResultDelegate;
class TScheduleSearchBaseFrame;
class TScheduleSearchOptionsFrame;
class hvScheduledInstall5;

class TSchedulePage : public TBasePage {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 37;
    // Posted to the page after a previous or next appointment button moved
    // the view: the month around the shown day is loaded then.
    static constexpr int kLoadVisibleMonthMessage = 0x8BC;
    static constexpr int kSubjectImage = 93;
    static constexpr int kWatermarkImage = 4;
    static constexpr int kAdvancedImage = 112;
    static constexpr int kSearchFrameTop = 4;

    Q_INVOKABLE explicit TSchedulePage(QWidget* owner = nullptr);
    ~TSchedulePage() override;

    void PageActivated() override;
    void ApplySettings() override;
    void LoadLayout() override;
    void ApplyLookAndFeel() override;
    void Print() override;
    bool CanPrint() override { return true; }
    void RefreshPage() override;
    bool CanRefreshPage() override { return true; }

    // The current search frame, made on first use in the kind last used.
    TScheduleSearchBaseFrame* GetSearchFrame();
    // Forgets the search and shows the calendar.
    void CancelSearch();
    // Shows the result's appointment in the calendar and selects it.
    void GoToScheduledInstall(const hvScheduledInstall5& install);
    // Fills the result grid from the search frame's results and shows it.
    void ShowSearchResults();
    // The page's editor for a calendar appointment.
    void OpenAppointmentEditor(TSchedulerEvent& event);
    // A new appointment at the calendar's selection, in the editor.
    void NewAppointment();
    // Replaces the search frame by one of that kind.
    void ChooseSearchKind(TScheduleSearchKind kind);
    // The search action: cancels a shown search or runs a new one.
    void SearchActionExecute();

    TSchedulerDayView* Scheduler() const { return scheduler_; }
    // The result grid, made on first use.
    TGridView* SearchGrid();
    QAction* SearchAction() const { return searchAction_; }
    QAction* AdvancedAction() const { return advancedAction_; }
    // The search-kind chooser, made on first use.
    TScheduleSearchOptionsFrame* SearchOptionsFrame();
    QWidget* SearchPanel() const { return searchPanel_; }
    bool ShowingSearchResults() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TSchedulerStorage& Storage();
    void ShowCalendar();
    void LayOutSearchPanel();
    void AdvancedActionExecute(bool checked);
    void HideSearchOptions();
    // The month of the date, then the page shown.
    void LoadVisibleMonth(TDateTime date);
    TDateTime FirstShownDate() const;
    // The working installer list := the stored appointment's installers.
    void CopyEventInstallers(const TSchedulerEvent& event);
    void InstallHooks();
    void PaintWatermark();
    void WriteBaysPerPage(int count);
    // The day view as tall as its whole day (its slots and all-day rows).
    void FitSchedulerHeight();
    // The day scrolled so that its first shown hour is the shop's work start.
    void ScrollToWorkStart();

    std::unique_ptr<TSchedulerStorage> ownStorage_; // without the scheduling module
    QWidget* searchPanel_ = nullptr;
    QToolButton* searchButton_ = nullptr;
    QToolButton* advancedButton_ = nullptr;
    QAction* searchAction_ = nullptr;
    QAction* advancedAction_ = nullptr;
    TSchedulerDayView* scheduler_ = nullptr;
    // The day is taller than the page: the day view scrolls in this box
    // (opened at the work start; the day and bay headers stay pinned on top).
    QScrollArea* schedulerScroll_ = nullptr;
    TDateTime workStart_ = 8.0 / 24;
    bool scrolledToWorkStart_ = false;
    TGridView* searchGrid_ = nullptr;
    TScheduleResultModel* resultModel_ = nullptr;
    TScheduleResultDelegate* resultDelegate_ = nullptr;
    TScheduleSearchOptionsFrame* searchOptionsFrame_ = nullptr;
    QPointer<TScheduleSearchBaseFrame> searchFrame_;
    std::optional<TScheduleSearchKind> nextKind_;
    std::unique_ptr<TSchedulerReportLink> scheduleLink_;
    std::int64_t draggedEvent_ = 0;
    bool applyingSettings_ = false;
};

// The bay texts of the scheduler's buttons ("Show More Bays", ...).
void ReplaceScheduleResourceTexts();

} // namespace torvane
