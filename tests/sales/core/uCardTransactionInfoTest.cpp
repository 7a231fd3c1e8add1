// The card-transaction information of a charged payment: the input and result
// elements the receive-payment request accepts, values escaped, no security
// code.
#include <gtest/gtest.h>

#include "sales/core/ibqReceivePayment.h"
#include "sales/core/uCardTransactionInfo.h"
#include "sales/core/uQBCCCharge.h"

namespace torvane::test {
namespace {

// No address is given and the result code is left alone, so the code must come out as 0 by
// default.
TEST(CardTransactionInfoTest, InputAndResultOfTheCharge) {
    TQBCCCharge charge;
    charge.CardNumber = "4111111111111111";
    charge.ExpirationMonth = 7;
    // The two-digit year goes through a setter; 31 must be written as 2031 below.
    charge.SetExpirationYear(31);
    charge.NameOnCard = "Dues & Sons";
    charge.SecurityCode = 987;
    TQBCCResponse response;
    response.Message = "Approved";
    response.TransactionId = "T<1>";
    const std::string info = CardTransactionInfo(charge, response);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // pins the text as a prefix of info.
    EXPECT_EQ(info.rfind("<CreditCardTxnInputInfo><CreditCardNumber>4111111111111111</CreditCardNumber>"
                         "<ExpirationMonth>7</ExpirationMonth><ExpirationYear>2031</ExpirationYear>"
                         "<NameOnCard>Dues &amp; Sons</NameOnCard>",
                         0),
              0u)
        << info;
    EXPECT_NE(info.find("<CreditCardTxnResultInfo><ResultCode>0</ResultCode><ResultMessage>Approved</ResultMessage>"
                        "<CreditCardTransID>T&lt;1&gt;</CreditCardTransID>"),
              std::string::npos)
        << info;
    // No other value set here contains the digits 987, so finding them would mean the security
    // code was written.
    EXPECT_EQ(info.find("987"), std::string::npos);
    EXPECT_EQ(info.find("CreditCardAddress"), std::string::npos);
}

} // namespace
} // namespace torvane::test
