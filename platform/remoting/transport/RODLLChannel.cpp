/*
 * Keeps one process-wide server pointer behind a mutex and passes each request frame to that
 * server by a direct call. The channel looks the server up anew for every request, so a
 * replacement takes effect with the next one.
 */
#include "platform/remoting/transport/RODLLChannel.h"

#include <mutex>

namespace torvane {

namespace {

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<IROInProcessServer>& Registered() {
    static std::shared_ptr<IROInProcessServer> server;
    return server;
}

} // namespace

void RegisterInProcessServer(std::shared_ptr<IROInProcessServer> server) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registered() = std::move(server);
}

void UnregisterInProcessServer(const IROInProcessServer* server) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // A server that was already replaced must not remove its successor.
    if (Registered().get() == server)
        Registered().reset();
}

std::shared_ptr<IROInProcessServer> FindInProcessServer() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return Registered();
}

TROBytes TRODLLChannel::SendRequest(std::span<const std::uint8_t> request) {
    // This shared copy keeps the server alive through the call, even if it is unregistered
    // meanwhile; the registry lock is already released, so DispatchRequest may use the registry
    // itself.
    const auto server = FindInProcessServer();
    if (!server)
        throw EROTransportError(Format("No in-process server is registered for \"%s\".", dllName_.c_str()),
                                TNetErrorKind::HostUnreachable);
    return server->DispatchRequest(request);
}

} // namespace torvane
