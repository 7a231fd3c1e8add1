#pragma once
// TWorkDayOptions: the shop's week and work times: first day of the week,
// work day start and end, the work days (all in the scheduling options
// record) and whether the scheduler shows only work times ("WorkDaysOnly").
// The record is kept for the whole company: a login that may not change the
// scheduling set-up sees its part read-only, with a line telling why.
#include "app/options/fOptionsBase.h"

class QCheckBox;
class QComboBox;
class QTimeEdit;

namespace torvane {

class TWorkDayOptions : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TWorkDayOptions(QWidget* owner = nullptr);

    bool SaveOptions() override;
    bool IsModified() override;
    int GetHelpContext() override { return HelpContext(); }

    QComboBox* StartOfWeekComboBox() const { return startOfWeek_; }
    QCheckBox* WorkDaysOnlyCheckBox() const { return workDaysOnly_; }
    QTimeEdit* WorkDayStartEdit() const { return start_; }
    QTimeEdit* WorkDayEndEdit() const { return end_; }
    // Sunday (0) to Saturday (6).
    QCheckBox* WorkDayCheckBox(int day) const { return days_[day]; }

private:
    QComboBox* startOfWeek_ = nullptr;
    QCheckBox* workDaysOnly_ = nullptr;
    QTimeEdit* start_ = nullptr;
    QTimeEdit* end_ = nullptr;
    QCheckBox* days_[7] = {};
    bool mayChangeWeek_ = false;
};

inline constexpr int kWorkDayOptionsHelpContext = 45;

} // namespace torvane
