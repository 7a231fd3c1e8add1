#pragma once
// The rows of the payments page as a grid model: the nine columns of the
// payment, then the four of its card (the number masked).
#include "app/kit/GridTableModel.h"
#include "sales/core/PaymentRows.h"

namespace torvane {

class TPaymentModel : public TRowListModel<TPaymentRow> {
    Q_OBJECT
public:
    enum TColumn {
        PaymentIdColumn,
        CustomerIdColumn,
        CustomerNameColumn,
        TransactionDateColumn,
        RefNumberColumn,
        AmountColumn,
        MethodIdColumn,
        MethodColumn,
        MemoColumn,
        CardNumberColumn,
        ExpMonthColumn,
        ExpYearColumn,
        NameOnCardColumn,
        ColumnCount
    };

    explicit TPaymentModel(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void Clear() { SetRows({}); }
};

} // namespace torvane
