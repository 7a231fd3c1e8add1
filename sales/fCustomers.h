#pragma once
// TCustomersPage: the "Browse Customers" page.
#include "app/shell/fBase.h"

namespace torvane {

class TCustomersPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCustomersPage(QWidget* owner = nullptr);
    ~TCustomersPage() override;
};

} // namespace torvane
