#include "QBWriteLookup.h"

#include <pugixml.hpp>

#include <ctime>
#include <sstream>
#include <vector>

#include "sales/core/QBEnvelope.h"
#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"

namespace torvane {

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsDocumentAdd(const std::string& request) {
    return request == "InvoiceAddRq" || request == "SalesOrderAddRq" || request == "EstimateAddRq";
}

// "InvoiceAddRq" -> "Invoice".
std::string KindOf(const std::string& request) { return request.substr(0, request.size() - 5); }

std::string Child(const pugi::xml_node& node, const char* path) {
    return node.first_element_by_path(path).text().get();
}

std::string CustomerFilter(const TQBWriteKey& key) {
    return "<EntityFilter>" +
           (key.CustomerListID.empty() ? XmlElement("FullName", key.CustomerFullName)
                                       : XmlElement("ListID", key.CustomerListID)) +
           "</EntityFilter>";
}

std::string DateFilter(const TQBWriteKey& key) {
    if (key.TxnDate.empty())
        return {};
    return "<TxnDateRangeFilter>" + XmlElement("FromTxnDate", key.TxnDate) + XmlElement("ToTxnDate", key.TxnDate) +
           "</TxnDateRangeFilter>";
}

bool MadeSince(const pugi::xml_node& ret, const std::string& notBefore) {
    const std::string created = Child(ret, "TimeCreated");
    return created.empty() || notBefore.empty() || created.substr(0, 10) >= notBefore;
}

bool SameAmount(const std::string& expected, const std::string& text) {
    if (expected.empty())
        return true;
    try {
        return QBAmountCents(expected) == QBAmountCents(text);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::string QBAddAnswerFrom(const std::string& request, const pugi::xml_node& ret) {
    std::ostringstream text;
    ret.print(text, "", pugi::format_raw);
    return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><" + QBResponseName(request) +
           " statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">" + text.str() + "</" +
           QBResponseName(request) + "></QBXMLMsgsRs></QBXML>";
}

namespace {

// The response element of the query's answer; none when the package
// refused it or the answer is no qbXML.
pugi::xml_node QueryAnswer(const std::string& version, const std::string& query,
                           const std::function<std::string(const std::string&)>& send, pugi::xml_document& document) {
    const std::string queryName = query.substr(1, query.find('>') - 1);
    const std::string answer = send(QBXMLRequestText(version, query));
    if (!document.load_buffer(answer.data(), answer.size()))
        return {};
    const pugi::xml_node rs = QBXMLMessages(document).child(QBResponseName(queryName).c_str());
    // Found, found nothing, or the object named is not there.
    const int status = rs.attribute("statusCode").as_int(-1);
    if (status != 0 && status != 1 && status != 3003)
        return {};
    return rs;
}

TQBLookup Decide(const std::string& request, const std::vector<pugi::xml_node>& candidates) {
    if (candidates.empty())
        return {TQBLookupResult::Absent, {}};
    if (candidates.size() > 1)
        return {TQBLookupResult::Unknown, {}};
    return {TQBLookupResult::Found, QBAddAnswerFrom(request, candidates.front())};
}

} // namespace

std::string QBWriteNotBeforeToday() {
    const std::time_t yesterday = std::time(nullptr) - 24 * 60 * 60;
    std::tm local{};
    localtime_r(&yesterday, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

TQBWriteKey QBWriteKeyOf(const std::string& request, const std::string& notBefore) {
    TQBWriteKey key;
    key.NotBefore = notBefore;
    pugi::xml_document document;
    if (!document.load_buffer(request.data(), request.size(), pugi::parse_default | pugi::parse_pi))
        return key;
    key.Version = QBXMLRequestVersion(document);
    const pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRq");
    std::vector<pugi::xml_node> requests;
    for (const pugi::xml_node& rq : messages.children())
        if (rq.type() == pugi::node_element)
            requests.push_back(rq);
    if (requests.size() != 1)
        return key;
    const pugi::xml_node rq = requests.front();
    const std::string name = rq.name();
    const pugi::xml_node body = rq.first_child();
    if (EndsWith(name, "ModRq")) {
        key.GuardedChange = !Child(body, "EditSequence").empty();
        return key;
    }
    if (IsDocumentAdd(name) || name == "ReceivePaymentAddRq") {
        key.Request = name;
        key.CustomerListID = Child(body, "CustomerRef/ListID");
        key.CustomerFullName = Child(body, "CustomerRef/FullName");
        key.RefNumber = Child(body, "RefNumber");
        key.TxnDate = Child(body, "TxnDate");
        if (name == "ReceivePaymentAddRq") {
            key.Amount = Child(body, "TotalAmount");
        } else {
            TCents sum = 0;
            try {
                for (const pugi::xml_node& line : body.children())
                    if (EndsWith(line.name(), "LineAdd"))
                        sum += QBAmountCents(Child(line, "Amount"));
                key.Amount = QBAmountText(sum);
            } catch (const std::exception&) {
                key.Amount.clear();
            }
        }
        if (key.CustomerListID.empty() && key.CustomerFullName.empty())
            key.Request.clear();
    } else if (name == "CustomerAddRq") {
        key.Request = name;
        const std::string parent = Child(body, "ParentRef/FullName");
        key.Name = (parent.empty() ? "" : parent + ":") + Child(body, "Name");
        if (!Child(body, "ParentRef/ListID").empty() && parent.empty())
            key.Request.clear();
    }
    return key;
}

TQBLookup LookUpQBWrite(const TQBWriteKey& key, const std::function<std::string(const std::string&)>& send) {
    if (key.GuardedChange)
        return {TQBLookupResult::Absent, {}};
    if (key.Request.empty())
        return {};
    const std::string version = key.Version.empty() ? "2.1" : key.Version;
    std::string query;
    if (IsDocumentAdd(key.Request))
        query = "<" + KindOf(key.Request) + "QueryRq>" + DateFilter(key) + CustomerFilter(key) +
                "<IncludeLineItems>true</IncludeLineItems></" + KindOf(key.Request) + "QueryRq>";
    else if (key.Request == "ReceivePaymentAddRq")
        query = "<ReceivePaymentQueryRq>" + DateFilter(key) + CustomerFilter(key) + "</ReceivePaymentQueryRq>";
    else
        query = "<CustomerQueryRq>" + XmlElement("FullName", key.Name) + "</CustomerQueryRq>";
    pugi::xml_document document;
    const pugi::xml_node rs = QueryAnswer(version, query, send, document);
    if (!rs)
        return {};
    std::vector<pugi::xml_node> candidates;
    for (const pugi::xml_node& ret : rs.children()) {
        if (ret.type() != pugi::node_element || !MadeSince(ret, key.NotBefore))
            continue;
        if (key.Request == "CustomerAddRq") {
            candidates.push_back(ret);
            continue;
        }
        if (!key.RefNumber.empty() && Child(ret, "RefNumber") != key.RefNumber)
            continue;
        if (!key.TxnDate.empty() && Child(ret, "TxnDate") != key.TxnDate)
            continue;
        const bool payment = key.Request == "ReceivePaymentAddRq";
        if (!SameAmount(key.Amount, Child(ret, payment ? "TotalAmount" : "Subtotal")))
            continue;
        candidates.push_back(ret);
    }
    return Decide(key.Request, candidates);
}

TQBLookup LookUpQBAddedTxn(const std::string& kind, const std::string& txnId,
                           const std::function<std::string(const std::string&)>& send) {
    pugi::xml_document document;
    const pugi::xml_node rs = QueryAnswer("2.1",
                                          "<" + kind + "QueryRq>" + XmlElement("TxnID", txnId) +
                                              "<IncludeLineItems>true</IncludeLineItems></" + kind + "QueryRq>",
                                          send, document);
    if (!rs)
        return {};
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node& ret : rs.children())
        if (ret.type() == pugi::node_element)
            found.push_back(ret);
    return Decide(kind + "AddRq", found);
}

} // namespace torvane
