/*
 * Lays out the options page for the week and work times, loads it from two stores and writes it
 * back. The constructor builds the controls, fills them from the scheduling options record and the
 * "WorkDaysOnly" setting, then disables the record's controls when the login may not change the
 * set-up. SaveOptions and IsModified work from the controls, and the small helpers convert times
 * and find day flags the same way for loading, comparing and storing.
 */
#include "fWorkDayOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

// The time of day of a date-time, to the minute.
QTime ClockTimeOf(TDateTime value) {
    // Subtracting the floor drops the date and leaves a fraction of a day from 0 up to 1, for
    // negative values too.
    const double fraction = value - std::floor(value);
    // Rounding absorbs the small error of a stored fraction: 8:30 is about 0.354167, which gives
    // 510 minutes. The remainder turns a value that rounds up to 1440 minutes, such as 0.9999,
    // into 0:00, because QTime has no hour 24.
    const int minutes = static_cast<int>(std::lround(fraction * kSecondsPerDay / 60)) % (24 * 60);
    return QTime(minutes / 60, minutes % 60);
}

// The 60.0 forces a floating-point division; in whole numbers 8:30, 30600 / 86400, would become 0.
TDateTime ToDateTime(const QTime& time) { return (time.hour() * 60 + time.minute()) * 60.0 / kSecondsPerDay; }

// Maps a day number to its flag so that the callers can loop over the week. The day must be 0 to
// 6, and the pointer lasts only as long as the record.
bool* WorkDayFields(hvWorkDays& days, int day) {
    bool* fields[] = {&days.Sunday,   &days.Monday, &days.Tuesday, &days.Wednesday,
                      &days.Thursday, &days.Friday, &days.Saturday};
    return fields[day];
}

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

} // namespace

TWorkDayOptions::TWorkDayOptions(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("WorkDayOptions"));
    SetHelpContext(kWorkDayOptionsHelpContext);
    QVBoxLayout* body = LayOutOptionsPage(
        this, QStringLiteral("Work Time Options"),
        QStringLiteral("Use the controls below to customize various aspects of scheduling including work day "
                       "start-and-stop times, start of the work week, valid working days, and whether the scheduler "
                       "should only show work days and times."),
        111);
    startOfWeek_ = new QComboBox(this);
    startOfWeek_->setObjectName(QStringLiteral("StartOfWeekComboBox"));
    // The index of the chosen item is what gets stored, cast to hvStartOfWeek, so the order of the
    // items matters: System is 0, Sunday 1, Saturday 7.
    startOfWeek_->addItem(QStringLiteral("System"));
    for (const char* day : kDayNames)
        startOfWeek_->addItem(CellText(QString::fromUtf8(day)));
    auto* weekRow = new QHBoxLayout;
    weekRow->addWidget(new QLabel(QStringLiteral("Start of Week:"), this));
    weekRow->addWidget(startOfWeek_);
    weekRow->addStretch(1);
    body->addLayout(weekRow);
    body->addWidget(BoldLabel(QStringLiteral("Work Times"), this));
    body->addWidget(WrappedLabel(QStringLiteral("Schedule blocks that are not work times will show with an altered "
                                                "color or, if the first option below is selected, will not show at "
                                                "all."),
                                 this));
    workDaysOnly_ = new QCheckBox(QStringLiteral("Only show schedule blocks that are valid work days and times"), this);
    workDaysOnly_->setObjectName(QStringLiteral("WorkDaysOnlyCheckBox"));
    body->addWidget(workDaysOnly_);
    start_ = new QTimeEdit(this);
    start_->setObjectName(QStringLiteral("WorkDayStartEdit"));
    end_ = new QTimeEdit(this);
    end_->setObjectName(QStringLiteral("WorkDayEndEdit"));
    for (QTimeEdit* edit : {start_, end_})
        edit->setDisplayFormat(QStringLiteral("h:mm AP"));
    auto* times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("Work Day Start:"), this));
    times->addWidget(start_);
    times->addWidget(new QLabel(QStringLiteral("Work Day End:"), this));
    times->addWidget(end_);
    times->addStretch(1);
    body->addLayout(times);
    auto* days = new QGridLayout;
    days->addWidget(new QLabel(QStringLiteral("Work Days:"), this), 0, 0);
    for (int day = 0; day < 7; ++day) {
        days_[day] = new QCheckBox(QString::fromUtf8(kDayNames[day]), this);
        days_[day]->setObjectName(QString::fromUtf8(kDayNames[day]) + QStringLiteral("CheckBox"));
        // Column 0 is left to the label, so Wednesday (3) lands in row 0, column 4, and Thursday
        // (4) in row 1, column 1.
        days->addWidget(days_[day], day / 4, 1 + day % 4);
    }
    days->setColumnStretch(5, 1);
    body->addLayout(days);
    body->addStretch(1);

    hvSchedulingOptions3& options = SchedulingData->GetSchedulingOptions();
    startOfWeek_->setCurrentIndex(static_cast<int>(options.StartOfWeek));
    start_->setTime(ClockTimeOf(options.WorkDayStart));
    end_->setTime(ClockTimeOf(options.WorkDayEnd));
    for (int day = 0; day < 7; ++day)
        days_[day]->setChecked(*WorkDayFields(*options.GetWorkDays(), day));
    // IsModified must read with the same default, or an untouched page could count as changed.
    workDaysOnly_->setChecked(SchedulingData->GetSettings()->ReadBool("WorkDaysOnly", false));
    const TSchedulingRights rights = SchedulingRights();
    // Kept for SaveOptions, so that it stores the record's part only when these controls could be
    // edited. The WorkDaysOnly box stays enabled, as it is not part of the record.
    mayChangeWeek_ = rights.MayChangeSetUp();
    AddRightsHint(body, this, rights.SetUpRefusal());
    // The list's type is spelled out because pointers to different widget classes give no common
    // type to deduce.
    for (QWidget* control : std::initializer_list<QWidget*>{startOfWeek_, start_, end_})
        control->setEnabled(mayChangeWeek_);
    for (QCheckBox* day : days_)
        day->setEnabled(mayChangeWeek_);
}

bool TWorkDayOptions::SaveOptions() {
    // The service first: when it refuses, nothing of the page is stored.
    if (mayChangeWeek_)
        SchedulingData->ChangeSchedulingOptions([this](hvSchedulingOptions3& options) {
            options.StartOfWeek = static_cast<hvStartOfWeek>(startOfWeek_->currentIndex());
            options.WorkDayStart = ToDateTime(start_->time());
            options.WorkDayEnd = ToDateTime(end_->time());
            for (int day = 0; day < 7; ++day)
                *WorkDayFields(*options.GetWorkDays(), day) = days_[day]->isChecked();
        });
    SchedulingData->GetSettings()->WriteBool("WorkDaysOnly", workDaysOnly_->isChecked());
    return true;
}

// Compares with the options as they stand now, not with a copy from loading. Times are compared to
// the minute: a stored 8:30:20 loads as 8:30 and does not count as a change.
bool TWorkDayOptions::IsModified() {
    hvSchedulingOptions3& options = SchedulingData->GetSchedulingOptions();
    if (startOfWeek_->currentIndex() != static_cast<int>(options.StartOfWeek) ||
        start_->time() != ClockTimeOf(options.WorkDayStart) || end_->time() != ClockTimeOf(options.WorkDayEnd))
        return true;
    for (int day = 0; day < 7; ++day)
        if (days_[day]->isChecked() != *WorkDayFields(*options.GetWorkDays(), day))
            return true;
    return workDaysOnly_->isChecked() != SchedulingData->GetSettings()->ReadBool("WorkDaysOnly", false);
}

} // namespace torvane
