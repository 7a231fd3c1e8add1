#pragma once
// The one accounting connection: the kit connection string and the lazily
// probed answers whether the package accepts qbXML 3.0, 4.1 and 6.0. Beside
// it, the parts of a raw qbXML request and the walk of a raw response that
// every raw query shares.
#include <pugixml.hpp>

#include <atomic>
#include <functional>
#include <memory>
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
    // raised leaves its version unprobed. A copy shares what the connection
    // it was made from learnt and learns: a copy that probes on a worker
    // thread teaches the original (and its other copies) at once.
    bool SupportsQBXML30();
    bool SupportsQBXML41();
    bool SupportsQBXML60();
    // One company query with that version: true when it succeeds, false on
    // the kit's company error 751 (version not supported); any other error reaches the caller.
    bool ProbeQBXMLVersion(const std::string& Version);

    // A copy for a worker thread: it shares the answers, and its probes leave
    // the wait cursor, which belongs to the window's thread, alone.
    TQBConnection ForWorker() const;

private:
    enum class TAnswer { Unprobed, Supported, Unsupported };
    // What the package answered about each version; copies share it, from
    // the window's thread and workers alike.
    struct TVersionAnswers {
        std::atomic<TAnswer> QBXML30{TAnswer::Unprobed};
        std::atomic<TAnswer> QBXML41{TAnswer::Unprobed};
        std::atomic<TAnswer> QBXML60{TAnswer::Unprobed};
    };

    // The version's answer, probed first when it is not known yet.
    bool Supports(std::atomic<TAnswer>& answer, const std::string& version);

    std::string connectionString_;
    std::shared_ptr<TVersionAnswers> answers_ = std::make_shared<TVersionAnswers>();
    bool onWorker_ = false;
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
