#pragma once
// TInfoPage: the "Vehicle Information" page of the loaded vehicle.
#include "app/shell/fBase.h"

namespace torvane {

class TInfoPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TInfoPage(QWidget* owner = nullptr);
    ~TInfoPage() override;

    // Shows what is selected in the vehicle navigator's trees.
    void ShowSelection();
};

} // namespace torvane
