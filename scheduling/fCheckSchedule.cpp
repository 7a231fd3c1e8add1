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

    btnOk_ = new QPushButton(QStringLiteral("OK"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    HelpButton_ = new QPushButton(QStringLiteral("Help"), this);
    HelpButton_->setObjectName(QStringLiteral("HelpButton"));
    HelpButton_->setToolTip(QStringLiteral("Display context sensitive help"));
    HelpButton_->setVisible(HelpCommandVisible());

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
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    buttons->addWidget(HelpButton_);
    body->addLayout(buttons);

    connect(btnOk_, &QPushButton::clicked, this, Guarded([this] { accept(); }));
    connect(btnCancel_, &QPushButton::clicked, this, Guarded([this] { reject(); }));
    connect(HelpButton_, &QPushButton::clicked, this, Guarded([] { ShowHelpContext(kCheckScheduleHelpContext); }));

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
    scheduling.LoadResources(SchedulerStorage);

    TSchedulerViewSettings view;
    scheduling.ApplyStartOfWeek(view);
    hvSchedulingOptions3& options = scheduling.GetSchedulingOptions();
    view.WorkStart = TimeFraction(options.WorkDayStart);
    view.WorkFinish = TimeFraction(options.WorkDayEnd);
    scheduling.ApplyWorkDays(view);
    TkbxSettings& settings = *scheduling.GetSettings();
    Scheduler->SetWorkTimeOnly(settings.ReadBool("WorkDaysOnly", false), view.WorkStart, view.WorkFinish);
    DateNavigator->SetFirstDayOfWeek(view.FirstDayOfWeek);

    // Only this storage's bays take the shop's work times.
    std::vector<TSchedulerResource> bays = SchedulerStorage.Resources();
    SchedulerStorage.BeginUpdate();
    SchedulerStorage.ClearResources();
    for (TSchedulerResource& bay : bays) {
        bay.WorkStart = view.WorkStart;
        bay.WorkFinish = view.WorkFinish;
        bay.WorkDays = view.WorkDays;
        SchedulerStorage.AddResource(bay);
    }
    SchedulerStorage.EndUpdate();

    const bool limitBays = settings.ReadBool("LimitBays", false);
    Scheduler->SetResourcesPerPage(limitBays ? settings.ReadInteger("BaysPerPage", 3) : 0);
    scrollTime_ = view.WorkStart;
}

void TCheckScheduleForm::FitSchedulerHeight() {
    const TTimeGridGeometry grid = Scheduler->Geometry();
    Scheduler->setMinimumHeight(static_cast<int>(std::ceil(grid.Top + grid.Height())) + 1);
}

void TCheckScheduleForm::ScrollToTime(TDateTime timeOfDay) {
    const TTimeGridGeometry grid = Scheduler->Geometry();
    scrollBox_->verticalScrollBar()->setValue(
        static_cast<int>(grid.Top + grid.Slots.SlotOf(timeOfDay) * grid.SlotHeight));
}

void TCheckScheduleForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    layout()->activate();
    ScrollToTime(scrollTime_);
    // The selected block stays in sight below the work start.
    const TSchedulerSelection block = Scheduler->Selection();
    const TTimeGridGeometry grid = Scheduler->Geometry();
    const double y = grid.Top + grid.Slots.SlotOf(block.Start - std::floor(block.Start)) * grid.SlotHeight;
    scrollBox_->ensureVisible(0, static_cast<int>(y), 0, static_cast<int>(2 * grid.SlotHeight));
}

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

void TCheckScheduleForm::SelectBlock(const TSchedulerSelection& block) {
    DateNavigator->SelectDays(block.Start, block.Start);
    Scheduler->SetSelection(block);
}

void TCheckScheduleForm::SchedulerDateNavigatorSelectionChanged() {
    if (!DateNavigator->SelectedDays().empty())
        LoadMonth(DateNavigator->SelectedDays().front());
}

} // namespace torvane
