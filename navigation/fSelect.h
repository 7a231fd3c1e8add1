#pragma once
// TSelectPage: the "Vehicle Selection" page, where the user picks a vehicle.
#include "app/shell/fBase.h"

namespace torvane {

class TSelectPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSelectPage(QWidget* owner = nullptr);
    ~TSelectPage() override;
};

} // namespace torvane
