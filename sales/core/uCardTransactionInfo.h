#pragma once
// The card-transaction information a received payment carries into the
// package after its card was charged: what was charged (the card, never its
// security code) and what the merchant service answered, as the
// CreditCardTxnInputInfo and CreditCardTxnResultInfo elements the
// receive-payment request takes.
#include <string>

namespace torvane {

class TQBCCCharge;
class TQBCCResponse;

std::string CardTransactionInfo(const TQBCCCharge& charge, const TQBCCResponse& response);

// The merchant service's id of the charge (CreditCardTransID of
// CreditCardTxnResultInfo) in such information; empty when there is none.
std::string CardTransactionId(const std::string& transactionInfo);

} // namespace torvane
