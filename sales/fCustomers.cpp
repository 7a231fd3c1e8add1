/*
 * Fills a page with the customer picker and drives it. The constructor shows letter A straight
 * away, before the page is activated. The first activation then moves the focus to the tree,
 * selects its first row and fits the visible columns, and a refresh goes on to the picker's own
 * reread of the list.
 */
#include "fCustomers.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include "app/kit/AppHelp.h"
#include "app/kit/GridView.h"
#include "sales/fCustomerSelect.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

TCustomersPage::TCustomersPage(QWidget* owner) : TBasePage(owner), customerSelect_(new TCustomerSelectPage(this)) {
    setObjectName(QStringLiteral("CustomersPage"));
    SetWidgetHelpContext(*this, kCustomersHelpContext);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(customerSelect_);
    connect(customerSelect_->CustomerTreeList(), &QAbstractItemView::doubleClicked, this,
            [this] { RunGuarded([this] { customerSelect_->EditCustomer(); }); });

    // The active window waits while the first letter is read; it gets back
    // the state it had.
    QWidget* active = QApplication::activeWindow();
    const bool wasEnabled = active && active->isEnabled();
    if (active)
        active->setEnabled(false);
    {
        TWaitScope wait;
        RunGuarded([this] { customerSelect_->ShowLetter("A"); });
    }
    if (active)
        active->setEnabled(wasEnabled);
}

TCustomersPage::~TCustomersPage() = default;

void TCustomersPage::PageActivated() {
    TBasePage::PageActivated();
    // The base class handles each activation, but the rest runs once, so coming back to the page
    // keeps the row and the column widths the user left.
    if (activated_)
        return;
    activated_ = true;
    TGridView* tree = customerSelect_->CustomerTreeList();
    tree->setFocus();
    const QModelIndex first = tree->Proxy()->index(0, TCustomerSelectPage::CustomerNameColumn);
    // The tree has no first row while the customer list is still being read; nothing is selected
    // then. The current index is one cell, so the whole row is selected separately.
    if (first.isValid()) {
        tree->setCurrentIndex(first);
        tree->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    for (int column = 0; column < tree->header()->count(); ++column)
        if (!tree->header()->isSectionHidden(column))
            tree->resizeColumnToContents(column);
}

void TCustomersPage::RefreshPage() {
    TBasePage::RefreshPage();
    customerSelect_->Refresh();
}

bool TCustomersPage::CanRefreshPage() { return true; }

} // namespace torvane
