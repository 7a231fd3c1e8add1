/*
 * Turns the search's public fields into one qbXML query, sends it through the inherited Exchange
 * and keeps the answer's elements as text. The number in QueryType leads: it gives the query's
 * name, and it decides whether the transaction filters or the list filters are read, so fields of
 * the other group are ignored. Search names the query, builds it, exchanges it and fills results_,
 * which the two result accessors then read by index. A new search or a Reset drops the earlier
 * results.
 */
#include "ibqObjSearch.h"

#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Name is the stem of the element names: 4 gives "Invoice", then "InvoiceQuery", sent as
// "InvoiceQueryRq" and answered as "InvoiceQueryRs". Transaction picks the filter group in
// QueryAggregate.
struct TQueryKind {
    int Type;
    const char* Name;
    bool Transaction;
};
constexpr TQueryKind kQueryKinds[] = {
    {2, "Employee", false},       {4, "Invoice", true},     {12, "Customer", false},   {13, "Estimate", true},
    {14, "SalesOrder", true},     {18, "Item", false},      {22, "PriceLevel", false}, {24, "CustomerType", false},
    {26, "PaymentMethod", false}, {29, "ShipMethod", false}};

const TQueryKind* KindOf(int type) {
    for (const TQueryKind& kind : kQueryKinds)
        if (kind.Type == type)
            return &kind;
    // The special query 101 has no row either, so callers must expect null; QueryAggregate then
    // treats it as a list.
    return nullptr;
}

} // namespace

// Assigning a fresh object puts each field back to its initializer, so a new filter needs no line
// here. A new setting that must outlive a Reset has to be saved and restored like these two.
void TibqObjSearch::Reset() {
    const std::string connection = QBConnectionString;
    const std::string version = QBXMLVersion;
    *this = TibqObjSearch();
    QBConnectionString = connection;
    QBXMLVersion = version;
}

std::string TibqObjSearch::QueryName() const {
    // The caller's text becomes part of a tag, where escaping cannot help, so it must be a plain
    // element name: "SalesRep" gives "SalesRepQuery".
    if (QueryType == kSpecialQuery) {
        if (!IsPlainElementName(SpecialQueryType))
            RaiseError(qb_codes::kBadArgument, "SpecialQueryType must name a list.");
        return SpecialQueryType + "Query";
    }
    const TQueryKind* kind = KindOf(QueryType);
    if (!kind)
        RaiseError(qb_codes::kBadArgument, Format("The query type %d is not known.", QueryType));
    return std::string(kind->Name) + "Query";
}

// An empty field adds no filter. qbXML expects a request's children in the order of its schema, so
// keep the order of these blocks when adding one.
std::string TibqObjSearch::QueryAggregate() const {
    const std::string name = QueryName();
    const TQueryKind* kind = KindOf(QueryType);
    std::string filters;
    if (kind && kind->Transaction) {
        if (!RefNumber.empty())
            filters += XmlElement("RefNumber", RefNumber);
        // Either end may stay open: with only a start date, the filter holds FromTxnDate alone.
        if (!TransactionDateStart.empty() || !TransactionDateEnd.empty()) {
            filters += "<TxnDateRangeFilter>";
            if (!TransactionDateStart.empty())
                filters += XmlElement("FromTxnDate", TransactionDateStart);
            if (!TransactionDateEnd.empty())
                filters += XmlElement("ToTxnDate", TransactionDateEnd);
            filters += "</TxnDateRangeFilter>";
        }
        if (!EntityName.empty())
            filters += "<EntityFilter>" + XmlElement("FullName", EntityName) + "</EntityFilter>";
        if (!RefNumberContains.empty())
            filters += "<RefNumberFilter><MatchCriterion>Contains</MatchCriterion>" +
                       XmlElement("RefNumber", RefNumberContains) + "</RefNumberFilter>";
        if (QueryType == 4 && PaidStatus != psAll)
            filters += XmlElement("PaidStatus", PaidStatus == psPaidOnly ? "PaidOnly" : "NotPaidOnly");
        if (TotalBalanceMinimum)
            filters += "<TotalBalanceFilter><Operator>GreaterThanEqual</Operator>" +
                       XmlElement("Amount", QBAmountText(*TotalBalanceMinimum)) + "</TotalBalanceFilter>";
        // Without this element qbXML returns transactions without their lines.
        filters += "<IncludeLineItems>true</IncludeLineItems>";
    } else {
        // Indexed by TibqActiveStatus, so the texts must stay in the order of that enum.
        static const char* const kActive[] = {"ActiveOnly", "InactiveOnly", "All"};
        filters += XmlElement("ActiveStatus", kActive[ActiveStatus]);
        // The prefix wins: a name range is sent only when NameStartsWith is empty.
        if (!NameStartsWith.empty())
            filters += "<NameFilter><MatchCriterion>StartsWith</MatchCriterion>" + XmlElement("Name", NameStartsWith) +
                       "</NameFilter>";
        else if (!NameRangeStart.empty() || !NameRangeEnd.empty())
            filters += "<NameRangeFilter>" + XmlElement("FromName", NameRangeStart) +
                       XmlElement("ToName", NameRangeEnd) + "</NameRangeFilter>";
        if (QueryType == 12 && TotalBalanceMinimum)
            filters += "<TotalBalanceFilter><Operator>GreaterThanEqual</Operator>" +
                       XmlElement("Amount", QBAmountText(*TotalBalanceMinimum)) + "</TotalBalanceFilter>";
    }
    return "<" + name + "Rq>" + filters + "</" + name + "Rq>";
}

void TibqObjSearch::Search() {
    // Cleared before anything can raise, so a failed search leaves no results of the previous one.
    results_.clear();
    // The response node points into this document, which must therefore live until the loop ends;
    // results_ keeps text instead.
    pugi::xml_document document;
    const std::string name = QueryName();
    const pugi::xml_node response = Exchange(QueryAggregate(), name + "Rs", document);
    for (const pugi::xml_node& ret : response.children()) {
        if (ret.type() != pugi::node_element)
            continue;
        // The element's own tag overrules the query type for the three transaction kinds: an
        // EstimateRet is stored as 13 whatever was asked, while a CustomerRet of a type 12 search
        // keeps 12.
        int type = QueryType;
        const std::string tag = ret.name();
        if (SameTextAscii(tag, "InvoiceRet"))
            type = 4;
        else if (SameTextAscii(tag, "EstimateRet"))
            type = 13;
        else if (SameTextAscii(tag, "SalesOrderRet"))
            type = 14;
        results_.push_back({OuterXml(ret), type});
    }
}

// The reference points into results_, so it holds only until the next Search or Reset.
const std::string& TibqObjSearch::ResultAggregate(int Index) const {
    if (Index < 0 || Index >= ResultCount())
        RaiseError(qb_codes::kBadArgument, Format("The result index %d is out of range.", Index));
    return results_[static_cast<std::size_t>(Index)].Aggregate;
}

int TibqObjSearch::ResultType(int Index) const {
    // Called only for its range check, which raises before the vector is indexed.
    ResultAggregate(Index);
    return results_[static_cast<std::size_t>(Index)].Type;
}

} // namespace torvane
