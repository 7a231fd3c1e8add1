#include "QBPagedQuery.h"

#include <pugixml.hpp>

#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/uQBConnection.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

std::string PagedRequestText(const std::string& request, const std::string& requestName,
                             const std::string& iteratorAttributes, std::size_t pageRows) {
    const std::string open = "<" + requestName + ">";
    const std::size_t at = request.find(open);
    if (at == std::string::npos)
        throw Exception("The request holds no " + requestName + ".");
    std::string paged = request;
    paged.replace(at, open.size(),
                  "<" + requestName + " " + iteratorAttributes + "><MaxReturned>" + std::to_string(pageRows) +
                      "</MaxReturned>");
    return paged;
}

void SendPagedQuery(const std::string& connectionString, const std::string& kitVersion, const std::string& request,
                    const std::string& requestName, const std::function<void(const std::string&)>& read,
                    std::size_t pageRows) {
    TibqQBObject object;
    object.QBConnectionString = connectionString;
    if (!kitVersion.empty())
        object.QBXMLVersion = kitVersion;
    std::string attributes = "iterator=\"Start\"";
    for (;;) {
        const std::string answer = object.SendRequest(PagedRequestText(request, requestName, attributes, pageRows));
        read(answer);
        pugi::xml_document document;
        LoadQBXMLText(document, answer);
        const pugi::xml_node rs =
            document.child("QBXML").child("QBXMLMsgsRs").child(QBResponseName(requestName).c_str());
        const std::string id = rs.attribute("iteratorID").value();
        if (id.empty() || rs.attribute("iteratorRemainingCount").as_ullong() == 0)
            return;
        attributes = "iterator=\"Continue\" iteratorID=\"" + XMLEscape(id) + "\"";
    }
}

} // namespace torvane
