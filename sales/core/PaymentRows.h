#pragma once
// One row of the payments list, made from a received payment. The card
// number is masked here, so no full number reaches a grid, a print or an
// export.
#include <cstdint>
#include <string>

#include "platform/remoting/ROTypes.h"

namespace torvane {

class TQBReceivedPayment;

struct TPaymentRow {
    std::string PaymentId;
    std::string CustomerId;
    std::string CustomerName;
    TDateTime TransactionDate = 0;
    std::string RefNumber;
    std::int64_t TotalCents = 0;
    std::string MethodId;
    std::string Method;
    std::string Notes;
    std::string CardNumber; // masked
    std::int32_t ExpMonth = 0;
    std::int32_t ExpYear = 0;
    std::string NameOnCard;
};

TPaymentRow PaymentRowOf(const TQBReceivedPayment& payment);

} // namespace torvane
