/*
 * Builds a report dialog with a transaction-type choice and an Export button added to its base
 * form. Reporting and exporting share one path: a hidden transactions page is created, filled from
 * the chosen type and criteria, then printed or exported once its list is filled. The dialog owns
 * that page until the next run replaces it.
 */
#include "fTransactionReportSettings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "sales/ListPageFill.h"
#include "sales/core/TransactionTypes.h"
#include "sales/fTransactions.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kTransactionReportHelp = 77;

} // namespace

TTransactionReportSettingsForm::TTransactionReportSettingsForm(QWidget* parent)
    : TListReportSettingsForm(parent), typeCombo_(new QComboBox(this)),
      exportButton_(new QPushButton(QStringLiteral("Export"), this)) {
    setObjectName(QStringLiteral("TransactionReportSettingsForm"));
    SetHelpContext(kTransactionReportHelp);
    typeCombo_->setObjectName(QStringLiteral("TransactionTypeCombo"));
    for (const std::string& name : TransactionTypeNames())
        typeCombo_->addItem(CellText(Q(name)));
    // The combo's index is later passed on as the type itself, so the names must stay in the order
    // of the type numbers.
    typeCombo_->setCurrentIndex(kAnyTransactionType);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Transaction Type:"), this));
    row->addWidget(typeCombo_, 1);
    ChoicesLayout()->addLayout(row);
    exportButton_->setObjectName(QStringLiteral("PngBitBtn4"));
    // Keeps the last two layout entries at the end: with four present, the button goes in at index
    // 2.
    ButtonsLayout()->insertWidget(ButtonsLayout()->count() - 2, exportButton_);
    connect(exportButton_, &QPushButton::clicked, this, Guarded([this] { Export(); }));
    SetItemNoun("transaction");
    SetItemsNoun("transactions");
}

TTransactionReportSettingsForm::~TTransactionReportSettingsForm() = default;

template <class F> void TTransactionReportSettingsForm::WithFilledPage(F action) {
    // A newer report or export drops the list still being read.
    page_ = std::make_unique<TTransactionsPage>(this);
    page_->hide();
    page_->SetBlackAndWhite(true);
    page_->PopulateFromSearchCriteria(typeCombo_->currentIndex(), Criteria());
    // The action may run after this method has returned, so it is captured by copy, and the page
    // is held in page_ rather than in a local.
    page_->ListFill().WhenFilled([page = page_.get(), action] { action(*page); });
}

void TTransactionReportSettingsForm::Report() {
    WithFilledPage([](TTransactionsPage& page) { page.Print(); });
}

void TTransactionReportSettingsForm::Export() {
    WithFilledPage([](TTransactionsPage& page) { page.ExportToFile(); });
}

} // namespace torvane
