#pragma once
// TCustomersPage: the "Browse Customers" page: the customer picker filling
// the page, a double click editing the customer; Refresh reads the customer
// list again.
#include "app/shell/fBase.h"

namespace torvane {

class TCustomerSelectPage;

inline constexpr int kCustomersHelpContext = 65;

class TCustomersPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCustomersPage(QWidget* owner = nullptr);
    ~TCustomersPage() override;

    TCustomerSelectPage* CustomerSelect() const { return customerSelect_; }
    void PageActivated() override;
    void RefreshPage() override;
    bool CanRefreshPage() override;

private:
    TCustomerSelectPage* customerSelect_;
    bool activated_ = false;
};

} // namespace torvane
