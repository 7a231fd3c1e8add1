/*
 * Shows the stored appointments in a day view and lets the user hand a selected block back to the
 * caller. The constructor copies resources and settings into the dialog's own storage before it
 * creates the view on it, then sets the view up, binds the date navigator and loads the first
 * month. From then on a change in the navigator loads the month of the first selected day.
 * PickScheduleBlock wraps all this: it selects the caller's block, runs the dialog and returns the
 * selection after OK.
 */
#include "fCheckSchedule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/HelpPushButton.h"
#include "scheduling/SchedulerViewSetUp.h"
#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/core/AppointmentMapping.h"
#include "scheduling/core/StorageScopes.h"
#include "scheduling/dmScheduling.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

constexpr int kHeaderImage = 110;

} // namespace

TCheckScheduleForm::TCheckScheduleForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CheckScheduleForm"));
    setWindowTitle(QStringLiteral("Check Schedule for Conflicts"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    resize(744, 464);
    SetWidgetHelpContext(*this, kCheckScheduleHelpContext);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), kHeaderImage, 32,
                                                    QStringLiteral("Check your Schedule for Conflicting Appointments"));
    header.Panel->setFixedHeight(58);
    QLabel* info = CreateInfoLabel(
        QStringLiteral("Use the schedule below and the calendars to the right to check your schedule for "
                       "conflicting appointments. You can also click and select a block of time and click the Ok "
                       "button to approve that selection for your current appointment."),
        this);

    TSchedulingData& scheduling = *SchedulingData;
    TSchedulingData::DefineCustomFields(SchedulerStorage);
    scheduling.SchedulerStorage().CopyResourcesAndSettingsTo(SchedulerStorage);

    Scheduler = new TSchedulerDayView(SchedulerStorage, this);
    Scheduler->setObjectName(QStringLiteral("Scheduler"));
    Scheduler->SetReadOnly(true);
    DateNavigator = new TSchedulerDateNavigator(this);
    DateNavigator->setObjectName(QStringLiteral("SchedulerDateNavigator"));
    DateNavigator->SetMonthsHigh(2);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("btnOk"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("btnCancel"));
    helpButton_ = CreateHelpPushButton(this);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(8, 0, 8, 0));
    body->addWidget(info);
    auto* calendar = new QHBoxLayout;
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("SchedulerScrollBox"));
    scrollBox_->setWidgetResizable(true);
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->setWidget(Scheduler);
    calendar->addWidget(scrollBox_, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(DateNavigator);
    side->addStretch(1);
    calendar->addLayout(side);
    body->addLayout(calendar, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(helpButton_);
    body->addLayout(buttons);

    connect(okButton_, &QPushButton::clicked, this, Guarded([this] { accept(); }));
    connect(cancelButton_, &QPushButton::clicked, this, Guarded([this] { reject(); }));
    connect(helpButton_, &QPushButton::clicked, this, Guarded([] { ShowHelpContext(kCheckScheduleHelpContext); }));

    SetUpView();
    DateNavigator->BindScheduler(Scheduler);
    connect(DateNavigator, &TSchedulerDateNavigator::SelectionChanged, this,
            Guarded([this] { SchedulerDateNavigatorSelectionChanged(); }));
    LoadMonth(DateNavigator->SelectedDays().front());
}

void TCheckScheduleForm::SetUpView() {
    const TWaitScope wait;
    TSchedulingData& scheduling = *SchedulingData;
    scheduling.LoadSchedulingOptions(true);
    const TSchedulerViewSettings view = SetUpSchedulerView(scheduling, *Scheduler, SchedulerStorage);
    DateNavigator->SetFirstDayOfWeek(view.FirstDayOfWeek);
    scrollTime_ = view.WorkStart;
}

void TCheckScheduleForm::FitSchedulerHeight() {
    const TTimeGridGeometry grid = Scheduler->Geometry();
    // Rounds up and adds one pixel, so the end of the grid is not cut off: a top of 40 and a
    // height of 960.5 give 1001 and then 1002.
    Scheduler->setMinimumHeight(static_cast<int>(std::ceil(grid.Top + grid.Height())) + 1);
}

// The target is the top edge of the slot in the view's pixels: with a top of 40, slot 16 and a
// slot height of 20 the bar goes to 360.
void TCheckScheduleForm::ScrollToTime(TDateTime timeOfDay) {
    const TTimeGridGeometry grid = Scheduler->Geometry();
    scrollBox_->verticalScrollBar()->setValue(
        static_cast<int>(grid.Top + grid.Slots.SlotOf(timeOfDay) * grid.SlotHeight));
}

void TCheckScheduleForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The scroll range depends on the finished layout. Without this call the bar could still have
    // a smaller maximum and cut the value down.
    layout()->activate();
    ScrollToTime(scrollTime_);
    // The selected block stays in sight below the work start.
    const TSchedulerSelection block = Scheduler->Selection();
    const TTimeGridGeometry grid = Scheduler->Geometry();
    // Subtracting the whole days leaves the time of day: 45000.375 becomes 0.375, which is 9:00. A
    // block already in sight moves nothing; otherwise the box scrolls just far enough, with two
    // slots of margin.
    const double y = grid.Top + grid.Slots.SlotOf(block.Start - std::floor(block.Start)) * grid.SlotHeight;
    scrollBox_->ensureVisible(0, static_cast<int>(y), 0, static_cast<int>(2 * grid.SlotHeight));
}

// The storage is cleared first, so the events of the month shown before do not stay beside the new
// ones. GetMonth comes before Months is read, because it asks the cache for the wanted month.
void TCheckScheduleForm::LoadMonth(TDateTime date) {
    const TWaitScope wait;
    const TStorageUpdateScope update(SchedulerStorage);
    SchedulerStorage.ClearEvents();
    const TDecodedDateTime day = DecodeDateTime(date);
    ThvSchedulerCacher& cacher = SchedulingData->GetSchedulerCacher();
    cacher.GetMonth(day.year, day.month, 0, 0, false);
    AddCachedMonthEvents(SchedulerStorage, cacher.Months());
    FitSchedulerHeight();
}

// The block is set last, so the selection that stands in the end is the caller's. Only the day of
// Start is chosen, even if Finish falls on a later day.
void TCheckScheduleForm::SelectBlock(const TSchedulerSelection& block) {
    DateNavigator->SelectDays(block.Start, block.Start);
    Scheduler->SetSelection(block);
}

void TCheckScheduleForm::SchedulerDateNavigatorSelectionChanged() {
    if (!DateNavigator->SelectedDays().empty())
        LoadMonth(DateNavigator->SelectedDays().front());
}

// Start, finish and bay are changed only after OK. A negative bay id means no bay and is turned
// into kNoBayColumn for the view; on the way back that value becomes -1, so an id of -5 would
// return as -1.
bool PickScheduleBlock(QWidget* parent, TDateTime& start, TDateTime& finish, std::int32_t& resourceId) {
    TCheckScheduleForm form(parent);
    TSchedulerSelection block;
    block.Start = start;
    block.Finish = finish;
    block.ResourceId = resourceId < 0 ? kNoBayColumn : resourceId;
    form.SelectBlock(block);
    if (form.exec() != QDialog::Accepted)
        return false;
    const TSchedulerSelection chosen = form.SelectedBlock();
    start = chosen.Start;
    finish = chosen.Finish;
    resourceId = chosen.ResourceId == kNoBayColumn ? -1 : chosen.ResourceId;
    return true;
}

} // namespace torvane
