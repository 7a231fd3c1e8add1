#include "SalesModule.h"

#include "app/kit/ErrorReport.h"
#include "sales/AccountingErrorReport.h"
#include "sales/MerchantTicketWindows.h"
#include "sales/PackageWait.h"
#include "sales/SalesForms.h"
#include "sales/SalesViews.h"
#include "sales/UndecidedWrites.h"
#include "sales/UnrecordedCardCharges.h"
#include "sales/fCustomerSelect.h"
#include "sales/fPaymentReportSettings.h"
#include "sales/fQuickBooksWizard.h"
#include "sales/fReceivePayments.h"
#include "sales/fTransactionEditor.h"
#include "sales/fTransactionReportSettings.h"
#include "scheduling/SchedulingWindows.h"
#include "scheduling/core/CustomerPicker.h"

namespace torvane {

namespace {

// The sales forms the main window's commands show.
class TSalesModuleForms : public ISalesForms {
public:
    void ShowReceivePayments(QWidget* parent) override {
        TReceivePaymentsForm form(parent);
        form.exec();
    }
    void ShowPaymentReportSettings(QWidget* parent) override {
        TPaymentReportSettingsForm form(parent);
        form.exec();
    }
    void ShowTransactionReportSettings(QWidget* parent) override {
        TTransactionReportSettingsForm form(parent);
        form.exec();
    }
    void ShowUndecidedWrites(QWidget* parent) override { torvane::ShowUndecidedWrites(parent); }
};

} // namespace

void RegisterSalesModule() {
    static const bool describerRegistered = (RegisterErrorDescriber(DescribeAccountingError), true);
    (void)describerRegistered;
    // The sales pages, frames and forms register here as they are built.
    RegisterSalesViews();
    RegisterMerchantTicketWindows();
    RegisterSalesForms(std::make_shared<TSalesModuleForms>());
    // The schedule's customer search embeds the customer picker.
    RegisterCustomerPickerFactory([](QWidget* parent) -> ICustomerPicker* { return new TCustomerSelectPage(parent); });
    // The scheduling module opens the set-up wizard for the command, the
    // schedule page's offer and the options' wizard panel alike.
    SchedulingWindows().RunQuickBooksWizard = RunQuickBooksWizardForm;
    // The calendar's texts and labels in the shop's words, and the
    // transaction editor as the one every appointment opens in.
    InitializeTransactionEditor();
    // Money taken in an earlier run whose payment was never recorded.
    ScheduleUnrecordedCardChargesNotice();
    // Writes to QuickBooks whose outcome only the user can settle: asked
    // before a write that could collide, and at each start.
    RegisterUndecidedWriteQuestion();
    // The package's answers are waited for off the window's thread.
    RegisterPackageWait();
}

} // namespace torvane
