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
    if (size > 2 && SameTextAscii(requestName.substr(size - 2), "Rq"))
        return requestName.substr(0, size - 2) + "Rs";
    return requestName + "Rs";
}

pugi::xml_node QBXMLMessages(const pugi::xml_node& document) {
    return ChildNoCase(ChildNoCase(document, "QBXML"), "QBXMLMsgsRs");
}

} // namespace torvane
