// What the sales desk adds to the shell: the transaction, customer and
// payment pages and navigators, the sales commands and their places, and
// what shows only while the accounting package is configured.
#include "SalesViews.h"

#include <QAction>

#include "app/core/dmApplication.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "sales/SalesForms.h"
#include "sales/core/AccountingSession.h"
#include "sales/fCustomers.h"
#include "sales/fPayments.h"
#include "sales/fTransactions.h"
#include "scheduling/CompanyFileWait.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/core/DeskCommandRights.h"
#include "scheduling/core/SchedulingModule.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

ISchedulingModule* Scheduling() { return SchedulingModule(); }

bool QuickBooksConfigured() {
    ISchedulingModule* scheduling = Scheduling();
    return scheduling && scheduling->IsQuickBooksConfigured();
}

void BrowseCustomers(TMainForm& form) {
    BeginWait();
    form.setEnabled(false);
    struct TRestore {
        TMainForm& Form;
        ~TRestore() {
            Form.setEnabled(true);
            EndWait();
        }
    } restore{form};
    // The page puts the focus into its customer tree once it has one.
    form.OpenPage(PageClassOf<TCustomersPage>());
}

// A sales command: enabled while the accounting package is configured and,
// for one that changes the company's records, while the login may; given
// while the company file is still opening, it runs once the open is over.
TCommandContribution SalesCommand(const char* name, const char* caption, int image, int order,
                                  std::function<void(TMainForm&)> execute) {
    return {name,
            caption,
            "",
            image,
            "Sales & Scheduling",
            true,
            false,
            order,
            "",
            WhenCompanyFileOpen(name, std::move(execute)),
            [command = DeskCommandOfAction(name)](TMainForm&, QAction& action) {
                action.setEnabled(QuickBooksConfigured() && (!command || SignedInMayRun(*command)));
            }};
}

void ContributeCommands() {
    ContributeCommand(SalesCommand("NewEstimateAction", "New Estimate", 122, 510, [](TMainForm&) {
        if (ISchedulingModule* scheduling = Scheduling())
            scheduling->CreateEstimate();
    }));
    ContributeCommand(SalesCommand("NewWorkOrderAction", "New Work Order", 121, 520, [](TMainForm&) {
        if (ISchedulingModule* scheduling = Scheduling())
            scheduling->CreateWorkOrder();
    }));
    ContributeCommand(SalesCommand("NewInvoiceAction", "New Invoice", 120, 530, [](TMainForm&) {
        if (ISchedulingModule* scheduling = Scheduling())
            scheduling->CreateInvoice();
    }));
    TCommandContribution browse = SalesCommand("BrowseInvoicesAction", "Browse Transactions", 124, 540, {});
    // The panel and its page show at once; the panel's search waits for the
    // company file itself.
    browse.Execute = [](TMainForm& form) { form.SetActiveNavigationGroup("InvoicesGroup"); };
    browse.Update = [](TMainForm&, QAction& action) {
        const bool on = QuickBooksConfigured();
        action.setVisible(on);
        action.setEnabled(on);
    };
    ContributeCommand(std::move(browse));
    ContributeCommand(SalesCommand("ReceivePaymentsAction", "Receive Payments", 117, 580,
                                   [](TMainForm& form) { SalesForms().ShowReceivePayments(&form); }));
    ContributeCommand(SalesCommand("CustomersAction", "Browse Customers", 126, 590, BrowseCustomers));
    TCommandContribution browsePayments = SalesCommand("BrowsePaymentsAction", "Browse Payments", 127, 600, {});
    browsePayments.Execute = [](TMainForm& form) { form.SetActiveNavigationGroup("PaymentsGroup"); };
    ContributeCommand(std::move(browsePayments));
    ContributeCommand(SalesCommand("PaymentReportAction", "Payment History", 128, 610,
                                   [](TMainForm& form) { SalesForms().ShowPaymentReportSettings(&form); }));
    ContributeCommand(SalesCommand("TransactionReportAction", "Transaction History", 60, 620,
                                   [](TMainForm& form) { SalesForms().ShowTransactionReportSettings(&form); }));
    // The writes QuickBooks cannot tell, reachable at any time, not only at
    // start and before a write that could collide with one.
    ContributeCommand(SalesCommand("SettleWritesAction", "Undecided QuickBooks Changes", 138, 630,
                                   [](TMainForm& form) { SalesForms().ShowUndecidedWrites(&form); }));
}

void ContributePlaces() {
    ContributeRibbonTab({"SalesTab", "Sales && Scheduling", 20});
    ContributeRibbonGroup({"SalesTab", "Sales", 20, {}});
    ContributeRibbonGroup({"SalesTab", "Reporting", 30, {}});
    ContributeRibbonItem({"Sales", {"NewEstimateAction"}, TRibbonButtonSize::Small, 10});
    ContributeRibbonItem({"Sales", {"NewWorkOrderAction"}, TRibbonButtonSize::Small, 20});
    ContributeRibbonItem({"Sales", {"NewInvoiceAction"}, TRibbonButtonSize::Small, 30});
    // A plain button: the list it opens has no menu of choices.
    ContributeRibbonItem({"Sales", {"BrowseInvoicesAction"}, TRibbonButtonSize::Large, 40, true});
    ContributeRibbonItem({"Sales", {"CustomersAction"}, TRibbonButtonSize::Small, 50, true});
    ContributeRibbonItem({"Sales", {"ReceivePaymentsAction"}, TRibbonButtonSize::Small, 60});
    ContributeRibbonItem({"Sales", {"BrowsePaymentsAction"}, TRibbonButtonSize::Small, 70});
    ContributeRibbonItem({"Reporting", {"TransactionReportAction"}, TRibbonButtonSize::Small, 10});
    ContributeRibbonItem({"Reporting", {"PaymentReportAction"}, TRibbonButtonSize::Small, 20});
    ContributeRibbonGroup({"SalesTab", "QuickBooks", 40, {}});
    ContributeRibbonItem({"QuickBooks", {"SettleWritesAction"}, TRibbonButtonSize::Small, 30});
    ContributeToolBar({"SalesBar", "Sales and Scheduling", 10});
    for (const auto& [name, order] : {std::pair{"NewEstimateAction", 20}, std::pair{"NewWorkOrderAction", 30},
                                      std::pair{"NewInvoiceAction", 40}, std::pair{"ReceivePaymentsAction", 50}})
        ContributeMenuItem({"SalesBar", name, order});
    ContributeTaskLink({"BrowseInvoicesAction", "Browse Transactions", 10});
}

// The transaction and payment navigators and the Sales ribbon group show
// only while the accounting package is configured.
void ApplySalesSettings(TMainForm& form) {
    const bool configured = QuickBooksConfigured();
    form.FindAction("BrowseInvoicesAction")->setVisible(configured);
    form.SetNavigationGroupPresent("InvoicesGroup", configured);
    form.SetNavigationGroupPresent("PaymentsGroup", configured);
    form.SetRibbonGroupTakenAway("Sales", !configured);
}

} // namespace

void ContributeSalesToShell() {
    ContributePage({PageClassOf<TTransactionsPage>(), "Browse Transactions", 124, 130});
    ContributePage({PageClassOf<TCustomersPage>(), "Browse Customers", 126, 140});
    ContributePage({PageClassOf<TPaymentsPage>(), "Browse Payments", 127, 150});
    ContributeNavigationGroup(
        {"InvoicesGroup", "Transactions", 124, "TTransactionSelectFrame", "TransactionSelectFrame", 20});
    ContributeNavigationGroup({"PaymentsGroup", "Payments", 127, "TPaymentSelectFrame", "PaymentSelectFrame", 30});
    ContributeCommands();
    ContributePlaces();
    ContributeShellHook({"SalesSettings", TShellStep::SettingsApplied, 0, ApplySalesSettings});
    // The company file opens while the desk starts (and again when the
    // settings name another), so the first accounting command finds it open.
    ContributeShellHook({"CompanyFileAhead", TShellStep::SettingsApplied, 1, [](TMainForm&) {
                             if (TAccountingSession* accounting = DeskAccounting())
                                 accounting->OpenCompanyFileAhead();
                         }});
}

} // namespace torvane
