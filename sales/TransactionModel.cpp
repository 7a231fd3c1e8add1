/*
 * Turns transaction rows into grid cells. For a cell, data() has TransactionValue pick the row's
 * field by column as a typed value, and only the display role turns money into text, in the way
 * the model's look asks for. The order of TColumn ties the parts together: the captions follow it,
 * and the address columns are found by their distance from the first of their block.
 * LowerOpenBalance changes a row in place and tells the views itself.
 */
#include "TransactionModel.h"

#include <QLocale>
#include <cmath>

#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Whole cents become dollars: 123456 gives 1234.56.
QVariant MoneyValue(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }
// An absent amount gives an invalid value, so its cell stays blank instead of showing 0.00.
QVariant MoneyValue(const std::optional<std::int64_t>& cents) { return cents ? MoneyValue(*cents) : QVariant(); }
// Keeps unknown apart from false: without a value the cell is empty.
QVariant Flag(const std::optional<bool>& value) { return value ? QVariant(*value) : QVariant(); }
QVariant Date(TDateTime value) { return TGridTableModel::DateValueOf(value); }

// The part is the column's offset within its address block, 0 for the first address line up to 5
// for the country. The caller checks the range, so the default case is only ever the country.
QVariant AddressCell(const TTransactionAddress& address, int part) {
    switch (part) {
    case 0:
        return Q(address.Address1);
    case 1:
        return Q(address.Address2);
    case 2:
        return Q(address.City);
    case 3:
        return Q(address.State);
    case 4:
        return Q(address.PostalCode);
    default:
        return Q(address.Country);
    }
}

QVariant TransactionValue(const TTransactionRow& row, int column) {
    using M = TTransactionModel;
    switch (column) {
    case M::TransactionDateColumn:
        return Date(row.TransactionDate);
    case M::CustomerColumn:
        return Q(row.Customer);
    case M::AmountColumn:
        // A plain whole number, not cents: it is not divided by 100, and IsTransactionMoneyColumn
        // leaves it out, so it shows without money formatting.
        return row.Amount ? QVariant(static_cast<qlonglong>(*row.Amount)) : QVariant();
    case M::CustomerIdColumn:
        return Q(row.CustomerId);
    case M::CustomerMessageIdColumn:
        return Q(row.CustomerMessageId);
    case M::CustomerMessageColumn:
        return Q(row.CustomerMessage);
    case M::TypeColumn:
        return Q(row.Type);
    case M::ItemNumberColumn:
        return Q(row.RefNumber);
    case M::SubtotalColumn:
        return MoneyValue(row.SubtotalCents);
    case M::SalesTaxTotalColumn:
        return MoneyValue(row.SalesTaxTotalCents);
    case M::TotalColumn:
        return MoneyValue(row.TotalCents);
    case M::DueDateColumn:
        return Date(row.DueDate);
    case M::FullyInvoicedColumn:
        return Flag(row.FullyInvoiced);
    case M::ManuallyClosedColumn:
        return Flag(row.ManuallyClosed);
    case M::ToBePrintedColumn:
        return Flag(row.ToBePrinted);
    case M::MemoColumn:
        return Q(row.Memo);
    case M::PONumberColumn:
        return Q(row.PONumber);
    case M::SalesRepIdColumn:
        return Q(row.SalesRepId);
    case M::SalesRepColumn:
        return Q(row.SalesRep);
    case M::ShipDateColumn:
        return Date(row.ShipDate);
    case M::ShipMethodIdColumn:
        return Q(row.ShipMethodId);
    case M::ShipMethodColumn:
        return Q(row.ShipMethod);
    case M::TaxItemIdColumn:
        return Q(row.TaxItemId);
    case M::TaxItemColumn:
        return Q(row.TaxItem);
    case M::TermsIdColumn:
        return Q(row.TermsId);
    case M::TermsColumn:
        return Q(row.Terms);
    case M::WorkOrderIdColumn:
        return Q(row.WorkOrderId);
    case M::OpenBalanceColumn:
        return MoneyValue(row.OpenBalanceCents);
    case M::TransactionIdColumn:
        return Q(row.TransactionId);
    default:
        break;
    }
    // The main band fills columns 0 to 28, so billing starts at 29 and shipping at 35. Column 32
    // gives part 3, the billing state; column 38 gives the shipping state. New address columns
    // must keep both blocks in AddressCell's order.
    if (column >= M::BillingAddress1Column && column <= M::BillingCountryColumn)
        return AddressCell(row.Billing, column - M::BillingAddress1Column);
    if (column >= M::ShippingAddress1Column && column <= M::ShippingCountryColumn)
        return AddressCell(row.Shipping, column - M::ShippingAddress1Column);
    return {};
}

// The sign is taken off first so that it lands before the dollar sign: -5 gives "-$5.00". There is
// no thousands separator, so 1234.5 gives "$1234.50".
QString DollarAmountText(double value) {
    const QString digits = QString::number(std::abs(value), 'f', 2);
    return value < 0 ? QStringLiteral("-$") + digits : QStringLiteral("$") + digits;
}

// One caption per TColumn value, in the same order; a column added to the enum needs its caption
// at the same position here. The address captions come twice, for billing and then shipping.
std::vector<const char*> TransactionCaptions(const TTransactionModelLook& look) {
    return {"Transaction Date",
            "Customer",
            "Amount",
            "Customer Id",
            "Customer Message Id",
            "Customer Message",
            "Type",
            look.RefNumberCaption,
            "Subtotal",
            "Sales Tax Total",
            "Total",
            "Due Date",
            "Fully Invoiced",
            "Manually Closed",
            "To Be Printed",
            "Memo",
            "PO Number",
            "Sales Rep Id",
            "Sales Rep",
            "Ship Date",
            "Ship Method Id",
            "Ship Method",
            "Tax Item Id",
            "Tax Item",
            "Terms Id",
            "Terms",
            "Work Order Id",
            "Open Balance",
            "Transaction Id",
            "Address 1",
            "Address 2",
            "City",
            "State",
            "Postal Code",
            "Country",
            "Address 1",
            "Address 2",
            "City",
            "State",
            "Postal Code",
            "Country"};
}

bool IsTransactionMoneyColumn(int column) {
    using M = TTransactionModel;
    return column == M::SubtotalColumn || column == M::SalesTaxTotalColumn || column == M::TotalColumn ||
           column == M::OpenBalanceColumn;
}

} // namespace

// The locale is fixed, so the separators do not change with the computer's regional settings.
QString MoneyText(double value) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 2); }

// The captions come from the parameter, since the base class is built before look_ is set.
TTransactionModel::TTransactionModel(QObject* parent, TTransactionModelLook look)
    : TRowListModel<TTransactionRow>(TransactionCaptions(look), parent), look_(look) {}

QVariant TTransactionModel::data(const QModelIndex& index, int role) const {
    if (!HasRow(index))
        return {};
    const bool money = IsTransactionMoneyColumn(index.column());
    if (role == Qt::TextAlignmentRole && money && !look_.DollarMoney)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant value = TransactionValue(RowAt(index), index.column());
    // The edit role skips this and gets the bare number. The validity test keeps a missing amount
    // from being shown as zero.
    if (role == Qt::DisplayRole && money && value.isValid())
        return look_.DollarMoney ? DollarAmountText(value.toDouble()) : MoneyText(value.toDouble());
    return value;
}

bool TTransactionModel::LowerOpenBalance(const std::string& transactionId, Currency amount) {
    std::vector<TTransactionRow>& rows = RowList();
    // The qualified name reaches the free function, which this method's own name would otherwise
    // hide.
    if (!torvane::LowerOpenBalance(rows, transactionId, amount))
        return false;
    const int at = IndexOfTransaction(rows, transactionId);
    // The row was changed directly in the list, without a model reset, so views learn of the new
    // balance only from this signal, which covers just the one cell.
    emit dataChanged(index(at, OpenBalanceColumn), index(at, OpenBalanceColumn));
    return true;
}

} // namespace torvane
