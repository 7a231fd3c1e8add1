/*
 * Sets up the search frame for payments and supplies its two steps: opening the payments page and
 * filling it from the criteria.
 */
#include "fPaymentSelect.h"

#include "app/kit/AppHelp.h"
#include "app/kit/GridView.h"
#include "app/kit/NullableDateEdit.h"
#include "app/shell/ShellServices.h"
#include "sales/fPayments.h"

namespace torvane {

namespace {

constexpr int kPaymentSelectHelp = 67;

} // namespace

TPaymentSelectFrame::TPaymentSelectFrame(QWidget* owner) : TListSearchFrame(owner) {
    setObjectName(QStringLiteral("PaymentSelectFrame"));
    SetWidgetHelpContext(*this, kPaymentSelectHelp);
    SetNoun(QStringLiteral("Payments"));
    ResetActionExecute();
    // The default span reaches from a week ago to today, both set after the reset so that they
    // stand: on the 10th it is the 3rd to the 10th.
    const QDate today = QDate::currentDate();
    FromDateEdit()->SetDate(today.addDays(-7));
    ToDateEdit()->SetDate(today);
}

TPaymentSelectFrame::~TPaymentSelectFrame() = default;

TBasePage* TPaymentSelectFrame::OpenListPage() { return OpenShellPage<TPaymentsPage>(); }

void TPaymentSelectFrame::Populate(TBasePage& page, const TListCriteria& criteria) {
    // Valid only for a page of the type OpenListPage opens.
    auto& payments = static_cast<TPaymentsPage&>(page);
    // The grid takes the focus however the search ends.
    struct TFocusGrid {
        TPaymentsPage& Page;
        ~TFocusGrid() { Page.PaymentView()->setFocus(); }
    } focus{payments};
    payments.PopulateFromSearchCriteria(criteria);
}

} // namespace torvane
