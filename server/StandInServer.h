#pragma once
// The stand-in server's HTTP side (cpp-httplib): serves the service location's
// path on a loopback address and hands each POST body to the dispatcher.
// Later work adds routes of its own through Http() before Start.
//
// Hostile clients are kept within bounds: a port in use fails the start
// (no SO_REUSEPORT); bodies need a Content-Length within the request limit
// and no Content-Encoding; each connection has a worker of its own (up to
// kMaxConnectionWorkers) and read and write time-outs; kept-alive
// connections serve a bounded number of requests and close when idle; a
// request has a whole-request deadline and request bodies a budget of bytes
// in flight (TGuardedHttpServer); a Range header asks for one range at most.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "server/GuardedHttpServer.h"
#include "server/ServerDispatcher.h"
#include "server/ServingThread.h"

namespace torvane::server {

// The limits every stand-in HTTP server sets on its clients: bodies up to
// maxBodySize with a Content-Length and no Content-Encoding, read and write
// time-outs, bounded kept-alive connections, a worker per connection up to
// TStandInServer::kMaxConnectionWorkers, and no second listener on a port.
// listening, when given, receives the listening socket once it is made
// (for WidenListenBacklog after the bind).
void ApplyRequestLimits(httplib::Server& http, std::size_t maxBodySize, socket_t* listening = nullptr);
// The library listens with a backlog of 5, fixed when it was built: clients
// that connect at once overflow it and wait a second for the retry. Listening
// again on the bound socket makes it the system's most (SOMAXCONN).
void WidenListenBacklog(socket_t listening);
// The pre-routing check ApplyRequestLimits installs: a body with a
// Content-Encoding, or without a Content-Length, is refused unread.
httplib::Server::HandlerResponse RefuseUnlimitedBody(const httplib::Request& req, httplib::Response& res);

class TStandInServer {
public:
    // The path of the built-in service location (binary message), and the
    // same library's path for the SOAP message.
    static constexpr const char* kServicePath = "/hvs/trelmaps/HalvardNode25.dll/BIN";
    static constexpr const char* kSOAPServicePath = "/hvs/trelmaps/HalvardNode25.dll/SOAP";
    // A connection that sends (or takes) nothing for this long is dropped.
    static constexpr int kReadTimeoutSeconds = 5;
    // A connection that starts no request for this long is closed.
    static constexpr int kKeepAliveIdleSeconds = 1;
    // A request's headers and body arrive within this of the connection's
    // accept (the body given a megabyte a second on top), or it is cut.
    static constexpr std::chrono::seconds kRequestDeadline{5};
    // Bytes of request bodies read and handled at once; more are answered 503.
    static constexpr std::size_t kBytesInFlight = std::size_t(48) << 20;
    // Connections served at once, each on a worker of its own; more wait.
    static constexpr std::size_t kMaxConnectionWorkers = 64;
    // Requests one kept-alive connection may send before it is closed: high
    // enough that busy clients seldom reconnect (all at once, at a low cap).
    static constexpr std::size_t kKeepAliveMaxRequests = 10000;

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
    // Raises torvane::Exception when the address cannot be bound, saying so
    // when the port is in use. With TestHooks the dispatcher keeps its
    // request log.
    int Start(const Options& options);
    void Stop();
    int Port() const { return port_; }
    bool Running() const { return serving_.Running(); }
    // "http://127.0.0.1:<port>" + kServicePath.
    std::string ServiceURL() const;
    std::string SOAPServiceURL() const;

    TServerDispatcher& Dispatcher() { return *dispatcher_; }
    httplib::Server& Http() { return http_; }

private:
    std::shared_ptr<TServerDispatcher> dispatcher_;
    TGuardedHttpServer http_;
    TServingThread serving_{http_};
    std::string host_;
    int port_ = 0;
};

} // namespace torvane::server
