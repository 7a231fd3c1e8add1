#pragma once
// In-process transport for service locations that name a local server library
// (an existing file ending in ".DLL"). The file only selects this channel and
// is never loaded: the request goes to the server registered in this process
// (the stand-in server's dispatcher).
#include <memory>
#include <string>

#include "platform/remoting/transport/ROChannel.h"

namespace torvane {

// A server that answers request frames inside this process.
class IROInProcessServer {
public:
    virtual ~IROInProcessServer() = default;
    // Answers one request frame with a reply frame; never raises for a bad
    // request (a fault reply carries the failure).
    virtual TROBytes DispatchRequest(std::span<const std::uint8_t> request) = 0;
};

// Process-wide registration of the in-process server. Registering replaces the
// one registered before; Unregister removes it only when it is still the one
// registered.
void RegisterInProcessServer(std::shared_ptr<IROInProcessServer> server);
void UnregisterInProcessServer(const IROInProcessServer* server);
std::shared_ptr<IROInProcessServer> FindInProcessServer();

class TRODLLChannel : public TROTransportChannel {
public:
    const std::string& DLLName() const { return dllName_; }
    void SetDLLName(const std::string& name) { dllName_ = name; }

    TROBytes SendRequest(std::span<const std::uint8_t> request) override;
    std::string TargetText() const override { return dllName_; }

private:
    std::string dllName_;
};

} // namespace torvane
