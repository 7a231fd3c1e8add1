#pragma once
// The rows of a transactions list as a grid model: the 29 columns of the
// main band, then the billing and the shipping address's six each. Cells
// hold typed values (dates, money as numbers) and show their texts. The
// transactions page and the work-order lookup list their rows through it,
// each in its own look.
#include "app/kit/GridTableModel.h"
#include "sales/core/TransactionRows.h"

namespace torvane {

// How a list shows its rows: the transactions page's look by default.
struct TTransactionModelLook {
    const char* RefNumberCaption = "Item Number";
    // Money as "$1234.56" (not aligned) rather than "1,234.56" to the right.
    bool DollarMoney = false;
};

class TTransactionModel : public TRowListModel<TTransactionRow> {
    Q_OBJECT
public:
    enum TColumn {
        TransactionDateColumn,
        CustomerColumn,
        AmountColumn,
        CustomerIdColumn,
        CustomerMessageIdColumn,
        CustomerMessageColumn,
        TypeColumn,
        ItemNumberColumn,
        SubtotalColumn,
        SalesTaxTotalColumn,
        TotalColumn,
        DueDateColumn,
        FullyInvoicedColumn,
        ManuallyClosedColumn,
        ToBePrintedColumn,
        MemoColumn,
        PONumberColumn,
        SalesRepIdColumn,
        SalesRepColumn,
        ShipDateColumn,
        ShipMethodIdColumn,
        ShipMethodColumn,
        TaxItemIdColumn,
        TaxItemColumn,
        TermsIdColumn,
        TermsColumn,
        WorkOrderIdColumn,
        OpenBalanceColumn,
        TransactionIdColumn,
        BillingAddress1Column,
        BillingAddress2Column,
        BillingCityColumn,
        BillingStateColumn,
        BillingPostalCodeColumn,
        BillingCountryColumn,
        ShippingAddress1Column,
        ShippingAddress2Column,
        ShippingCityColumn,
        ShippingStateColumn,
        ShippingPostalCodeColumn,
        ShippingCountryColumn,
        ColumnCount
    };

    explicit TTransactionModel(QObject* parent = nullptr, TTransactionModelLook look = {});
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Lowers the open balance of the first row of that transaction id
    // (without case); false when no row has it.
    bool LowerOpenBalance(const std::string& transactionId, Currency amount);
    void Clear() { SetRows({}); }

private:
    TTransactionModelLook look_;
};

// Money as the grids show it: "1,234.56".
QString MoneyText(double value);

} // namespace torvane
