/*
 * Copies a received payment into a flat list row, converting the total to cents and masking the
 * card number on the way.
 */
#include "PaymentRows.h"

#include "sales/core/uPaymentReceipt.h"
#include "sales/core/uQBReceivedPayments.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

TPaymentRow PaymentRowOf(const TQBReceivedPayment& payment) {
    TPaymentRow row;
    row.PaymentId = payment.TxnID;
    row.CustomerId = payment.CustomerListID;
    row.CustomerName = payment.CustomerFullName;
    row.TransactionDate = payment.TxnDate;
    row.RefNumber = payment.RefNumber;
    row.TotalCents = CentsOf(payment.TotalAmount);
    row.MethodId = payment.PaymentMethodListID;
    row.Method = payment.PaymentMethodName;
    row.Notes = payment.Memo;
    // A payment without a card number keeps an empty field and is not put through the masking.
    row.CardNumber = payment.Card.CardNumber.empty() ? std::string() : MaskCardNumber(payment.Card.CardNumber);
    row.ExpMonth = payment.Card.ExpirationMonth;
    row.ExpYear = payment.Card.ExpirationYear();
    row.NameOnCard = payment.Card.NameOnCard;
    return row;
}

} // namespace torvane
