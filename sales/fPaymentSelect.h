#pragma once
// TPaymentSelectFrame: the payment search of the "Payments" navigation group.
#include "app/shell/fNavigatorBase.h"

namespace torvane {

class TPaymentSelectFrame : public TNavigatorBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPaymentSelectFrame(QWidget* owner = nullptr);
    ~TPaymentSelectFrame() override;
};

} // namespace torvane
