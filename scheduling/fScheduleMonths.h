#pragma once
// TScheduleMonthsFrame: the month navigator of the "Scheduling" navigation group.
#include "app/shell/fNavigatorBase.h"

namespace torvane {

class TScheduleMonthsFrame : public TNavigatorBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TScheduleMonthsFrame(QWidget* owner = nullptr);
    ~TScheduleMonthsFrame() override;
};

} // namespace torvane
