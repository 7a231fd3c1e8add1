#pragma once
// TScheduleWorkOrderSearchFrame: the work-order kind: the appointments whose work order's number
// contains the text (the accounting package is asked for the orders first;
// none found, the scheduling service is not asked).
#include "scheduling/fScheduleSearchBase.h"

namespace torvane {

class TScheduleWorkOrderSearchFrame : public TScheduleEditSearchFrame {
    Q_OBJECT
public:
    TScheduleWorkOrderSearchFrame(QAction* searchAction, QWidget* parent = nullptr);
};

} // namespace torvane
