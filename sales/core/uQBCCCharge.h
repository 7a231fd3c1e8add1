#pragma once
// A card charge and what the merchant service answered to it. The charge
// record also carries the card data of a received payment.
#include <cstdint>
#include <string>

#include "platform/remoting/ROTypes.h"

namespace torvane {

class TQBCCCharge {
public:
    std::int32_t SecurityCode = 0;
    std::int32_t ExpirationMonth = 0;
    std::string CardNumber;
    std::string NameOnCard;
    std::string PostalCode;
    std::string StreetAddress;
    Currency Amount;

    std::int32_t ExpirationYear() const { return ExpirationYear_; }
    // Two- and three-digit years are read as this century's (9 is 2009,
    // 999 is 2999); four-digit years are kept.
    void SetExpirationYear(std::int32_t year) { ExpirationYear_ = year < 1000 ? year + 2000 : year; }

private:
    std::int32_t ExpirationYear_ = 0;
};

class TQBCCResponse {
public:
    std::string AuthCode;
    std::string AuthStamp;
    std::string AuthTime;
    std::string AVSStreet;
    std::string AVSZip;
    std::string BatchId;
    // The service's result text, passed on as the payment's card
    // transaction information.
    std::string TransactionInfo;
    // The response code as a number; 0 when the service's text is not one.
    std::int32_t Code = 0;
    std::string CSCMatch;
    std::string GroupingCode;
    std::string MerchantAccount;
    std::string Message;
    std::string PaymentStatus;
    std::string TransactionId;
};

} // namespace torvane
