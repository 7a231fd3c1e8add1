#pragma once
// TScheduleVinSearchFrame: the VIN kind: the appointments whose vehicle's VIN matches
// the text.
#include "scheduling/fScheduleSearchBase.h"

namespace torvane {

class TScheduleVinSearchFrame : public TScheduleEditSearchFrame {
    Q_OBJECT
public:
    TScheduleVinSearchFrame(QAction* searchAction, QWidget* parent = nullptr);
};

} // namespace torvane
