#include "fCustomers.h"

#include "app/shell/CaptionPage.h"

namespace torvane {

TCustomersPage::TCustomersPage(QWidget* owner) : TBasePage(owner) { LayOutCaptionOnly(this, "Browse Customers"); }

TCustomersPage::~TCustomersPage() = default;

} // namespace torvane
