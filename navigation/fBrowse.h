#pragma once
// TBrowsePage: the "Vehicle Browse" page: every vehicle of a make.
#include "app/shell/fBase.h"

namespace torvane {

class TBrowsePage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBrowsePage(QWidget* owner = nullptr);
    ~TBrowsePage() override;
};

} // namespace torvane
