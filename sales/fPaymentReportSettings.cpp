#include "fPaymentReportSettings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <memory>

#include "sales/fPayments.h"
#include "utils/ExceptionChain.h"

namespace torvane {

TPaymentReportSettingsForm::TPaymentReportSettingsForm(QWidget* parent)
    : TListReportSettingsForm(parent), exportButton_(new QPushButton(QStringLiteral("Export"), this)) {
    setObjectName(QStringLiteral("PaymentReportSettingsForm"));
    exportButton_->setObjectName(QStringLiteral("PngBitBtn4"));
    ButtonsLayout()->insertWidget(ButtonsLayout()->count() - 2, exportButton_);
    connect(exportButton_, &QPushButton::clicked, this, Guarded([this] { Export(); }));
    SetItemsNoun("payments");
    SetItemNoun("payment");
}

TPaymentReportSettingsForm::~TPaymentReportSettingsForm() = default;

template <class F> void TPaymentReportSettingsForm::WithFilledPage(F action) {
    const auto page = std::make_unique<TPaymentsPage>(this);
    page->hide();
    page->SetBlackAndWhite(true);
    page->PopulateFromSearchCriteria(Criteria());
    action(*page);
}

void TPaymentReportSettingsForm::Report() {
    WithFilledPage([](TPaymentsPage& page) { page.Print(); });
}

void TPaymentReportSettingsForm::Export() {
    WithFilledPage([](TPaymentsPage& page) { page.ExportGrid(); });
}

} // namespace torvane
