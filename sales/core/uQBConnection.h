#pragma once
// The one accounting connection: the kit connection string and the lazily
// probed answers whether the package accepts qbXML 3.0, 4.1 and 6.0. Beside
// it, the parts of a raw qbXML request and the walk of a raw response that
// every raw query shares.
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/QBValues.h"
#include "sales/core/uQBConst.h"

namespace torvane {

class TQBConnection {
public:
    // Replaces the connection string; the probed answers stay.
    void SetConnectionString(const std::string& Text) { connectionString_ = Text; }
    const std::string& ConnectionString() const { return connectionString_; }

    // Probe on first use, then answer from what was learnt. A probe that
    // raised leaves its version unprobed.
    bool SupportsQBXML30();
    bool SupportsQBXML41();
    bool SupportsQBXML60();
    // One company query with that version: true when it succeeds, false on
    // the kit's company error 751 (version not supported); any other error reaches the caller.
    bool ProbeQBXMLVersion(const std::string& Version);

private:
    std::string connectionString_;
    bool supports30_ = false;
    bool probed30_ = false;
    bool supports41_ = false;
    bool probed41_ = false;
    bool supports60_ = false;
    bool probed60_ = false;
};

// One "<IncludeRetElement>name</IncludeRetElement>" per name of the list, in
// order, without the names holding ":".
std::string IncludeRetElements(TQBNameList names);

// A response that is not XML.
class EQBXMLReadError : public Exception {
public:
    using Exception::Exception;
};

// Loads text into document; raises EQBXMLReadError when it is not XML.
void LoadQBXMLText(pugi::xml_document& document, const std::string& text);

// A raw response, loaded once. Names compare without case.
class TQBResponseReader {
public:
    // Raises EQBXMLReadError when the text is not XML.
    explicit TQBResponseReader(const std::string& response);
    // The children of QBXMLMsgsRs / <request with "Rs" for "Rq"> that isRet
    // accepts, in document order; none when either element is missing.
    std::vector<pugi::xml_node> Rets(const std::string& requestName,
                                     const std::function<bool(const std::string&)>& isRet) const;
    // The children named retName.
    std::vector<pugi::xml_node> Rets(const std::string& requestName, const std::string& retName) const;

private:
    pugi::xml_document document_;
};

} // namespace torvane
