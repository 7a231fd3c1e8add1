/*
 * Adds one customer payment to the package and keeps the returned Ret and its TxnID. The
 * applications of an atCustom payment must be set through Config before Add, which writes them
 * into the request as markup.
 */
#include "ibqReceivePayment.h"

#include <pugixml.hpp>

#include <initializer_list>

#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Whether markup is well-formed and its top-level nodes are elements with
// one of the names (blanks between them allowed).
bool HoldsOnly(const std::string& markup, std::initializer_list<const char*> names) {
    pugi::xml_document document;
    // The added root lets several sibling elements, or none at all, parse as one document; empty
    // markup therefore passes.
    const std::string wrapped = "<x>" + markup + "</x>";
    if (!document.load_buffer(wrapped.data(), wrapped.size()))
        return false;
    for (const pugi::xml_node& child : document.first_child().children()) {
        if (child.type() == pugi::node_pcdata && Trim(child.value()).empty())
            continue;
        bool known = false;
        // Names are compared with case, and text between the elements is refused unless it is
        // blank.
        for (const char* name : names)
            known = known || (child.type() == pugi::node_element && std::string(child.name()) == name);
        if (!known)
            return false;
    }
    return true;
}

} // namespace

std::string TibqReceivePayment::Config(const std::string& entry) {
    const TConfigRequest request = ParseConfigEntry(entry);
    if (!SameTextAscii(request.Name, "AppliedToTransactionDetails"))
        RaiseUnknownConfigEntry(request.Name);
    if (!request.Set)
        return applications_;
    const std::string& value = request.Value;
    // Checked before it is stored, so a refused value leaves the earlier applications in place; an
    // empty value clears them.
    if (!HoldsOnly(value, {"AppliedToTxnAdd"}))
        RaiseError(qb_codes::kBadArgument, "AppliedToTransactionDetails must hold AppliedToTxnAdd elements only.");
    applications_ = value;
    return {};
}

void TibqReceivePayment::Add() {
    if (!HoldsOnly(CreditCardTxnInfo, {"CreditCardTxnInputInfo", "CreditCardTxnResultInfo"}))
        RaiseError(qb_codes::kBadArgument, "The card transaction information is not well-formed.");
    // qbXML fixes the order of these elements, so a new one must go in at its schema position.
    // When both are set, the list id wins over the name.
    std::string fields =
        "<CustomerRef>" +
        (CustomerId.empty() ? XmlElement("FullName", CustomerName) : XmlElement("ListID", CustomerId)) +
        "</CustomerRef>";
    if (!TransactionDate.empty())
        fields += XmlElement("TxnDate", TransactionDate);
    if (!RefNumber.empty())
        fields += XmlElement("RefNumber", RefNumber);
    fields += XmlElement("TotalAmount", QBAmountText(Amount));
    if (!PaymentMethodId.empty())
        fields += "<PaymentMethodRef>" + XmlElement("ListID", PaymentMethodId) + "</PaymentMethodRef>";
    if (!Memo.empty())
        fields += XmlElement("Memo", Memo);
    if (!CreditCardTxnInfo.empty())
        fields += "<CreditCardTxnInfo>" + CreditCardTxnInfo + "</CreditCardTxnInfo>";
    // A payment for future transactions leaves out the stored applications, but they stay in the
    // object for a later Add.
    fields += ApplyTo == atFutureTransactions ? std::string("<IsAutoApply>false</IsAutoApply>") : applications_;
    const std::string ret = ExchangeForRet("<ReceivePaymentAddRq><ReceivePaymentAdd>" + fields +
                                               "</ReceivePaymentAdd></ReceivePaymentAddRq>",
                                           "ReceivePaymentAddRs", "ReceivePaymentRet");
    if (ret.empty())
        RaiseError(qb_codes::kUnreadableAnswer, "The accounting package did not return the added payment.");
    pugi::xml_document document;
    document.load_buffer(ret.data(), ret.size());
    // Set only after a returned payment, so a failed Add leaves the values of the one before.
    txnId_ = PathText(document.document_element(), "TxnID");
    aggregate_ = ret;
}

} // namespace torvane
