/*
 * Adds an Export button to the list report dialog and runs both actions on a hidden payments page.
 * Each press builds a new page, fills it from the criteria and acts once the rows are there.
 */
#include "fPaymentReportSettings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <memory>

#include "sales/ListPageFill.h"
#include "sales/fPayments.h"
#include "utils/ExceptionChain.h"

namespace torvane {

TPaymentReportSettingsForm::TPaymentReportSettingsForm(QWidget* parent)
    : TListReportSettingsForm(parent), exportButton_(new QPushButton(QStringLiteral("Export"), this)) {
    setObjectName(QStringLiteral("PaymentReportSettingsForm"));
    exportButton_->setObjectName(QStringLiteral("PngBitBtn4"));
    // Report and Cancel are the last two items, so the new button lands just before Report.
    ButtonsLayout()->insertWidget(ButtonsLayout()->count() - 2, exportButton_);
    connect(exportButton_, &QPushButton::clicked, this, Guarded([this] { Export(); }));
    SetItemsNoun("payments");
    SetItemNoun("payment");
}

// Defined here because the header only forward-declares TPaymentsPage, and unique_ptr needs the
// complete type to delete it.
TPaymentReportSettingsForm::~TPaymentReportSettingsForm() = default;

template <class F> void TPaymentReportSettingsForm::WithFilledPage(F action) {
    // A newer report or export drops the list still being read.
    page_ = std::make_unique<TPaymentsPage>(this);
    page_->hide();
    page_->SetBlackAndWhite(true);
    page_->PopulateFromSearchCriteria(Criteria());
    // The raw pointer stays valid only while page_ keeps this page.
    page_->ListFill().WhenFilled([page = page_.get(), action] { action(*page); });
}

void TPaymentReportSettingsForm::Report() {
    WithFilledPage([](TPaymentsPage& page) { page.Print(); });
}

void TPaymentReportSettingsForm::Export() {
    WithFilledPage([](TPaymentsPage& page) { page.ExportGrid(); });
}

} // namespace torvane
