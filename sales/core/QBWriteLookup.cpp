/*
 * Recognises a write that was sent to QuickBooks but whose outcome is unknown. QBWriteKeyOf
 * reduces the request to a key, TakeQBWriteSnapshot adds the ids of like objects already there,
 * and must run before the write is sent. QBWriteKeyText and ReadQBWriteKeyText carry the key
 * through the journal as text. Later LookUpQBWrite queries for objects with the key's content,
 * leaves out those in the snapshot and returns the rest as candidates, and ReadQBCandidate reads a
 * chosen one by its id. Queries go out through the caller's send function, and QueryAnswer sorts
 * their answers into usable, refused or too busy.
 */
#include "QBWriteLookup.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/SysUtils.h"
#include "sales/core/JournalFile.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBValues.h"
#include "sales/core/QBVersions.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// The first field of a key's journal text: its form.
constexpr const char* kKeyForm = "k2";
// The candidates a look-up names at most.
constexpr std::size_t kMaxCandidates = 20;

bool IsDocumentAdd(const std::string& request) {
    return request == "InvoiceAddRq" || request == "SalesOrderAddRq" || request == "EstimateAddRq";
}

bool IsPaymentAdd(const std::string& request) { return request == "ReceivePaymentAddRq"; }

// "InvoiceAddRq" -> "Invoice".
std::string KindOf(const std::string& request) { return request.substr(0, request.size() - 5); }

// A missing element and an empty one both give the empty text, because pugixml answers a null node
// with "". The comparisons below rely on this and cannot tell the two apart.
std::string Child(const pugi::xml_node& node, const char* path) {
    return node.first_element_by_path(path).text().get();
}

// Skips comments and other nodes that may stand before the first element; gives a null node when
// there is none.
pugi::xml_node FirstElement(const pugi::xml_node& node) {
    return node.find_child([](const pugi::xml_node& child) { return child.type() == pugi::node_element; });
}

// A reference as sent: its ListID, else its FullName.
std::string RefOf(const pugi::xml_node& node, const char* ref) {
    const std::string listId = Child(node, (std::string(ref) + "/ListID").c_str());
    return listId.empty() ? Child(node, (std::string(ref) + "/FullName").c_str()) : listId;
}

// Whether a Ret's reference is the one sent (by ListID or by FullName).
bool SameRef(const pugi::xml_node& ret, const char* ref, const std::string& sent) {
    // The id must match exactly, the name without ASCII case. Callers pass a non-empty text: an
    // empty one would equal the missing ListID of a Ret that has no such reference.
    return sent == Child(ret, (std::string(ref) + "/ListID").c_str()) ||
           SameTextAscii(sent, Child(ret, (std::string(ref) + "/FullName").c_str()));
}

// The ListID wins when the key holds both. QBWriteKeyOf clears the Request of a sale that names no
// customer, so one of the two is there for a key that gets searched.
std::string CustomerFilter(const TQBWriteKey& key) {
    return "<EntityFilter>" +
           (key.CustomerListID.empty() ? XmlElement("FullName", key.CustomerFullName)
                                       : XmlElement("ListID", key.CustomerListID)) +
           "</EntityFilter>";
}

std::string DateFilter(const TQBWriteKey& key) {
    // Without a date the search covers the customer's objects of all dates. With one, both ends of
    // the range are that same day.
    if (key.TxnDate.empty())
        return {};
    return "<TxnDateRangeFilter>" + XmlElement("FromTxnDate", key.TxnDate) + XmlElement("ToTxnDate", key.TxnDate) +
           "</TxnDateRangeFilter>";
}

bool SameAmount(const std::string& expected, const std::string& text) {
    try {
        // Compared as cents, so "12.5" and "12.50" are both 1250 and equal. A text that is no
        // amount, the empty one included, makes the two unequal instead of ending the search with
        // an error.
        return QBAmountCents(expected) == QBAmountCents(text);
    } catch (const std::exception&) {
        return false;
    }
}

// Quantities and percentages as numbers: "1" and "1.00000" are one.
bool SameNumber(const std::string& expected, const std::string& text) {
    char* endExpected = nullptr;
    char* endText = nullptr;
    const double a = std::strtod(expected.c_str(), &endExpected);
    const double b = std::strtod(text.c_str(), &endText);
    // strtod leaves its end pointer at the start when it read no number. Then the texts themselves
    // are compared, without the blanks around them.
    if (endExpected == expected.c_str() || endText == text.c_str())
        return Trim(expected) == Trim(text);
    // The tolerance grows with the expected value but is never below 1e-9: for 1000 it is
    // 0.000001. It absorbs binary rounding and no real difference in quantity.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

// The suffix leaves the kind out of the name: "LineRet" takes both InvoiceLineRet and
// SalesOrderLineRet. Only direct children count, and they keep document order, which the
// comparison by position needs.
std::vector<pugi::xml_node> LinesOf(const pugi::xml_node& node, const char* suffix) {
    std::vector<pugi::xml_node> lines;
    for (const pugi::xml_node& line : node.children())
        if (line.type() == pugi::node_element && std::string(line.name()).ends_with(suffix))
            lines.push_back(line);
    return lines;
}

// Only what the add sent is compared. A field left empty there may have been filled in by the
// package, so whatever the Ret holds in it is no difference.
bool SameLine(const TQBWriteLine& sent, const pugi::xml_node& line) {
    if (!sent.Item.empty() && !SameRef(line, "ItemRef", sent.Item))
        return false;
    if (!sent.Desc.empty() && Child(line, "Desc") != sent.Desc)
        return false;
    if (!sent.Quantity.empty() && !SameNumber(sent.Quantity, Child(line, "Quantity")))
        return false;
    // Rates are compared in whole cents, with further digits rounded: "1.234" equals "1.23".
    if (!sent.Rate.empty() && !SameAmount(sent.Rate, Child(line, "Rate")))
        return false;
    if (!sent.RatePercent.empty() && !SameNumber(sent.RatePercent, Child(line, "RatePercent")))
        return false;
    return sent.Amount.empty() || SameAmount(sent.Amount, Child(line, "Amount"));
}

bool LinkedTo(const pugi::xml_node& ret, const std::string& txnId) {
    for (const pugi::xml_node& link : ret.children("LinkedTxn"))
        if (Child(link, "TxnID") == txnId)
            return true;
    return false;
}

// Whether the Ret holds the whole content of the key's add.
bool WholeContentMatches(const TQBWriteKey& key, const pugi::xml_node& ret) {
    // A customer is known by its full name alone; nothing else of a customer add is kept in the
    // key.
    if (key.Request == "CustomerAddRq")
        return SameTextAscii(Child(ret, "FullName"), key.Name);
    if (!key.RefNumber.empty() && Child(ret, "RefNumber") != key.RefNumber)
        return false;
    if (!key.TxnDate.empty() && Child(ret, "TxnDate") != key.TxnDate)
        return false;
    if (!key.NotBefore.empty()) {
        // A key of the journal's first form knows no more than this.
        const bool payment = IsPaymentAdd(key.Request);
        return key.Amount.empty() || SameAmount(key.Amount, Child(ret, payment ? "TotalAmount" : "Subtotal"));
    }
    // Unlike the reference number and the date, the memo is compared even when the add sent none:
    // a Ret with a memo does not match an add without one.
    if (Child(ret, "Memo") != key.Memo)
        return false;
    if (IsPaymentAdd(key.Request)) {
        // A payment always needs its amount here: an empty one in the key is no amount for
        // SameAmount and matches nothing.
        if (!SameAmount(key.Amount, Child(ret, "TotalAmount")))
            return false;
        if (!key.PaymentMethod.empty() && !SameRef(ret, "PaymentMethodRef", key.PaymentMethod))
            return false;
        if (!key.CardTransId.empty() &&
            Child(ret, "CreditCardTxnInfo/CreditCardTxnResultInfo/CreditCardTransID") != key.CardTransId)
            return false;
        // Each application sent must be in the Ret with the same transaction and amount, in
        // whatever order. Further applications in the Ret do not speak against it.
        for (const TQBWriteApplication& applied : key.Applications) {
            bool found = false;
            for (const pugi::xml_node& to : ret.children("AppliedToTxnRet"))
                found =
                    found || (Child(to, "TxnID") == applied.TxnID && SameAmount(applied.Amount, Child(to, "Amount")));
            if (!found)
                return false;
        }
        return true;
    }
    // For a document made from another transaction the link decides in place of lines and
    // subtotal. ReadDocumentAdd accordingly leaves Amount empty for such an add.
    if (!key.LinkToTxnID.empty())
        return LinkedTo(ret, key.LinkToTxnID);
    const std::vector<pugi::xml_node> lines = LinesOf(ret, "LineRet");
    // Lines are compared by position, so the counts must agree first; this also keeps the index
    // below within both lists.
    if (lines.size() != key.Lines.size())
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!SameLine(key.Lines[i], lines[i]))
            return false;
    // The key's Amount is the sum of the lines and so is held against the subtotal, before sales
    // tax. It is empty when some line had no readable amount, and then the lines alone decide.
    return key.Amount.empty() || SameAmount(key.Amount, Child(ret, "Subtotal"));
}

std::string IdOf(const TQBWriteKey& key, const pugi::xml_node& ret) {
    return Child(ret, key.Request == "CustomerAddRq" ? "ListID" : "TxnID");
}

// Reads only key.Request, to choose the id element and the amount, so a key with nothing else set
// is enough.
TQBCandidate CandidateOf(const TQBWriteKey& key, const pugi::xml_node& ret) {
    TQBCandidate candidate;
    candidate.Id = IdOf(key, ret);
    candidate.TimeCreated = Child(ret, "TimeCreated");
    candidate.EditSequence = Child(ret, "EditSequence");
    if (key.Request == "CustomerAddRq") {
        candidate.Name = Child(ret, "FullName");
        return candidate;
    }
    candidate.RefNumber = Child(ret, "RefNumber");
    candidate.TxnDate = Child(ret, "TxnDate");
    candidate.Memo = Child(ret, "Memo");
    candidate.Name = Child(ret, "CustomerRef/FullName");
    try {
        // A document shows its total with tax: a Subtotal of "100.00" and a SalesTaxTotal of
        // "8.25" give "108.25", and a missing part counts as 0. A payment's TotalAmount must be
        // readable, or its text is shown as it stands.
        candidate.Amount = IsPaymentAdd(key.Request) ? QBAmountText(QBAmountCents(Child(ret, "TotalAmount")))
                                                     : QBAmountText(QBAmountCentsOrZero(Child(ret, "Subtotal")) +
                                                                    QBAmountCentsOrZero(Child(ret, "SalesTaxTotal")));
    } catch (const std::exception&) {
        candidate.Amount = Child(ret, "TotalAmount");
    }
    return candidate;
}

// The response element of the query's answer; none when the package
// refused it (status, when it said one) or the answer is no qbXML.
pugi::xml_node QueryAnswer(const std::string& version, const std::string& query, const TQBQuerySend& send,
                           pugi::xml_document& document, int& status) {
    // The element name without its bracket: in "<InvoiceQueryRq>" the first stop is at 15, so the
    // 14 characters "InvoiceQueryRq" remain. The query must therefore begin with its request
    // element.
    const std::string queryName = query.substr(1, query.find_first_of(">/ ") - 1);
    const std::string answer = send(QBXMLRequestText(version, query));
    // Minus one stands for an answer without a readable status, and Refused words it differently
    // from a status the package gave. It must be set before the early return.
    status = -1;
    if (!document.load_buffer(answer.data(), answer.size()))
        return {};
    // Too busy to answer: as a package that cannot be reached, not one that
    // refuses the question.
    if (const pugi::xml_node messages = QBXMLMessages(document); messages && QBSetTurnedAway(messages))
        throw EIBizQB(qb_codes::kPackageBusy, messages.attribute("statusMessage").value());
    const pugi::xml_node rs = QBXMLMessages(document).child(QBResponseName(queryName).c_str());
    // Found, found nothing, or the object named is not there.
    status = rs.attribute("statusCode").as_int(-1);
    // For 1 and 3003 the response element is returned without an object in it. Callers thus tell
    // "nothing there" (a node without elements) from "no usable answer" (a null node). The node
    // points into document, which must outlive it.
    if (status != 0 && status != 1 && status != 3003)
        return {};
    return rs;
}

std::string Refused(int status) {
    return status < 0 ? std::string("QuickBooks answered the search for it in a way the kit cannot read")
                      : "QuickBooks refused the search for it (status " + std::to_string(status) + ")";
}

// A read by id: the one object found.
TQBLookup Decide(const std::string& request, const std::vector<pugi::xml_node>& found) {
    // An id names one object, so a single hit may be called Found here, which LookUpQBWrite never
    // does. The object is wrapped as the answer its add would have had.
    if (found.empty())
        return {TQBLookupResult::Absent, {}, {}, {}};
    if (found.size() > 1)
        return {TQBLookupResult::Unknown, {}, "QuickBooks holds more than one of it", {}};
    TQBWriteKey key;
    key.Request = request;
    return {TQBLookupResult::Found, QBAddAnswerFrom(request, found.front()), {}, {CandidateOf(key, found.front())}};
}

// A key whose request declared no version is queried under 2.1, which is before element lists, so
// OnlyElement then adds nothing.
std::string VersionOf(const TQBWriteKey& key) { return key.Version.empty() ? "2.1" : key.Version; }

// The element list that keeps a query's answer to one id: a query of a
// version before element lists (4.0) goes without, so the package takes it.
std::string OnlyElement(const TQBWriteKey& key, const char* element) {
    const std::optional<TQBXMLVersion> version = ParseQBXMLVersion(VersionOf(key));
    // Without the list whole objects come back. The callers pick the one field out by name, so
    // they work with either answer.
    if (!version || *version < kQBElementListsSince)
        return {};
    return std::string("<IncludeRetElement>") + element + "</IncludeRetElement>";
}

// The query of the objects the key's add may have made; only their ids
// when idsOnly.
std::string SearchQuery(const TQBWriteKey& key, bool idsOnly) {
    // Both forms use the same filters, so the ids taken before the write cover the same range of
    // objects as the later search. A filter changed for one form only would make old objects look
    // new. qbXML fixes the order of elements in a request, so new ones cannot be put just
    // anywhere.
    if (key.Request == "CustomerAddRq")
        return "<CustomerQueryRq>" + XmlElement("FullName", key.Name) + (idsOnly ? OnlyElement(key, "ListID") : "") +
               "</CustomerQueryRq>";
    if (IsPaymentAdd(key.Request))
        return "<ReceivePaymentQueryRq>" + DateFilter(key) + CustomerFilter(key) +
               (idsOnly ? OnlyElement(key, "TxnID") : "") + "</ReceivePaymentQueryRq>";
    const std::string kind = KindOf(key.Request);
    std::string query = "<" + kind + "QueryRq>" + DateFilter(key) + CustomerFilter(key);
    // WholeContentMatches needs the lines, and the links when the add had one; the answer must be
    // asked for them. The snapshot needs the ids alone.
    if (idsOnly)
        query += OnlyElement(key, "TxnID");
    else
        query += std::string("<IncludeLineItems>true</IncludeLineItems>") +
                 (key.LinkToTxnID.empty() ? "" : "<IncludeLinkedTxns>true</IncludeLinkedTxns>");
    return query + "</" + kind + "QueryRq>";
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// What a document add and a payment add both name.
void ReadTxnAdd(const pugi::xml_node& body, TQBWriteKey& key) {
    key.CustomerListID = Child(body, "CustomerRef/ListID");
    key.CustomerFullName = Child(body, "CustomerRef/FullName");
    key.RefNumber = Child(body, "RefNumber");
    key.TxnDate = Child(body, "TxnDate");
    key.Memo = Child(body, "Memo");
}

void ReadDocumentAdd(const pugi::xml_node& body, TQBWriteKey& key) {
    ReadTxnAdd(body, key);
    key.LinkToTxnID = Child(body, "LinkToTxnID");
    TCents sum = 0;
    bool summed = true;
    // One line without a readable amount makes the sum meaningless, so Amount then stays empty.
    // Lines of "10.00" and "2.50" give "12.50". The line itself is kept either way, as the number
    // of lines is compared too.
    for (const pugi::xml_node& line : LinesOf(body, "LineAdd")) {
        TQBWriteLine sent;
        sent.Item = RefOf(line, "ItemRef");
        sent.Desc = Child(line, "Desc");
        sent.Quantity = Child(line, "Quantity");
        sent.Rate = Child(line, "Rate");
        sent.RatePercent = Child(line, "RatePercent");
        sent.Amount = Child(line, "Amount");
        try {
            sum += QBAmountCents(sent.Amount);
        } catch (const std::exception&) {
            summed = false;
        }
        key.Lines.push_back(std::move(sent));
    }
    if (summed && key.LinkToTxnID.empty())
        key.Amount = QBAmountText(sum);
}

void ReadPaymentAdd(const pugi::xml_node& body, TQBWriteKey& key) {
    ReadTxnAdd(body, key);
    key.Amount = Child(body, "TotalAmount");
    key.PaymentMethod = RefOf(body, "PaymentMethodRef");
    key.CardTransId = Child(body, "CreditCardTxnInfo/CreditCardTxnResultInfo/CreditCardTransID");
    // The add calls the applied sum PaymentAmount, while the Ret it is compared with calls it
    // Amount.
    for (const pugi::xml_node& applied : body.children("AppliedToTxnAdd"))
        key.Applications.push_back({Child(applied, "TxnID"), Child(applied, "PaymentAmount")});
}

// The order is part of the journal's format: ReadQBWriteKeyText takes the six fields back by
// position.
std::vector<std::string> LineFields(const TQBWriteLine& line) {
    return {line.Item, line.Desc, line.Quantity, line.Rate, line.RatePercent, line.Amount};
}

// The key's lines, and its payment's applications, each as one field.
std::string PackedLines(const TQBWriteKey& key) {
    std::vector<std::string> lines;
    for (const TQBWriteLine& line : key.Lines)
        lines.push_back(PackJournalFields(LineFields(line)));
    return PackJournalFields(lines);
}

std::string PackedApplications(const TQBWriteKey& key) {
    std::vector<std::string> applications;
    for (const TQBWriteApplication& applied : key.Applications)
        applications.push_back(PackJournalFields({applied.TxnID, applied.Amount}));
    return PackJournalFields(applications);
}

} // namespace

// Rewraps an object read by a query under the response name of its add, with status 0, so it reads
// like the answer to the write. The Ret is copied into the text, which thus no longer depends on
// the parsed document.
std::string QBAddAnswerFrom(const std::string& request, const pugi::xml_node& ret) {
    std::ostringstream text;
    ret.print(text, "", pugi::format_raw);
    return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><" + QBResponseName(request) +
           " statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">" + text.str() + "</" +
           QBResponseName(request) + "></QBXMLMsgsRs></QBXML>";
}

// Takes the first object in the add's response; an answer that cannot be parsed or holds no object
// gives an empty candidate.
TQBCandidate QBCandidateOfAnswer(const std::string& addRequestName, const std::string& answer) {
    pugi::xml_document document;
    if (!document.load_buffer(answer.data(), answer.size()))
        return {};
    TQBWriteKey key;
    key.Request = addRequestName;
    for (const pugi::xml_node& rs : QBXMLMessages(document).children(QBResponseName(addRequestName).c_str()))
        for (const pugi::xml_node& ret : rs.children())
            if (ret.type() == pugi::node_element)
                return CandidateOf(key, ret);
    return {};
}

TQBWriteKey QBWriteKeyOf(const std::string& request) {
    TQBWriteKey key;
    pugi::xml_document document;
    // The qbXML version stands in a processing instruction, which pugixml drops by default.
    // Without parse_pi the key would have no version.
    if (!document.load_buffer(request.data(), request.size(), pugi::parse_default | pugi::parse_pi))
        return key;
    key.Version = QBXMLRequestVersion(document);
    const pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRq");
    std::vector<pugi::xml_node> requests;
    for (const pugi::xml_node& rq : messages.children())
        if (rq.type() == pugi::node_element)
            requests.push_back(rq);
    // Only a set of exactly one request can be identified. For others Request and Change stay
    // empty, which QBWritesCollide takes as a possible clash with anything and LookUpQBWrite as
    // unknown.
    if (requests.size() != 1)
        return key;
    const pugi::xml_node rq = requests.front();
    const std::string name = rq.name();
    const pugi::xml_node body = FirstElement(rq);
    // A change leaves Request empty, so it is never searched by content. With an EditSequence it
    // is guarded: QuickBooks refuses it once the object has a newer one.
    if (name.ends_with("ModRq")) {
        key.Change = name;
        key.GuardedChange = !Child(body, "EditSequence").empty();
        key.ObjectId = Child(body, "TxnID").empty() ? Child(body, "ListID") : Child(body, "TxnID");
        key.CustomerListID = Child(body, "CustomerRef/ListID");
        return key;
    }
    if (IsDocumentAdd(name) || IsPaymentAdd(name)) {
        key.Request = name;
        if (IsPaymentAdd(name))
            ReadPaymentAdd(body, key);
        else
            ReadDocumentAdd(body, key);
        // Without a customer the search would have no entity to filter by. Clearing Request marks
        // the write as one that cannot be found by content.
        if (key.CustomerListID.empty() && key.CustomerFullName.empty())
            key.Request.clear();
    } else if (name == "CustomerAddRq") {
        key.Request = name;
        const std::string parent = Child(body, "ParentRef/FullName");
        // Full names join the levels with a colon: parent "Main" and name "Annex" give
        // "Main:Annex". With a parent known by id alone the full name cannot be built, so Request
        // is cleared below.
        key.Name = (parent.empty() ? "" : parent + ":") + Child(body, "Name");
        if (!Child(body, "ParentRef/ListID").empty() && parent.empty())
            key.Request.clear();
    }
    return key;
}

std::string QBWriteKeyText(const TQBWriteKey& key) {
    // The position of each of the 22 fields is the stored format, which ReadQBWriteKeyText reads
    // by index. Moving or removing one would make it misread keys already in the journal.
    return PackJournalFields({kKeyForm,
                              key.Request,
                              key.Change,
                              key.Version,
                              key.CustomerListID,
                              key.CustomerFullName,
                              key.RefNumber,
                              key.TxnDate,
                              key.Memo,
                              key.Name,
                              key.Amount,
                              PackedLines(key),
                              key.LinkToTxnID,
                              key.PaymentMethod,
                              PackedApplications(key),
                              key.CardTransId,
                              key.GuardedChange ? "guarded" : "",
                              key.ObjectId,
                              key.Snapshot ? "snapshot" : "",
                              PackJournalFields(key.Existing),
                              key.NotBefore,
                              key.Total});
}

bool ReadQBWriteKeyText(const std::string& text, TQBWriteKey& key) {
    std::vector<std::string> f;
    // A key written before the shown total holds 21 fields.
    if (!UnpackJournalFields(text, f) || (f.size() != 21 && f.size() != 22) || f[0] != kKeyForm)
        return false;
    // A key of 21 fields gets an empty Total here, and QBWriteAmount then falls back on Amount.
    f.resize(22);
    // Filled apart and moved into key only at the end, so a text that fails halfway leaves the
    // caller's key as it was.
    TQBWriteKey read;
    read.Request = f[1];
    read.Change = f[2];
    read.Version = f[3];
    read.CustomerListID = f[4];
    read.CustomerFullName = f[5];
    read.RefNumber = f[6];
    read.TxnDate = f[7];
    read.Memo = f[8];
    read.Name = f[9];
    read.Amount = f[10];
    std::vector<std::string> packed;
    if (!UnpackJournalFields(f[11], packed))
        return false;
    for (const std::string& line : packed) {
        std::vector<std::string> v;
        if (!UnpackJournalFields(line, v) || v.size() != 6)
            return false;
        read.Lines.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    read.LinkToTxnID = f[12];
    read.PaymentMethod = f[13];
    if (!UnpackJournalFields(f[14], packed))
        return false;
    for (const std::string& applied : packed) {
        std::vector<std::string> v;
        if (!UnpackJournalFields(applied, v) || v.size() != 2)
            return false;
        read.Applications.push_back({v[0], v[1]});
    }
    read.CardTransId = f[15];
    read.GuardedChange = f[16] == "guarded";
    read.ObjectId = f[17];
    read.Snapshot = f[18] == "snapshot";
    if (!UnpackJournalFields(f[19], read.Existing))
        return false;
    read.NotBefore = f[20];
    read.Total = f[21];
    key = std::move(read);
    return true;
}

// The name is for show only as far as a failure goes: a refusal, a busy package or an error from
// send all give the empty text instead of an exception.
std::string QBCustomerFullName(const std::string& version, const std::string& listId, const TQBQuerySend& send) {
    TQBWriteKey key;
    key.Version = version;
    pugi::xml_document document;
    int status = 0;
    try {
        const pugi::xml_node rs = QueryAnswer(VersionOf(key),
                                              "<CustomerQueryRq>" + XmlElement("ListID", listId) +
                                                  OnlyElement(key, "FullName") + "</CustomerQueryRq>",
                                              send, document, status);
        return Child(rs, "CustomerRet/FullName");
    } catch (const std::exception&) {
        // Named by its id, then.
        return {};
    }
}

std::string QBSaleContentText(const TQBWriteKey& key) {
    // No text for writes whose content the key does not hold in full: linked documents, keys with
    // a NotBefore, changes and customers. Callers must not take two empty texts for the same sale.
    if (!(IsDocumentAdd(key.Request) || IsPaymentAdd(key.Request)) || !key.LinkToTxnID.empty() ||
        !key.NotBefore.empty())
        return {};
    // The customer as the package knows it: by id once the snapshot asked
    // for it, else by its full name without case.
    const std::string customer = key.CustomerListID.empty() ? "name:" + LowerCaseAscii(key.CustomerFullName)
                                                            : "id:" + LowerCaseAscii(key.CustomerListID);
    // Version, snapshot and shown total are left out, since they may differ between two sends of
    // the same sale. The prefixes keep a name from equalling an id.
    return PackJournalFields({key.Request, customer, key.RefNumber, key.TxnDate, key.Memo, key.Amount, PackedLines(key),
                              key.PaymentMethod, PackedApplications(key), key.CardTransId});
}

// Tells whether two writes could be mistaken for each other. Where the keys cannot settle it the
// answer is mostly true, so unidentified writes count as colliding.
bool QBWritesCollide(const TQBWriteKey& a, const TQBWriteKey& b) {
    const bool aKnown = !a.Request.empty() || !a.Change.empty();
    const bool bKnown = !b.Request.empty() || !b.Change.empty();
    if (!aKnown || !bKnown)
        return true;
    // A change and an add do not collide. Two changes do only when both name the same object; a
    // change without an id collides with no known write.
    if (!a.Change.empty() || !b.Change.empty())
        return !a.Change.empty() && !b.Change.empty() && !a.ObjectId.empty() && a.ObjectId == b.ObjectId;
    const bool aCustomer = a.Request == "CustomerAddRq";
    if (aCustomer || b.Request == "CustomerAddRq")
        return aCustomer && b.Request == "CustomerAddRq" && SameTextAscii(a.Name, b.Name);
    // When both have ids these decide alone, even if the names differ. Otherwise the names decide,
    // if both have one.
    if (!a.CustomerListID.empty() && !b.CustomerListID.empty())
        return SameTextAscii(a.CustomerListID, b.CustomerListID);
    if (!a.CustomerFullName.empty() && !b.CustomerFullName.empty())
        return SameTextAscii(a.CustomerFullName, b.CustomerFullName);
    // One names the customer by id, the other by name: it may be the same.
    return true;
}

std::string QBWriteAmount(const TQBWriteKey& key) { return key.Total.empty() ? key.Amount : key.Total; }

std::string QBWriteWhat(const TQBWriteKey& key) {
    const auto kindWords = [](const std::string& kind) -> std::string {
        if (kind == "Invoice")
            return "invoice";
        if (kind == "SalesOrder")
            return "work order";
        if (kind == "Estimate")
            return "estimate";
        if (kind == "ReceivePayment")
            return "payment";
        if (kind == "Customer")
            return "customer";
        return {};
    };
    // KindOf cuts five characters, which fits "AddRq" and "ModRq" alike: "InvoiceModRq" also gives
    // "Invoice".
    if (!key.Request.empty() && !kindWords(KindOf(key.Request)).empty())
        return kindWords(KindOf(key.Request));
    const std::string changed = key.Change.empty() ? std::string() : kindWords(KindOf(key.Change));
    if (changed.empty())
        return "change";
    return std::string("change of ") + (changed == "invoice" || changed == "estimate" ? "an " : "a ") + changed;
}

void TakeQBWriteSnapshot(TQBWriteKey& key, const TQBQuerySend& send) {
    // Reset first, so a refused query or an exception leaves Snapshot false. An empty Existing
    // means "none were there" only while Snapshot is true.
    key.Snapshot = false;
    key.Existing.clear();
    if (key.Request.empty())
        return;
    pugi::xml_document document;
    int status = 0;
    if (key.Request != "CustomerAddRq" && key.CustomerListID.empty()) {
        // A customer named by full name gets its id too, so another write
        // for that customer is known whichever way it names it.
        const pugi::xml_node customer = QueryAnswer(VersionOf(key),
                                                    "<CustomerQueryRq>" + XmlElement("FullName", key.CustomerFullName) +
                                                        OnlyElement(key, "ListID") + "</CustomerQueryRq>",
                                                    send, document, status);
        // The id is copied out at once, because the next query loads the same document again and
        // invalidates the customer node. When the query was refused the id stays empty and the
        // search goes by full name.
        key.CustomerListID = Child(customer, "CustomerRet/ListID");
    }
    const pugi::xml_node rs = QueryAnswer(VersionOf(key), SearchQuery(key, true), send, document, status);
    if (!rs)
        return;
    for (const pugi::xml_node& ret : rs.children())
        if (ret.type() == pugi::node_element)
            key.Existing.push_back(IdOf(key, ret));
    key.Snapshot = true;
}

// Works down from the key to a verdict of Absent or Unknown, never Found. A busy package raises
// out of QueryAnswer instead, so the caller learns that nothing was decided.
TQBLookup LookUpQBWrite(const TQBWriteKey& key, const TQBQuerySend& send) {
    // A guarded change counts as absent without a query: sent again after it took effect, its old
    // EditSequence no longer fits.
    if (key.GuardedChange)
        return {TQBLookupResult::Absent, {}, {}, {}};
    if (key.Request.empty())
        return {TQBLookupResult::Unknown, {}, "it cannot be found by its content", {}};
    pugi::xml_document document;
    int status = 0;
    const pugi::xml_node rs = QueryAnswer(VersionOf(key), SearchQuery(key, false), send, document, status);
    if (!rs)
        return {TQBLookupResult::Unknown, {}, Refused(status), {}};
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node& ret : rs.children()) {
        if (ret.type() != pugi::node_element)
            continue;
        // What was there before the write cannot be its result, however alike. This is how one of
        // two equal invoices for the same customer and day is told from the other.
        if (key.Snapshot && Contains(key.Existing, IdOf(key, ret)))
            continue;
        const std::string created = Child(ret, "TimeCreated");
        // The first ten characters are the date as yyyy-mm-dd, where text order is date order.
        // Objects of the NotBefore day itself stay in, and so do those without a creation time.
        if (!key.NotBefore.empty() && !created.empty() && created.substr(0, 10) < key.NotBefore)
            continue;
        if (WholeContentMatches(key, ret))
            found.push_back(ret);
    }
    TQBLookup lookup;
    if (found.empty()) {
        lookup.Result = TQBLookupResult::Absent;
        return lookup;
    }
    // What is found is a candidate, never the answer: another desk may have
    // entered the very same document meanwhile, and without the package's
    // evidence of what was there before it may be older than the set.
    lookup.Result = TQBLookupResult::Unknown;
    // The count is of everything found, while the list below stops at kMaxCandidates: 25 hits are
    // named as 25 with 20 candidates.
    if (found.size() > 1)
        lookup.Why = std::to_string(found.size()) + " like it were found";
    else if (key.Snapshot && key.NotBefore.empty())
        lookup.Why = "one like it was found, which another desk may have entered";
    else
        lookup.Why = "one like it was found, which may be older than it";
    // As many as a user can tell apart; the journal keeps them.
    for (const pugi::xml_node& ret : found)
        if (lookup.Candidates.size() < kMaxCandidates)
            lookup.Candidates.push_back(CandidateOf(key, ret));
    return lookup;
}

TQBLookup LookUpQBAddedTxn(const std::string& kind, const std::string& txnId, const TQBQuerySend& send) {
    pugi::xml_document document;
    int status = 0;
    // Asked under 2.1 whatever version the add used. The kind comes without a suffix, as
    // "Invoice", and builds both the query's name and the add's name given to Decide.
    const pugi::xml_node rs = QueryAnswer("2.1",
                                          "<" + kind + "QueryRq>" + XmlElement("TxnID", txnId) +
                                              "<IncludeLineItems>true</IncludeLineItems></" + kind + "QueryRq>",
                                          send, document, status);
    if (!rs)
        return {TQBLookupResult::Unknown, {}, Refused(status), {}};
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node& ret : rs.children())
        if (ret.type() == pugi::node_element)
            found.push_back(ret);
    return Decide(kind + "AddRq", found);
}

TQBLookup ReadQBCandidate(const TQBWriteKey& key, const std::string& id, const TQBQuerySend& send) {
    // Documents take the route that also asks for line items; payments and customers are read by
    // id under the key's own version.
    if (IsDocumentAdd(key.Request))
        return LookUpQBAddedTxn(KindOf(key.Request), id, send);
    std::string query;
    if (IsPaymentAdd(key.Request))
        query = "<ReceivePaymentQueryRq>" + XmlElement("TxnID", id) + "</ReceivePaymentQueryRq>";
    else if (key.Request == "CustomerAddRq")
        query = "<CustomerQueryRq>" + XmlElement("ListID", id) + "</CustomerQueryRq>";
    else
        return {TQBLookupResult::Unknown, {}, "it cannot be read back", {}};
    pugi::xml_document document;
    int status = 0;
    const pugi::xml_node rs = QueryAnswer(VersionOf(key), query, send, document, status);
    if (!rs)
        return {TQBLookupResult::Unknown, {}, Refused(status), {}};
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node& ret : rs.children())
        if (ret.type() == pugi::node_element)
            found.push_back(ret);
    return Decide(key.Request, found);
}

} // namespace torvane
