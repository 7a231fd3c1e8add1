#pragma once
// The apply-payments grid's rows: a customer's open invoices over the
// payment's application (rows in load order), with the Pay tick and the
// Payment cell editable through the application's rules. A refused entry
// is told to the frame, which shows it; the old value stays.
#include <functional>
#include <string>

#include "app/kit/GridTableModel.h"

namespace torvane {

class TPaymentApplication;

class TOpenInvoiceModel : public TGridTableModel {
    Q_OBJECT
public:
    enum TColumn {
        PayColumn,
        DateColumn,
        NumberColumn,
        OriginalAmountColumn,
        AmountDueColumn,
        PaymentColumn,
        TransactionIdColumn
    };

    TOpenInvoiceModel(TPaymentApplication& application, QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The rows anew after the application changed as a whole.
    void Reset();
    // What the user tried that the rules refused (the message to show).
    std::function<void(const std::string& message)> OnRefused;
    // A tick or a payment was taken.
    std::function<void()> OnChanged;

protected:
    int RowCount() const override;

private:
    TPaymentApplication& application_;
};

} // namespace torvane
