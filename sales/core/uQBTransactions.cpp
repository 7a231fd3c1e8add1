/*
 * Builds a TransactionQueryRq from one chosen filter and turns the TransactionRet records of the
 * answer into TQBTransaction rows. Populate only adds a wait cursor around Query, which empties
 * the list, has RequestText write the request and hands it to SendListQuery. The records come back
 * through a callback to ReadRecords, while ReadResponse takes a whole response text instead; both
 * end in ReadTransaction, which appends one row for each record. SetConnection has to come before
 * either query method.
 */
#include "uQBTransactions.h"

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

// "SalesOrder" (first occurrence, any case) becomes "Work Order".
std::string ShownType(const std::string& type) {
    // The uppercase copy serves only for the search. Changing ASCII case keeps the length, so the
    // position found there also fits the original text.
    const std::string upper = UpperCaseAscii(type);
    const std::size_t at = upper.find("SALESORDER");
    if (at == std::string::npos)
        return type;
    // 10 is the length of "SALESORDER". What stands before and after the match keeps its own
    // spelling.
    return type.substr(0, at) + "Work Order" + type.substr(at + 10);
}

} // namespace

TQBTransaction* TQBTransactionList::GetItem(std::int32_t index) const { return OwnedItemAt(items_, index); }

std::string TQBTransactionList::RequestText(int transactionType, const std::string& customerFullName,
                                            TDateTime fromDate, TDateTime toDate, const std::string& refNumber) {
    std::string query;
    if (!refNumber.empty())
        query += XmlElement("RefNumber", refNumber);
    else if (!customerFullName.empty())
        query += "<TransactionEntityFilter>" + XmlElement("FullName", customerFullName) + "</TransactionEntityFilter>";
    else if (fromDate > 0 || toDate > 0) {
        // Either end may be left out: with fromDate set and toDate 0, the filter holds FromTxnDate
        // alone.
        query += "<TransactionDateRangeFilter>";
        if (fromDate > 0)
            query += XmlElement("FromTxnDate", QBDateText(fromDate));
        if (toDate > 0)
            query += XmlElement("ToTxnDate", QBDateText(toDate));
        query += "</TransactionDateRangeFilter>";
    }
    // The type filter is written in every case, even beside a reference number, so the query stays
    // limited to the three kinds shown here.
    query += "<TransactionTypeFilter>";
    if (transactionType == kEstimates || transactionType == kSalesOrders || transactionType == kInvoices)
        query += XmlElement("TxnTypeFilter", transactionType == kEstimates     ? "Estimate"
                                             : transactionType == kSalesOrders ? "SalesOrder"
                                                                               : "Invoice");
    else
        query += "<TxnTypeFilter>Estimate</TxnTypeFilter><TxnTypeFilter>SalesOrder</TxnTypeFilter>"
                 "<TxnTypeFilter>Invoice</TxnTypeFilter>";
    query += "</TransactionTypeFilter>" + IncludeRetElements(QBTransactionElements());
    return QBXMLRequestText("4.0", "<TransactionQueryRq>" + query + "</TransactionQueryRq>");
}

void TQBTransactionList::ReadResponse(const std::string& response) {
    const TQBResponseReader reader(response);
    for (const pugi::xml_node& ret : reader.Rets("TransactionQueryRq", "TransactionRet"))
        ReadTransaction(ret);
}

void TQBTransactionList::ReadRecords(const pugi::xml_node& parent) {
    // pugixml also lists text and comment nodes as children, hence the check for an element before
    // its name is compared.
    for (const pugi::xml_node& ret : parent.children())
        if (ret.type() == pugi::node_element && IsNamed(ret, "TransactionRet"))
            ReadTransaction(ret);
}

void TQBTransactionList::ReadTransaction(const pugi::xml_node& ret) {
    items_.push_back(std::make_unique<TQBTransaction>());
    // The row lives on the heap behind its unique_ptr, and it joins the list before its fields are
    // read. An element missing from the record leaves its field at the default.
    TQBTransaction& row = *items_.back();
    for (const pugi::xml_node& child : ret.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string value = child.text().get();
        if (IsNamed(child, "Amount"))
            row.Amount = QBCurrency(value);
        else if (IsNamed(child, "EntityRef")) {
            // EntityRef holds its data in child elements, so they are read by path and not from
            // value.
            row.EntityListID = PathText(child, "ListID");
            row.EntityFullName = PathText(child, "FullName");
        } else if (IsNamed(child, "Memo"))
            row.Memo = value;
        else if (IsNamed(child, "RefNumber"))
            row.RefNumber = value;
        else if (IsNamed(child, "TxnDate"))
            row.TxnDate = ISOToDateTime(value);
        else if (IsNamed(child, "TxnID"))
            row.TxnID = value;
        else if (IsNamed(child, "TxnType"))
            row.TxnType = ShownType(value);
    }
}

void TQBTransactionList::Populate(int transactionType, const std::string& customerFullName, TDateTime fromDate,
                                  TDateTime toDate, const std::string& refNumber) {
    const TWaitScope wait;
    Query(transactionType, customerFullName, fromDate, toDate, refNumber);
}

void TQBTransactionList::Query(int transactionType, const std::string& customerFullName, TDateTime fromDate,
                               TDateTime toDate, const std::string& refNumber) {
    // Clearing comes before the connection check, so rows of an earlier query are gone even when
    // this one raises at once.
    Clear();
    if (!connection_)
        throw Exception("The transaction list has no accounting connection.");
    // A page refused after others leaves the list empty, as a refused
    // answer does.
    try {
        // ReadRecords appends and never clears, so the callback may run once for each slice of the
        // answer.
        SendListQuery(*connection_, "4.1", RequestText(transactionType, customerFullName, fromDate, toDate, refNumber),
                      "TransactionQueryRq", [this](const pugi::xml_node& records) { ReadRecords(records); });
    } catch (const EIBizQB&) {
        Clear();
        throw;
    }
}

} // namespace torvane
