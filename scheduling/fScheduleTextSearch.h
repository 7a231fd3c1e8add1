#pragma once
// TScheduleTextSearchFrame: the text kind: the appointments with the text in their
// subject, description or notes.
#include "scheduling/fScheduleSearchBase.h"

namespace torvane {

class TScheduleTextSearchFrame : public TScheduleEditSearchFrame {
    Q_OBJECT
public:
    TScheduleTextSearchFrame(QAction* searchAction, QWidget* parent = nullptr);
};

} // namespace torvane
