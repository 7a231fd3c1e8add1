#pragma once
// What the stand-ins share to start and stop: a guarded HTTP server bound
// first (so a port in use fails the start with a clear message), then served
// on a thread of its own.
#include <atomic>
#include <string>
#include <thread>

#include "server/GuardedHttpServer.h"

namespace torvane::server {

class TServingThread {
public:
    explicit TServingThread(TGuardedHttpServer& http) : http_(http) {}
    ~TServingThread() { Stop(); }
    TServingThread(const TServingThread&) = delete;
    TServingThread& operator=(const TServingThread&) = delete;

    // Binds host:port (0: any free port) and serves; returns the port.
    // Raises torvane::Exception when the address cannot be bound, with
    // portInUse as the reason when the port is taken.
    int Start(const std::string& host, int port, const std::string& portInUse);
    // Stops serving and waits for the thread; nothing when not serving.
    void Stop();
    bool Running() const { return thread_.joinable(); }

private:
    TGuardedHttpServer& http_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
};

} // namespace torvane::server
