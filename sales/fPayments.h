#pragma once
// TPaymentsPage: the "Browse Payments" page.
#include "app/shell/fBase.h"

namespace torvane {

class TPaymentsPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPaymentsPage(QWidget* owner = nullptr);
    ~TPaymentsPage() override;
};

} // namespace torvane
