#pragma once
// TSchedulePage: the "Install Schedule" page: installation jobs on bays and
// installers in a calendar.
#include "app/shell/fBase.h"

namespace torvane {

class TSchedulePage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSchedulePage(QWidget* owner = nullptr);
    ~TSchedulePage() override;
};

} // namespace torvane
