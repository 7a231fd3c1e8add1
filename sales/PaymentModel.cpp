/*
 * Turns payment rows into grid cells. PaymentValue picks the raw value for a column, and data then
 * decides by role whether that value or a formatted text goes out. The rows themselves are held by
 * the base class.
 */
#include "PaymentModel.h"

#include "sales/TransactionModel.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The captions in the constructor must follow the order of TColumn, because the cases here go by
// the enum and the headings by position.
QVariant PaymentValue(const TPaymentRow& row, int column) {
    using M = TPaymentModel;
    switch (column) {
    case M::PaymentIdColumn:
        return Q(row.PaymentId);
    case M::CustomerIdColumn:
        return Q(row.CustomerId);
    case M::CustomerNameColumn:
        return Q(row.CustomerName);
    case M::TransactionDateColumn:
        return TGridTableModel::DateValueOf(row.TransactionDate);
    case M::RefNumberColumn:
        return Q(row.RefNumber);
    case M::AmountColumn:
        // Cents become dollars, so 2550 gives 25.5.
        return static_cast<double>(row.TotalCents) / 100.0;
    case M::MethodIdColumn:
        return Q(row.MethodId);
    case M::MethodColumn:
        return Q(row.Method);
    case M::MemoColumn:
        return Q(row.Notes);
    case M::CardNumberColumn:
        return Q(row.CardNumber);
    case M::ExpMonthColumn:
        return row.ExpMonth;
    case M::ExpYearColumn:
        return row.ExpYear;
    case M::NameOnCardColumn:
        return Q(row.NameOnCard);
    default:
        return {};
    }
}

} // namespace

TPaymentModel::TPaymentModel(QObject* parent)
    : TRowListModel<TPaymentRow>({"Payment Id", "Customer Id", "Customer Name", "Transaction Date", "Reference Number",
                                  "Total Amount", "Payment Method Id", "Payment Method", "Notes", "Card Number",
                                  "Exp Month", "Exp Year", "Name on Card"},
                                 parent) {}

QVariant TPaymentModel::data(const QModelIndex& index, int role) const {
    if (!HasRow(index))
        return {};
    // Alignment is answered before the role filter below, which would otherwise turn it away.
    if (role == Qt::TextAlignmentRole && index.column() == AmountColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant value = PaymentValue(RowAt(index), index.column());
    // Only the display role gets money text; the edit role keeps the double, so code reading it
    // has a number to work with.
    if (role == Qt::DisplayRole && index.column() == AmountColumn)
        return MoneyText(value.toDouble());
    return value;
}

} // namespace torvane
