#pragma once
// TQuickBooksTimeOutOptions: how long the cached accounting lists and the
// month cache of appointments stay fresh, each a bar of four positions
// ("PrimaryTimeOut", "SecondaryTimeOut", "ScheduleTimeOut").
#include "app/options/fOptionsBase.h"

class QSlider;

namespace torvane {

class TQuickBooksTimeOutOptions : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQuickBooksTimeOutOptions(QWidget* owner = nullptr);

    bool SaveOptions() override;

    QSlider* PrimaryTrackBar() const { return primary_; }
    QSlider* SecondaryTrackBar() const { return secondary_; }
    QSlider* ScheduleTrackBar() const { return schedule_; }

private:
    QSlider* primary_ = nullptr;
    QSlider* secondary_ = nullptr;
    QSlider* schedule_ = nullptr;
};

} // namespace torvane
