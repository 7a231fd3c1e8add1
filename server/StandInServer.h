#pragma once
// The stand-in server's HTTP side (cpp-httplib): serves the service location's
// path on a loopback address and hands each POST body to the dispatcher.
// Later work adds routes of its own through Http() before Start.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/ServerDispatcher.h"

namespace torvane::server {

class TStandInServer {
public:
    // The path of the built-in service location (binary message), and the
    // same library's path for the SOAP message.
    static constexpr const char* kServicePath = "/hvs/trelmaps/HalvardNode25.dll/BIN";
    static constexpr const char* kSOAPServicePath = "/hvs/trelmaps/HalvardNode25.dll/SOAP";

    struct Options {
        std::string Host = "127.0.0.1";
        int Port = 0; // 0: any free port
        // Adds the /_test/ routes: request log, fault and delay injection.
        bool TestHooks = false;
    };

    explicit TStandInServer(std::shared_ptr<TServerDispatcher> dispatcher);
    ~TStandInServer();
    TStandInServer(const TStandInServer&) = delete;
    TStandInServer& operator=(const TStandInServer&) = delete;

    // Binds and starts serving on a thread of its own; returns the port.
    // Raises torvane::Exception when the address cannot be bound.
    int Start(const Options& options);
    void Stop();
    int Port() const { return port_; }
    bool Running() const { return thread_.joinable(); }
    // "http://127.0.0.1:<port>" + kServicePath.
    std::string ServiceURL() const;
    std::string SOAPServiceURL() const;

    TServerDispatcher& Dispatcher() { return *dispatcher_; }
    httplib::Server& Http() { return http_; }

private:
    std::shared_ptr<TServerDispatcher> dispatcher_;
    httplib::Server http_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    std::string host_;
    int port_ = 0;
};

} // namespace torvane::server
