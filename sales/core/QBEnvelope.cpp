/*
 * Builds the text of a qbXML request and finds, in parsed requests and answers, the parts that
 * callers match on. The lookups return an empty value when something is missing and leave it to
 * the caller to decide.
 */
#include "QBEnvelope.h"

#include "platform/SysUtils.h"
#include "sales/core/ibqXml.h"

namespace torvane {

std::string QBXMLRequestText(const std::string& version, const std::string& aggregate) {
    return "<?xml version=\"1.0\" ?><?qbxml version=\"" + version + "\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">" +
           aggregate + "</QBXMLMsgsRq></QBXML>";
}

std::string QBResponseName(const std::string& requestName) {
    const std::size_t size = requestName.size();
    // A name that is only "Rq" is not cut down to nothing; it falls through and becomes "RqRs".
    if (size > 2 && SameTextAscii(requestName.substr(size - 2), "Rq"))
        return requestName.substr(0, size - 2) + "Rs";
    return requestName + "Rs";
}

std::string QBXMLRequestVersion(const pugi::xml_document& request) {
    for (const pugi::xml_node& node : request.children())
        if (node.type() == pugi::node_pi && std::string(node.name()) == "qbxml") {
            const std::string value = node.value();
            const std::size_t start = value.find("version=\"");
            if (start == std::string::npos)
                return {};
            // 9 is the length of version=" with its quote: for version="4.0" the search starts at
            // the 4.
            const std::size_t end = value.find('"', start + 9);
            return end == std::string::npos ? std::string() : value.substr(start + 9, end - start - 9);
        }
    return {};
}

pugi::xml_node QBXMLMessages(const pugi::xml_node& document) {
    return ChildNoCase(ChildNoCase(document, "QBXML"), "QBXMLMsgsRs");
}

} // namespace torvane
