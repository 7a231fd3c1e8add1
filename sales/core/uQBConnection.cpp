#include "uQBConnection.h"

#include <cmath>
#include <cstdlib>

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
        if (std::string(error.what()).find("751:") != std::string::npos)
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
    std::string responseName = requestName;
    if (responseName.size() >= 2 && SameTextAscii(responseName.substr(responseName.size() - 2), "Rq"))
        responseName.replace(responseName.size() - 2, 2, "Rs");
    const pugi::xml_node response = ChildNoCase(ChildNoCase(document_.document_element(), "QBXMLMsgsRs"), responseName);
    std::vector<pugi::xml_node> rets;
    for (const pugi::xml_node& child : response.children())
        if (child.type() == pugi::node_element && isRet(child.name()))
            rets.push_back(child);
    return rets;
}

std::vector<pugi::xml_node> TQBResponseReader::Rets(const std::string& requestName, const std::string& retName) const {
    return Rets(requestName, [&](const std::string& name) { return SameTextAscii(name, retName); });
}

double QBNumber(const std::string& text) {
    const std::string trimmed = Trim(text);
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // Beyond this no amount or quantity fits the whole numbers it becomes.
    if (trimmed.empty() || end != trimmed.c_str() + trimmed.size() || !(std::fabs(value) < 1e15))
        throw EConvertError(Format("'%s' is not a valid floating point value", text.c_str()));
    return value;
}

std::int64_t QBAmountToCents(const std::string& text) { return std::llround(QBNumber(text) * 100.0); }

std::int32_t QBInteger(const std::string& text) {
    const std::string trimmed = Trim(text);
    const std::size_t digits = !trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
    if (trimmed.size() == digits || trimmed.size() > digits + 9 ||
        trimmed.find_first_not_of("0123456789", digits) != std::string::npos)
        throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
    return static_cast<std::int32_t>(std::strtol(trimmed.c_str(), nullptr, 10));
}

Currency QBCurrency(const std::string& text) { return Currency::FromDouble(QBNumber(text)); }

std::int64_t QBRoundedNumber(const std::string& text) { return std::llround(QBNumber(text)); }

} // namespace torvane
