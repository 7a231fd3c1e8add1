#include "uQBConnection.h"

#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

bool TQBConnection::ProbeQBXMLVersion(const std::string& Version) {
    TWaitScope wait;
    TibqCompany company;
    company.QBConnectionString = connectionString_;
    company.QBXMLVersion = Version;
    try {
        company.GetCompanyInfo();
        return true;
    } catch (const EibqCompany& error) {
        if (error.Code() == qb_codes::kVersionNotSupported)
            return false;
        throw;
    }
}

bool TQBConnection::SupportsQBXML30() {
    if (!probed30_) {
        supports30_ = ProbeQBXMLVersion("3.0");
        probed30_ = true;
    }
    return supports30_;
}

bool TQBConnection::SupportsQBXML41() {
    if (!probed41_) {
        supports41_ = ProbeQBXMLVersion("4.1");
        if (supports41_)
            supports30_ = probed30_ = true;
        probed41_ = true;
    }
    return supports41_;
}

bool TQBConnection::SupportsQBXML60() {
    if (!probed60_) {
        supports60_ = ProbeQBXMLVersion("6.0");
        if (supports60_)
            supports41_ = probed41_ = supports30_ = probed30_ = true;
        probed60_ = true;
    }
    return supports60_;
}

std::string IncludeRetElements(TQBNameList names) {
    std::string text;
    for (const char* name : names)
        if (std::string(name).find(':') == std::string::npos)
            text += std::string("<IncludeRetElement>") + name + "</IncludeRetElement>";
    return text;
}

void LoadQBXMLText(pugi::xml_document& document, const std::string& text) {
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        throw EQBXMLReadError(Format("The qbXML response cannot be read: %s at offset %lld.", parsed.description(),
                                     static_cast<long long>(parsed.offset)));
}

TQBResponseReader::TQBResponseReader(const std::string& response) { LoadQBXMLText(document_, response); }

std::vector<pugi::xml_node> TQBResponseReader::Rets(const std::string& requestName,
                                                    const std::function<bool(const std::string&)>& isRet) const {
    const pugi::xml_node response = ChildNoCase(QBXMLMessages(document_), QBResponseName(requestName));
    std::vector<pugi::xml_node> rets;
    for (const pugi::xml_node& child : response.children())
        if (child.type() == pugi::node_element && isRet(child.name()))
            rets.push_back(child);
    return rets;
}

std::vector<pugi::xml_node> TQBResponseReader::Rets(const std::string& requestName, const std::string& retName) const {
    return Rets(requestName, [&](const std::string& name) { return SameTextAscii(name, retName); });
}

} // namespace torvane
