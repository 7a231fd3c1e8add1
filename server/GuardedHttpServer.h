#pragma once
// TGuardedHttpServer: the stand-in's HTTP server with bounds on what clients
// can hold, whatever the library does per read:
//
// - a whole-request deadline: a request's headers must arrive within
//   RequestDeadline of the connection's accept (or of the previous answer on
//   a kept-alive connection), and its body within the deadline plus the time
//   the body takes at MinBodyBytesPerSecond. A watchdog shuts the connection
//   down when the time is up, so slow clients never hold the workers;
// - a budget of request bytes in flight: a request whose stated body would
//   take the bodies being read and handled past BytesInFlight is answered
//   503 without its body being read;
// - memory handed back to the system once a burst of large bodies is over.
//
// A handler whose work may take long calls RequestRead() first, so the
// deadline no longer runs while it works and answers.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <thread>

namespace torvane::server {

class TGuardedHttpServer : public httplib::Server {
public:
    struct Limits {
        std::chrono::milliseconds RequestDeadline{5000};
        std::size_t MinBodyBytesPerSecond = 1 << 20;
        std::size_t BytesInFlight = std::size_t(48) << 20;
    };

    // maxBodySize: the largest body a request may state (ApplyRequestLimits).
    explicit TGuardedHttpServer(std::size_t maxBodySize, Limits limits);
    explicit TGuardedHttpServer(std::size_t maxBodySize) : TGuardedHttpServer(maxBodySize, Limits()) {}
    ~TGuardedHttpServer() override;

    // The request being served on this thread is read: its deadline stops.
    static void RequestRead();

    // Bytes of request bodies admitted and not yet answered.
    std::size_t BytesInFlight() const;
    // Connections the watchdog cut for running past their deadline.
    std::size_t ConnectionsCut() const;

protected:
    bool process_and_close_socket(socket_t sock) override;

private:
    struct TWatch {
        int Socket = -1; // a duplicate of the connection's, closed with the watch
        std::chrono::steady_clock::time_point Deadline;
        bool Armed = true;
        std::size_t Reserved = 0;
    };
    using TClock = std::chrono::steady_clock;

    // Pre-routing: the headers are read.
    HandlerResponse HeadersRead(const httplib::Request& req, httplib::Response& res);
    // After each answer: the budget given back, the next request's time.
    void Answered();
    void Release(TWatch& watch);
    void Arm(TClock::time_point deadline);
    void Disarm();
    void Watch();

    const Limits limits_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<TWatch*, int> watches_; // the watch of each connection being served
    std::size_t inFlight_ = 0;
    std::size_t releasedSinceTrim_ = 0;
    std::size_t cut_ = 0;
    bool stopping_ = false;
    std::thread watchdog_;
};

} // namespace torvane::server
