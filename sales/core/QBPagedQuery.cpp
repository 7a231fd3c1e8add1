/*
 * Sends a list query whole first, and asks for it again in pages only when the whole answer is
 * refused as too large. Both ways go through the one query object SendListQuery sets up, so the
 * pages use the same connection string and kit version. The pages are a loop: each answer's
 * iterator attributes decide whether another request follows and what it carries. The paged
 * request is made by editing the original text, so it depends on how that text is laid out.
 */
#include "QBPagedQuery.h"

#include <pugixml.hpp>

#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Whether a query may carry MaxReturned: not beside a selection by id or
// number, which the form keeps apart from the filters.
bool SelectsByIdOrNumber(const std::string& request, const std::string& requestName) {
    pugi::xml_document document;
    // Text that does not parse counts as not selecting; a false here does not prove the request
    // well formed.
    if (!document.load_buffer(request.data(), request.size()))
        return false;
    const pugi::xml_node query = document.child("QBXML").child("QBXMLMsgsRq").child(requestName.c_str());
    return query.child("TxnID") || query.child("RefNumber") || query.child("ListID") || query.child("FullName");
}

} // namespace

std::string PagedRequestText(const std::string& request, const std::string& requestName,
                             const std::string& iteratorAttributes, std::size_t pageRows, TQBXMLVersion version) {
    // The search is for a start tag without attributes, so a query element that already carries
    // one is not found and raises.
    const std::string open = "<" + requestName + ">";
    const std::size_t at = request.find(open);
    if (at == std::string::npos)
        throw Exception("The request holds no " + requestName + ".");
    if (SelectsByIdOrNumber(request, requestName))
        throw Exception("The request " + requestName + " selects by id or number and cannot be paged.");
    std::string paged = request;
    // MaxReturned becomes the element's first child, ahead of the filters already there.
    paged.replace(at, open.size(),
                  "<" + requestName + " " + iteratorAttributes + "><MaxReturned>" + std::to_string(pageRows) +
                      "</MaxReturned>");
    // The iterator is in the form of the version declared, so the text
    // declares one that has it.
    const std::string instruction = "<?qbxml version=\"";
    const std::size_t from = paged.find(instruction);
    // A missing instruction passes its npos on to end, so the one test below covers both that and
    // an unclosed quote.
    const std::size_t end = from == std::string::npos ? from : paged.find('"', from + instruction.size());
    if (end == std::string::npos)
        throw Exception("The request names no qbXML version.");
    paged.replace(from + instruction.size(), end - from - instruction.size(), QBXMLVersionText(version));
    return paged;
}

namespace {

void ReadPages(TibqQBObject& object, const std::string& request, const std::string& requestName,
               const TQBReadRecords& read, std::size_t pageRows) {
    std::string attributes = "iterator=\"Start\"";
    for (;;) {
        // Built from the untouched request each time: the text of an earlier page has attributes
        // on its query element and would no longer be matched.
        const std::string rest =
            object.SendQuery(PagedRequestText(request, requestName, attributes, pageRows), requestName, read);
        pugi::xml_document document;
        LoadQBXMLText(document, rest);
        const pugi::xml_node rs = ChildNoCase(QBXMLMessages(document), QBResponseName(requestName));
        const std::string id = rs.attribute("iteratorID").value();
        // A missing count reads as 0 and ends the loop too. With 4500 rows and pages of 2000 the
        // counts are 2500, 500 and 0, so three requests are sent.
        if (id.empty() || rs.attribute("iteratorRemainingCount").as_ullong() == 0)
            return;
        // The parser has decoded the id, so it is escaped again before it goes into an attribute.
        attributes = "iterator=\"Continue\" iteratorID=\"" + XMLEscape(id) + "\"";
    }
}

} // namespace

void SendListQuery(TQBConnection& connection, const std::string& kitVersion, const std::string& request,
                   const std::string& requestName, const TQBReadRecords& read, std::size_t pageRows) {
    TibqQBObject object;
    object.QBConnectionString = connection.ConnectionString();
    if (!kitVersion.empty())
        object.QBXMLVersion = kitVersion;
    // Records handed to read cannot be taken back; paging after some were read would deliver them
    // twice.
    bool anyRead = false;
    try {
        object.SendQuery(request, requestName, [&](const pugi::xml_node& records) {
            anyRead = true;
            read(records);
        });
    } catch (const EIBizQB& error) {
        // Only a whole answer refused as too large is asked again in pages
        // (its status comes before any record), and only of a package whose
        // version has iterators.
        if (error.Code() != qb_codes::kAnswerTooLarge || anyRead || SelectsByIdOrNumber(request, requestName) ||
            !connection.SupportsQBXML60())
            throw;
        ReadPages(object, request, requestName, read, pageRows);
    }
}

} // namespace torvane
