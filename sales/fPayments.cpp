#include "fPayments.h"

#include "app/shell/CaptionPage.h"

namespace torvane {

TPaymentsPage::TPaymentsPage(QWidget* owner) : TBasePage(owner) { LayOutCaptionOnly(this, "Browse Payments"); }

TPaymentsPage::~TPaymentsPage() = default;

} // namespace torvane
