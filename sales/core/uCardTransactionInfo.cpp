/*
 * Writes a card charge and its outcome as two sibling qbXML blocks, and reads the transaction id
 * back out of such text. Values go in through XmlElement, so they are escaped on writing and the
 * parser undoes that on reading.
 */
#include "sales/core/uCardTransactionInfo.h"

#include <pugixml.hpp>

#include "sales/core/ibqXml.h"
#include "sales/core/uQBCCCharge.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {
// An element only when there is something to say.
std::string Optional(const char* name, const std::string& value) {
    return value.empty() ? std::string() : XmlElement(name, value);
}
} // namespace

std::string CardTransactionInfo(const TQBCCCharge& charge, const TQBCCResponse& response) {
    // Elements appear in the order they are joined here, and qbXML expects its schema's order, so
    // a new field has to go in at its proper place.
    std::string input = XmlElement("CreditCardNumber", charge.CardNumber) +
                        XmlElement("ExpirationMonth", std::to_string(charge.ExpirationMonth)) +
                        XmlElement("ExpirationYear", std::to_string(charge.ExpirationYear())) +
                        Optional("NameOnCard", charge.NameOnCard) +
                        Optional("CreditCardAddress", charge.StreetAddress) +
                        Optional("CreditCardPostalCode", charge.PostalCode) +
                        XmlElement("TransactionMode", "CardNotPresent") + XmlElement("CreditCardTxnType", "Charge");
    // The result code is written even when it is 0; an empty text leaves its element out
    // altogether.
    std::string result =
        XmlElement("ResultCode", std::to_string(response.Code)) + Optional("ResultMessage", response.Message) +
        Optional("CreditCardTransID", response.TransactionId) +
        Optional("MerchantAccountNumber", response.MerchantAccount) + Optional("AuthorizationCode", response.AuthCode) +
        Optional("AVSStreet", response.AVSStreet) + Optional("AVSZip", response.AVSZip) +
        Optional("CardSecurityCodeMatch", response.CSCMatch) + Optional("ReconBatchID", response.BatchId) +
        Optional("PaymentGroupingCode", response.GroupingCode) + Optional("PaymentStatus", response.PaymentStatus) +
        Optional("TxnAuthorizationTime", response.AuthTime) + Optional("TxnAuthorizationStamp", response.AuthStamp);
    return "<CreditCardTxnInputInfo>" + input + "</CreditCardTxnInputInfo><CreditCardTxnResultInfo>" + result +
           "</CreditCardTxnResultInfo>";
}

std::string CardTransactionId(const std::string& transactionInfo) {
    pugi::xml_document document;
    // The two blocks have no common root, so one is added to give the lookup below a single
    // starting point.
    const std::string wrapped = "<CreditCardTxnInfo>" + transactionInfo + "</CreditCardTxnInfo>";
    if (!document.load_buffer(wrapped.data(), wrapped.size()))
        return {};
    // A null node's child is null again and its value is "", so a missing level gives an empty id,
    // the same answer as unparsable text. These lookups are case-sensitive, unlike ChildNoCase.
    return Trim(
        document.child("CreditCardTxnInfo").child("CreditCardTxnResultInfo").child("CreditCardTransID").child_value());
}

} // namespace torvane
