/*
 * Learns which qbXML versions the accounting package accepts by trying a company query, and
 * handles raw request and response text. The three version checks go through Supports, which
 * answers from answers_ or probes and records the result there. TQBResponseReader parses a
 * response once, and Rets then picks the matching records out of it.
 */
#include "uQBConnection.h"

#include <optional>

#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

bool TQBConnection::ProbeQBXMLVersion(const std::string& Version) {
    std::optional<TWaitScope> wait;
    if (!onWorker_)
        wait.emplace();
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

bool TQBConnection::Supports(std::atomic<TAnswer>& answer, const std::string& version) {
    // The atomic guards the stored value, not the probe: two threads that both find Unprobed here
    // both run the query and both store what they learnt.
    const TAnswer known = answer.load();
    if (known != TAnswer::Unprobed)
        return known == TAnswer::Supported;
    const bool supported = ProbeQBXMLVersion(version);
    answer = supported ? TAnswer::Supported : TAnswer::Unsupported;
    return supported;
}

TQBConnection TQBConnection::ForWorker() const {
    // The connection string is copied as it stands now, so a later SetConnectionString on the
    // original does not reach the worker's copy, although the answers stay shared.
    TQBConnection copy = *this;
    copy.onWorker_ = true;
    return copy;
}

bool TQBConnection::SupportsQBXML30() { return Supports(answers_->QBXML30, "3.0"); }

bool TQBConnection::SupportsQBXML41() {
    // A yes for 4.1 also settles 3.0 and spares its probe. A no settles nothing about 3.0, which
    // is still probed when asked for.
    const bool supported = Supports(answers_->QBXML41, "4.1");
    if (supported)
        answers_->QBXML30 = TAnswer::Supported;
    return supported;
}

bool TQBConnection::SupportsQBXML60() {
    const bool supported = Supports(answers_->QBXML60, "6.0");
    if (supported)
        answers_->QBXML41 = answers_->QBXML30 = TAnswer::Supported;
    return supported;
}

std::string IncludeRetElements(TQBNameList names) {
    std::string text;
    for (const char* name : names)
        if (std::string(name).find(':') == std::string::npos)
            text += std::string("<IncludeRetElement>") + name + "</IncludeRetElement>";
    return text;
}

void LoadQBXMLText(pugi::xml_document& document, const std::string& text) {
    // load_buffer parses its own copy of the bytes, so text need not outlive the document.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        throw EQBXMLReadError(Format("The qbXML response cannot be read: %s at offset %lld.", parsed.description(),
                                     static_cast<long long>(parsed.offset)));
}

TQBResponseReader::TQBResponseReader(const std::string& response) { LoadQBXMLText(document_, response); }

std::vector<pugi::xml_node> TQBResponseReader::Rets(const std::string& requestName,
                                                    const std::function<bool(const std::string&)>& isRet) const {
    const pugi::xml_node response = ChildNoCase(QBXMLMessages(document_), QBResponseName(requestName));
    // The nodes are handles into document_, so they must not be used after the reader is gone.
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
