#pragma once
// TWorkOrderLookupForm: the modal dialog in which the user picks one open
// work order from those dated in a range. Refresh rereads the shared
// work-order list for the range; fully invoiced and manually closed orders
// are left out. The chosen order stays owned by that list.
#include <QDialog>

#include "platform/SysUtils.h"

class QDateEdit;
class QPushButton;

namespace torvane {

class TGridView;
class TibqSalesOrder;
class TWorkOrderRowsModel;

inline constexpr int kWorkOrderLookupHelpContext = 42;

class TWorkOrderLookupForm : public QDialog {
    Q_OBJECT
public:
    enum TColumn {
        TransactionDateColumn,
        CustomerColumn,
        AmountColumn,
        CustomerIdColumn,
        CustomerMessageIdColumn,
        CustomerMessageColumn,
        WorkOrderNumberColumn,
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
        // The two address bands, hidden.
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

    explicit TWorkOrderLookupForm(QWidget* parent = nullptr);
    ~TWorkOrderLookupForm() override;

    TGridView* SalesOrderView() const { return view_; }
    QPushButton* OkButton() const { return ok_; }
    void SetDateRange(TDateTime from, TDateTime to);

    // Rereads the range's work orders and lists the open ones.
    void Refresh();
    // The focused row's order in the shared list; null when none.
    TibqSalesOrder* GetSelectedWorkOrder() const;

protected:
    // Delete clears a date edit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateOk();
    void Choose();

    QDateEdit* fromDateEdit_;
    QDateEdit* toDateEdit_;
    TGridView* view_;
    TWorkOrderRowsModel* model_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* helpButton_;
};

} // namespace torvane
