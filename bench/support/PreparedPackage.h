#pragma once
// A company file's package that answers one query with a prepared answer
// (and the version probe with an empty company), and a connection to it
// probed as the session probes its own before a worker takes a copy.
#include <string>

#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"

namespace torvane::bench {

// The qbXML answer of a query (say, "TransactionQuery") holding rets.
inline std::string QueryAnswer(const char* queryName, const std::string& rets) {
    return std::string("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><") + queryName + "Rs statusCode=\"0\">" + rets +
           "</" + queryName + "Rs></QBXMLMsgsRs></QBXML>";
}

class TPreparedPackage : public IQBLocalPackage {
public:
    TPreparedPackage(std::string queryName, std::string answer)
        : request_(std::move(queryName) + "Rq"), answer_(std::move(answer)) {}
    std::string ProcessRequest(const std::string&, const std::string&, const std::string& request) override {
        if (request.find(request_) != std::string::npos)
            return answer_;
        return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><CompanyQueryRs statusCode=\"0\"><CompanyRet>"
               "<CompanyName>Bench Shop</CompanyName></CompanyRet></CompanyQueryRs></QBXMLMsgsRs></QBXML>";
    }

private:
    std::string request_;
    std::string answer_;
};

inline TQBConnection PreparedConnection() {
    TQBConnection connection;
    connection.SetConnectionString("ApplicationName=\"Bench\" CompanyFile=\"/bench/Shop.qbw\"");
    connection.SupportsQBXML41();
    return connection;
}

} // namespace torvane::bench
