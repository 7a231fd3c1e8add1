/*
 * Makes the sales page and navigator frame classes known to the main window first, then has
 * ContributeSalesToShell add the pages, commands and navigation groups, which refer to those
 * frames by class name.
 */
#include "SalesViews.h"

#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"
#include "sales/fCustomers.h"
#include "sales/fPaymentSelect.h"
#include "sales/fPayments.h"
#include "sales/fTransactionSelect.h"
#include "sales/fTransactions.h"

namespace torvane {

void RegisterSalesViews() {
    RegisterPageClass(PageClassOf<TTransactionsPage>());
    RegisterPageClass(PageClassOf<TCustomersPage>());
    RegisterPageClass(PageClassOf<TPaymentsPage>());
    RegisterNavigatorFrameClass(&TTransactionSelectFrame::staticMetaObject);
    RegisterNavigatorFrameClass(&TPaymentSelectFrame::staticMetaObject);
    ContributeSalesToShell();
}

} // namespace torvane
