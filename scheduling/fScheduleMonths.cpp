/*
 * Builds a navigation bar frame with a month calendar above a panel of two action links, and keeps
 * the schedule page in step with that calendar. Activating the frame opens the page, ties the
 * page's day view to the calendar and moves the scheduling data to the selected month. A later day
 * selection moves the data again and cancels the page's search, so the calendar comes back in
 * place of a result grid. The scheduling data and the page may each be null, and each is tested
 * before use.
 */
#include "fScheduleMonths.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/ShellServices.h"
#include "scheduling/calendar/SchedulerDateNavigator.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/core/SchedulingRules.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fSchedule.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/SettleLayouts.h"

namespace torvane {

namespace {

constexpr const char* kSchedulingGroup = "SchedulingGroup";

// The button takes its text, icon, tool tip and enabled state from the action and follows later
// changes to them. Disabling or renaming the action is therefore enough; the button belongs to the
// parent.
QToolButton* LinkLabel(const QString& name, QAction* action, QWidget* parent) {
    auto* label = new QToolButton(parent);
    label->setObjectName(name);
    label->setAutoRaise(true);
    label->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    label->setCursor(Qt::PointingHandCursor);
    label->setDefaultAction(action);
    return label;
}

} // namespace

TScheduleMonthsFrame::TScheduleMonthsFrame(QWidget* owner) : TNavigatorBaseFrame(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    // The frame asks the navigation bar for no size and places its two
    // parts itself (the calendar keeps its own size): a frame whose size
    // the bar had to follow, or whose layout handed the bar the header's
    // height-for-width, made the bar's scroll area and the frame resize
    // each other without end.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Navigator_ = new TSchedulerDateNavigator(this);
    Navigator_->setObjectName("Navigator");
    Navigator_->SetMonthsHigh(1);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    Navigator_->setFont(font);
    // Nor may the month grids add scroll bars of their own.
    for (QTableView* grid : Navigator_->findChildren<QTableView*>()) {
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Fixed only after the month count and font are set, because a later change to either would no
    // longer resize the calendar. sizeHint() and resizeEvent() build on this size.
    Navigator_->setFixedSize(Navigator_->sizeHint());

    ActionPanel_ = new QWidget(this);
    ActionPanel_->setObjectName("ActionPanel");
    ActionPanel_->setFixedHeight(kActionPanelHeight);
    ActionPanel_->setAutoFillBackground(true);
    auto* actions = new QVBoxLayout(ActionPanel_);
    actions->setContentsMargins(0, 0, 0, 4);
    actions->setSpacing(2);
    Header_ = new THeaderPanel(QStringLiteral("ActionHeader"), QStringLiteral("Manage Appointments"), ActionPanel_);
    NewAction_ = new QAction(QStringLiteral("       New Appointment"), this);
    NewAction_->setObjectName("NewAction");
    NewAction_->setToolTip(QStringLiteral("Schedule a new appointment"));
    NewAction_->setIcon(QIcon(MainWindowImage(kNewImage, 16)));
    ReportAction_ = new QAction(this);
    ReportAction_->setObjectName("ReportAction");
    ReportAction_->setIcon(QIcon(MainWindowImage(kReportImage, 16)));
    NewLabel_ = LinkLabel(QStringLiteral("NewLabel"), NewAction_, ActionPanel_);
    ReportLabel_ = LinkLabel(QStringLiteral("ReportLabel"), ReportAction_, ActionPanel_);
    actions->addWidget(Header_);
    actions->addWidget(NewLabel_, 0, Qt::AlignLeft);
    actions->addWidget(ReportLabel_, 0, Qt::AlignLeft);
    actions->addStretch();
    // The report action has had no text until now; its link already exists and picks the text up
    // from the action.
    ReportActionUpdate();

    connect(Navigator_, &TSchedulerDateNavigator::SelectionChanged, this,
            [this] { RunGuarded([this] { NavigatorSelectionChanged(); }); });
    connect(NewAction_, &QAction::triggered, this, [this] { RunGuarded([this] { NewActionExecute(); }); });
    connect(ReportAction_, &QAction::triggered, this, [this] { RunGuarded([this] { ReportActionExecute(); }); });
    ApplyLookAndFeel();
    // Cleared last: NavigatorSelectionChanged() returns while this is set, so selection changes
    // during construction load nothing and open no page.
    loading_ = false;
}

TScheduleMonthsFrame::~TScheduleMonthsFrame() = default;

QSize TScheduleMonthsFrame::minimumSizeHint() const { return sizeHint(); }

QSize TScheduleMonthsFrame::sizeHint() const {
    return {Navigator_->width(), Navigator_->height() + kActionPanelHeight};
}

// Centres the calendar and keeps the panel at the bottom edge. A calendar 180 wide in a frame of
// 240 starts at x = 30; in a frame of 150 the offset would be -15 and is held at 0, so the right
// side is cut off. In a frame too low for both, the panel stays directly under the calendar and
// runs past the bottom.
void TScheduleMonthsFrame::resizeEvent(QResizeEvent* event) {
    TNavigatorBaseFrame::resizeEvent(event);
    Navigator_->move(std::max(0, (width() - Navigator_->width()) / 2), 0);
    ActionPanel_->setGeometry(0, std::max(Navigator_->height(), height() - kActionPanelHeight), width(),
                              kActionPanelHeight);
}

TSchedulePage* TScheduleMonthsFrame::OpenSchedulePage() { return OpenShellPage<TSchedulePage>(); }

// Without a page, the binding and the search cancel are skipped, but the month move and the
// settings still run.
void TScheduleMonthsFrame::Activate() {
    TNavigatorBaseFrame::Activate();
    TSchedulePage* page = OpenSchedulePage();
    if (page)
        Navigator_->BindScheduler(page->Scheduler());
    // The page shows at once; a month the cache does not hold fresh is read
    // on the month move's worker and shown when it arrives.
    if (SchedulingData && !Navigator_->SelectedDays().empty())
        SchedulingData->MoveToMonth(Navigator_->SelectedDays().front());
    if (page)
        page->CancelSearch();
    ApplySettings();
    // What the open changed is laid out before the window paints.
    SettleLayouts();
}

void TScheduleMonthsFrame::ApplySettings() {
    TNavigatorBaseFrame::ApplySettings();
    // Rights are read again on each call, so a changed login shows in the link once the settings
    // are applied.
    NewAction_->setEnabled(SchedulingRights().MayChangeAppointments());
    if (SchedulingData)
        Navigator_->SetFirstDayOfWeek(FirstDayOfWeekFor(SchedulingData->GetSchedulingOptions().StartOfWeek));
}

void TScheduleMonthsFrame::ApplyLookAndFeel() {
    TNavigatorBaseFrame::ApplyLookAndFeel();
    for (QToolButton* label : {NewLabel_, ReportLabel_})
        ColourLinkButton(*label);
    QPalette panel = ActionPanel_->palette();
    // The panel fills its own background, so this colour makes it continue the calendar's surface.
    panel.setColor(QPalette::Window, Navigator_->palette().color(QPalette::Window));
    ActionPanel_->setPalette(panel);
}

// Makes no assumption about the order of the selected days: 45010, 45003, 45005 gives 45003. An
// empty selection returns the huge start value, which is no usable date, so callers must test for
// that first.
TDateTime TScheduleMonthsFrame::EarliestSelectedDay() const {
    TDateTime earliest = 2147483647.0;
    for (TDateTime day : Navigator_->SelectedDays())
        earliest = std::min(earliest, day);
    return earliest;
}

// Loads from the earliest selected day, not the first listed: with 1 April and 31 March selected,
// 31 March is passed on. With nothing selected, the page and its search are left alone.
void TScheduleMonthsFrame::DoRefresh() {
    TNavigatorBaseFrame::DoRefresh();
    if (Navigator_->SelectedDays().empty())
        return;
    if (SchedulingData)
        SchedulingData->LoadMonth(true, EarliestSelectedDay());
    if (TSchedulePage* page = OpenSchedulePage())
        page->CancelSearch();
}

void TScheduleMonthsFrame::NavigatorSelectionChanged() {
    if (!ApplicationData || loading_ || Navigator_->SelectedDays().empty())
        return;
    // The calendar's selection can change while another group is active; going on would then open
    // the schedule page over the user's current work.
    if (ActiveShellGroup() != kSchedulingGroup)
        return;
    if (SchedulingData)
        SchedulingData->MoveToMonth(Navigator_->SelectedDays().front());
    if (TSchedulePage* page = OpenSchedulePage())
        page->CancelSearch();
}

void TScheduleMonthsFrame::NewActionExecute() {
    if (TSchedulePage* page = OpenSchedulePage())
        page->NewAppointment();
}

void TScheduleMonthsFrame::ReportActionExecute() {
    // A missing or disabled command does nothing.
    ExecuteShellAction("InstallerActivityAction");
}

// If Singularize() returns "Technician", the link reads "Technician History" and the tip "Report
// on technician activity".
void TScheduleMonthsFrame::ReportActionUpdate() {
    const std::string technician = Singularize("Technicians");
    ReportAction_->setText(QString::fromStdString("       " + technician + " History"));
    ReportAction_->setToolTip(QString::fromStdString("Report on " + LowerCaseAscii(technician) + " activity"));
}

} // namespace torvane
