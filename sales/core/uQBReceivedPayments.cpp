/*
 * Asks the accounting package for received payments and turns each record into a payment with its
 * card data and invoices. Query builds the request with RequestText, sends it and takes the
 * records in slices through ReadRecords, while ReadResponse serves a complete response text. Both
 * end in ReadPayment, which adds the payment to the list before reading its fields, so a
 * conversion error leaves a partly filled last entry. SetConnection has to come before Query.
 */
#include "uQBReceivedPayments.h"

#include <pugixml.hpp>

#include "sales/core/QBPagedQuery.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"
#include "utils/OwnedItems.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Text and comments between the elements are passed over. The value is the child's own text, so it
// is empty for a child that holds only further elements, such as CustomerRef.
template <class Visit> void ForEachField(const pugi::xml_node& parent, Visit visit) {
    for (const pugi::xml_node& child : parent.children())
        if (child.type() == pugi::node_element)
            visit(child, std::string(child.text().get()));
}

void ReadCard(const pugi::xml_node& input, TQBCCCharge& card) {
    ForEachField(input, [&](const pugi::xml_node& field, const std::string& value) {
        if (IsNamed(field, "CreditCardNumber"))
            card.CardNumber = value;
        else if (IsNamed(field, "ExpirationMonth"))
            card.ExpirationMonth = QBInteger(value);
        else if (IsNamed(field, "ExpirationYear"))
            card.SetExpirationYear(QBInteger(value));
        else if (IsNamed(field, "NameOnCard"))
            card.NameOnCard = value;
        else if (IsNamed(field, "CreditCardAddress"))
            card.StreetAddress = value;
        else if (IsNamed(field, "CreditCardPostalCode"))
            card.PostalCode = value;
    });
}

// BalanceRemaining is parked in AmountDue, and Amount is added only after all fields are read, so
// their order does not matter: 70.00 remaining and 30.00 applied give 100.00 due.
void ReadApplication(const pugi::xml_node& applied, TQBInvoicePayment& entry) {
    ForEachField(applied, [&](const pugi::xml_node& field, const std::string& value) {
        if (IsNamed(field, "TxnID"))
            entry.TxnID = value;
        else if (IsNamed(field, "TxnDate"))
            entry.TxnDate = ISOToDateTime(value);
        else if (IsNamed(field, "RefNumber"))
            entry.RefNumber = value;
        else if (IsNamed(field, "BalanceRemaining"))
            entry.AmountDue = QBCurrency(value);
        else if (IsNamed(field, "Amount"))
            entry.Amount = QBCurrency(value);
    });
    // What the invoice was owed before this payment.
    entry.AmountDue = Currency::FromRaw(entry.AmountDue.Value + entry.Amount.Value);
}

} // namespace

// Each entry is allocated on its own, so the returned pointer stays valid while the list grows.
TQBInvoicePayment* TQBInvoicePaymentList::AddEntry() {
    items_.push_back(std::make_unique<TQBInvoicePayment>());
    return items_.back().get();
}

TQBInvoicePayment* TQBInvoicePaymentList::GetItem(std::int32_t index) const { return OwnedItemAt(items_, index); }

TQBReceivedPayment* TQBReceivedPaymentList::GetItem(std::int32_t index) const { return OwnedItemAt(items_, index); }

TQBReceivedPayment* TQBReceivedPaymentList::AddPayment() {
    items_.push_back(std::make_unique<TQBReceivedPayment>());
    return items_.back().get();
}

// At most one filter is sent: the reference number wins over the customer, and the customer over
// the dates. With a reference number and a name, only RefNumber goes out; with nothing given, the
// query is unfiltered.
std::string TQBReceivedPaymentList::RequestText(const std::string& customerFullName, const std::string& refNumber,
                                                TDateTime fromDate, TDateTime toDate, bool version41) {
    std::string query;
    if (!refNumber.empty())
        query += XmlElement("RefNumber", refNumber);
    else if (!customerFullName.empty())
        query += "<EntityFilter>" + XmlElement("FullName", customerFullName) + "</EntityFilter>";
    else if (fromDate > 0 || toDate > 0) {
        // Either end may stay open: with only fromDate given, the filter holds FromTxnDate alone.
        query += "<TxnDateRangeFilter>";
        if (fromDate > 0)
            query += XmlElement("FromTxnDate", QBDateText(fromDate));
        if (toDate > 0)
            query += XmlElement("ToTxnDate", QBDateText(toDate));
        query += "</TxnDateRangeFilter>";
    }
    // The element list follows the filter because qbXML fixes the order of elements. It also
    // limits what the answer holds, so a field newly read in ReadPayment must be listed too.
    if (version41)
        query += IncludeRetElements(QBReceivedPaymentElements());
    return QBXMLRequestText(version41 ? "4.1" : "3.0", "<ReceivePaymentQueryRq>" + query + "</ReceivePaymentQueryRq>");
}

void TQBReceivedPaymentList::ReadResponse(const std::string& response) {
    const TQBResponseReader reader(response);
    for (const pugi::xml_node& ret : reader.Rets("ReceivePaymentQueryRq", "ReceivePaymentRet"))
        ReadPayment(ret);
}

// Runs once per slice and therefore only appends; Query clears the list once, before the first
// slice.
void TQBReceivedPaymentList::ReadRecords(const pugi::xml_node& parent) {
    for (const pugi::xml_node& ret : parent.children())
        if (ret.type() == pugi::node_element && IsNamed(ret, "ReceivePaymentRet"))
            ReadPayment(ret);
}

// Goes through the record once, in document order. Unknown elements are ignored, missing ones
// leave the field's default, and each AppliedToTxnRet adds one invoice entry.
void TQBReceivedPaymentList::ReadPayment(const pugi::xml_node& ret) {
    TQBReceivedPayment& payment = *AddPayment();
    ForEachField(ret, [&](const pugi::xml_node& child, const std::string& value) {
        if (IsNamed(child, "TxnID"))
            payment.TxnID = value;
        else if (IsNamed(child, "TxnDate"))
            payment.TxnDate = ISOToDateTime(value);
        else if (IsNamed(child, "RefNumber"))
            payment.RefNumber = value;
        else if (IsNamed(child, "Memo"))
            payment.Memo = value;
        else if (IsNamed(child, "TotalAmount"))
            payment.TotalAmount = QBCurrency(value);
        else if (IsNamed(child, "CustomerRef")) {
            payment.CustomerListID = PathText(child, "ListID");
            payment.CustomerFullName = PathText(child, "FullName");
        } else if (IsNamed(child, "PaymentMethodRef")) {
            payment.PaymentMethodListID = PathText(child, "ListID");
            payment.PaymentMethodName = PathText(child, "FullName");
        } else if (IsNamed(child, "CreditCardTxnInfo")) {
            // Copies the total read so far, so TotalAmount has to come before the card data in the
            // record; otherwise the card's amount would stay 0.
            payment.Card.Amount = payment.TotalAmount;
            for (const pugi::xml_node& input : child.children())
                if (IsNamed(input, "CreditCardTxnInputInfo"))
                    ReadCard(input, payment.Card);
        } else if (IsNamed(child, "AppliedToTxnRet"))
            ReadApplication(child, *payment.AppliedTo.AddEntry());
    });
    // Summed after the pass, once ReadApplication has completed every entry: invoices owed 100.00
    // and 50.00 before the payment give 150.00, whatever part was paid. Without applied invoices
    // it is 0.
    Currency due;
    for (std::int32_t i = 0; i < payment.AppliedTo.GetCount(); ++i)
        due.Value += payment.AppliedTo.GetItem(i)->AmountDue.Value;
    payment.AmountDue = due;
}

void TQBReceivedPaymentList::Populate(const std::string& customerFullName, const std::string& refNumber,
                                      TDateTime fromDate, TDateTime toDate) {
    const TWaitScope wait;
    Query(customerFullName, refNumber, fromDate, toDate);
}

void TQBReceivedPaymentList::Query(const std::string& customerFullName, const std::string& refNumber,
                                   TDateTime fromDate, TDateTime toDate) {
    // Cleared before the connection check, so a missing connection does not leave the payments of
    // an earlier query behind.
    Clear();
    if (!connection_)
        throw Exception("The received-payment list has no accounting connection.");
    // Asked once and used for both the send and the request text, so the two agree on 4.1.
    const bool version41 = connection_->SupportsQBXML41();
    // A page refused after others leaves the list empty, as a refused
    // answer does.
    try {
        SendListQuery(*connection_, version41 ? "4.1" : "",
                      RequestText(customerFullName, refNumber, fromDate, toDate, version41), "ReceivePaymentQueryRq",
                      [this](const pugi::xml_node& records) { ReadRecords(records); });
    } catch (const EIBizQB&) {
        Clear();
        // Rethrown as it is, so the caller still sees the kit's own error type and text.
        throw;
    }
}

} // namespace torvane
