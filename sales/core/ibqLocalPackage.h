#pragma once
// The accounting package on the same machine: a local connection string
// reaches it in-process through the one package registered here. The kit
// declares the interface; the package (books/) implements it and the program
// registers it at start. The two sides meet only in qbXML text.
#include <functional>
#include <memory>
#include <string>

namespace torvane {

class IQBLocalPackage {
public:
    virtual ~IQBLocalPackage() = default;
    // The qbXML response to one request text for the company file. Faults
    // of the request, of the company file or of the package travel as status
    // attributes in the response; an exception means the package failed.
    virtual std::string ProcessRequest(const std::string& applicationName, const std::string& companyFile,
                                       const std::string& request) = 0;
    // Starts opening the company file off the caller's thread, so the first
    // request finds it open (nothing for a package that opens at once).
    virtual void OpenAhead(const std::string& /*companyFile*/) {}
    // While an open of the company file is under way (OpenAhead's, or a
    // request's on another thread): a wait for its end that any thread may
    // run, as long as a request made now would wait; empty otherwise.
    virtual std::function<void()> OpenUnderWay(const std::string& /*companyFile*/) { return {}; }
};

// Registers the package (replacing any before; nullptr removes it).
void RegisterQBLocalPackage(std::shared_ptr<IQBLocalPackage> package);
// The registered package, or nullptr.
std::shared_ptr<IQBLocalPackage> QBLocalPackage();

} // namespace torvane
