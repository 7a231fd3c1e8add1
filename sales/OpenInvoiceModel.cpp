/*
 * Puts a grid over the rows of a payment's application. The model keeps no copy: data reads the
 * application's rows directly, and setData passes ticks and amounts to it, reports a refusal
 * through OnRefused and repaints the row. Amounts are whole cents in the application and dollars
 * in the grid's editor.
 */
#include "OpenInvoiceModel.h"

#include <QDate>
#include <cmath>

#include "sales/core/uPaymentApplication.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {
// Dividing by 100.0 keeps the cents: 12345 becomes 123.45.
QVariant Dollars(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }
} // namespace

TOpenInvoiceModel::TOpenInvoiceModel(TPaymentApplication& application, QObject* parent)
    : TGridTableModel({"Pay", "Date", "Number", "Original Amount", "Amount Due", "Payment", "Transaction Id"}, parent),
      application_(application) {}

int TOpenInvoiceModel::RowCount() const { return static_cast<int>(application_.Rows().size()); }

// Nothing happens between the two calls because the application has already changed; they only
// make the views drop their indexes and read everything again.
void TOpenInvoiceModel::Reset() {
    beginResetModel();
    endResetModel();
}

QVariant TOpenInvoiceModel::data(const QModelIndex& index, int role) const {
    if (!HasRow(index))
        return {};
    const TOpenInvoiceRow& row = application_.Rows()[static_cast<std::size_t>(index.row())];
    if (index.column() == PayColumn)
        return role == Qt::CheckStateRole ? QVariant(row.Pay ? Qt::Checked : Qt::Unchecked) : QVariant();
    // The range test relies on the three amount columns standing next to each other in TColumn.
    const bool money = index.column() >= OriginalAmountColumn && index.column() <= PaymentColumn;
    if (role == Qt::TextAlignmentRole && money)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Display gets formatted text, while the editor gets a plain number that setData can convert
    // back.
    const auto amount = [&](std::int64_t cents) {
        return role == Qt::DisplayRole ? QVariant(Q(FormatDollars(cents))) : Dollars(cents);
    };
    switch (index.column()) {
    case DateColumn:
        // Only the first ten characters, the yyyy-MM-dd part, are parsed, so a time after them
        // does no harm. An empty text gives an invalid date.
        return QDate::fromString(Q(row.TxnDate.substr(0, 10)), Qt::ISODate);
    case NumberColumn:
        return Q(row.RefNumber);
    case OriginalAmountColumn:
        return amount(row.OriginalAmount);
    case AmountDueColumn:
        return amount(row.AmountDue);
    case PaymentColumn:
        return amount(row.Payment);
    case TransactionIdColumn:
        return Q(row.TxnId);
    default:
        return {};
    }
}

Qt::ItemFlags TOpenInvoiceModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = TGridTableModel::flags(index);
    if (index.column() == PayColumn)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == PaymentColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TOpenInvoiceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!HasRow(index))
        return false;
    const auto row = static_cast<std::size_t>(index.row());
    bool taken = false;
    if (index.column() == PayColumn && role == Qt::CheckStateRole) {
        // Only a full check counts as a tick; another state clears it.
        taken = application_.SetPay(row, value.toInt() == Qt::Checked);
        if (!taken && OnRefused)
            OnRefused(kAmountUsedUpWarning);
    } else if (index.column() == PaymentColumn && role == Qt::EditRole) {
        bool ok = false;
        const double dollars = value.toDouble(&ok);
        // Text that is no number is turned down here, before the application is asked and without
        // a message.
        if (!ok)
            return false;
        // Rounding matters, since 19.99 * 100.0 comes out just below 1999 and plain truncation
        // would store 1998 cents.
        const std::string error = application_.EnterPayment(row, std::llround(dollars * 100.0));
        taken = error.empty();
        if (!taken && OnRefused)
            OnRefused(error);
    } else {
        return false;
    }
    // A refused tick may still have changed nothing but the box: repaint the row.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    if (OnChanged)
        OnChanged();
    return taken;
}

} // namespace torvane
