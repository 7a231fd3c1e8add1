#pragma once
// A local package that records what the kit sends it and answers every
// request with the answer set, and the package's answer of one response.
#include <string>
#include <vector>

#include "sales/core/ibqLocalPackage.h"

namespace torvane::test {

class TRecordingPackage : public IQBLocalPackage {
public:
    std::string ProcessRequest(const std::string& application, const std::string& file,
                               const std::string& request) override {
        applications.push_back(application);
        files.push_back(file);
        // The message set id is fresh on every write: kept apart, so the
        // request reads as the kit wrote it.
        std::string text = request;
        const std::string attribute = " newMessageSetID=\"";
        std::string id;
        if (const std::size_t at = text.find(attribute); at != std::string::npos) {
            const std::size_t end = text.find('"', at + attribute.size());
            id = text.substr(at + attribute.size(), end - at - attribute.size());
            text.erase(at, end + 1 - at);
        }
        messageSetIds.push_back(id);
        requests.push_back(text);
        return answer;
    }
    std::vector<std::string> applications, files, requests, messageSetIds;
    std::string answer;
};

// A local connection string that reaches the registered package.
inline constexpr const char* kRecordedConnection = "ApplicationName = \"Torvane\" CompanyFile = \"/tmp/Demo.qbw\"";

// The package's answer of one response of that name, successful, holding body.
inline std::string Answer(const std::string& name, const std::string& body) {
    return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><" + name + " statusCode=\"0\" statusSeverity=\"Info\">" +
           body + "</" + name + "></QBXMLMsgsRs></QBXML>";
}

} // namespace torvane::test
