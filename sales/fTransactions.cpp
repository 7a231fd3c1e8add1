#include "fTransactions.h"

#include "app/shell/CaptionPage.h"

namespace torvane {

TTransactionsPage::TTransactionsPage(QWidget* owner) : TBasePage(owner) {
    LayOutCaptionOnly(this, "Browse Transactions");
}

TTransactionsPage::~TTransactionsPage() = default;

} // namespace torvane
