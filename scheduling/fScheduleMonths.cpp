#include "fScheduleMonths.h"

namespace torvane {

TScheduleMonthsFrame::TScheduleMonthsFrame(QWidget* owner) : TNavigatorBaseFrame(owner) {}

TScheduleMonthsFrame::~TScheduleMonthsFrame() = default;

} // namespace torvane
