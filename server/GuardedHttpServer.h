#pragma once
// TGuardedHttpServer: the stand-in's HTTP server with bounds on what clients
// can hold, whatever the library does per read:
//
// - a whole-request deadline: a request's headers must arrive within
//   RequestDeadline of the connection's accept (or of the previous answer on
//   a kept-alive connection), its body within that plus the time the body
//   takes at MinBodyBytesPerSecond. A watchdog over the accepted sockets
//   shuts a connection down when its time is up, so slow clients never hold
//   the workers (and connections that waited for a worker past their
//   deadline end at once);
// - a budget of request bytes in flight: a request whose stated body would
//   take the bodies being read and handled past BytesInFlight is answered
//   503 without its body being read (a body within the size limit is always
//   admitted when nothing else is in flight);
// - memory handed back to the system once a burst of large bodies is over,
//   in a serving program that called GiveLargeBodiesBack() at its start.
//
// A handler whose work may take long calls RequestRead() first, so the
// deadline stops while it works and answers; a request without a body has
// nothing more to read once its headers are in.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace torvane::server {

struct TConnectionWatch;

// Sets the process's heap to give a request body's memory back when it is
// freed. For a program whose work is serving; a program that only hosts a
// server (a test, a benchmark) keeps its own heap settings.
void GiveLargeBodiesBack();

class TGuardedHttpServer : public httplib::Server {
public:
    struct Limits {
        std::chrono::milliseconds RequestDeadline{5000};
        std::size_t MinBodyBytesPerSecond = std::size_t(1) << 20;
        std::size_t BytesInFlight = std::size_t(48) << 20;
        std::size_t MaxConnectionWorkers = 64;
        // A client that sends nothing for this long is dropped.
        std::chrono::seconds ReadTimeout{5};
        // How long a connection may wait before it starts a request (its
        // first, or the next on a kept-alive connection).
        std::chrono::seconds KeepAliveIdle{1};
    };

    // maxBodySize: the largest body a request may state (ApplyRequestLimits).
    TGuardedHttpServer(std::size_t maxBodySize, Limits limits);
    ~TGuardedHttpServer() override;

    // The port the server listens on, once bound: its accepted sockets are
    // found by it. Until then connections run without a deadline.
    void SetListeningPort(int port);
    // The listening socket once it is made (INVALID_SOCKET before).
    socket_t ListeningSocket() const { return listenSocket_; }

    // The request served on this thread is read: its deadline stops.
    static void RequestRead();
    // Whether the client of the request served on this thread has gone: it
    // closed its connection (or shut its sending side), or the connection
    // was cut (its deadline, the server's stop). False for a connection
    // without a watch.
    static bool ClientGone();
    // The connection served on this thread ends once this answer is out
    // (the handler says so to the client with "Connection: close").
    static void EndConnectionAfterAnswer();
    // Every connection reads no more: idle kept-alive ones and those still
    // sending end at once, answers being written still go out. For a stop.
    void EndConnections();

private:
    using TClock = std::chrono::steady_clock;

    // On the accepting thread: the connection's task with its watch.
    std::function<void()> Watched(std::function<void()> task);
    // The socket accepted last: a connection to the listening port that no
    // watch holds yet (-1: none found).
    int NewConnectionSocket() const;
    // Pre-routing: the headers are read, the body is not.
    HandlerResponse HeadersRead(const httplib::Request& req, httplib::Response& res);
    // A request refused before its body is read: the connection reads no
    // more, so it ends once the answer is out.
    void EndAfterAnswer();
    // After each answer: the body's bytes given back, the next request's time.
    void Answered();
    void Release(TConnectionWatch& watch);
    void Arm(TClock::time_point deadline);
    void Disarm();
    void Watch();

    const Limits limits_;
    socket_t listenSocket_ = INVALID_SOCKET;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    int port_ = 0;
    // The watch of each connection accepted and not yet closed, by the inode
    // of its socket.
    std::map<unsigned long, std::shared_ptr<TConnectionWatch>> watches_;
    std::size_t inFlight_ = 0;
    std::size_t releasedSinceTrim_ = 0;
    bool stopping_ = false;
    std::thread watchdog_;
};

} // namespace torvane::server
