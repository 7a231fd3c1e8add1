#include "server/GuardedHttpServer.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "server/ConnectionWorkers.h"
#include "server/StandInServer.h"

namespace torvane::server {

namespace {

// The connection this thread serves, and its server.
struct TCurrent {
    TGuardedHttpServer* Server = nullptr;
    void* Watch = nullptr;
};
thread_local TCurrent tCurrent;

// How long a kept-alive connection may wait before its next request
// (ApplyRequestLimits' keep-alive time-out).
constexpr std::chrono::seconds kKeepAliveIdle{1};

// Bodies released since the last trim after which memory goes back to the
// system once nothing is in flight.
constexpr std::size_t kTrimAfterBytes = std::size_t(16) << 20;

std::size_t StatedLength(const httplib::Request& req) {
    const std::string text = req.get_header_value("Content-Length");
    if (text.empty())
        return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    return end && *end == '\0' ? static_cast<std::size_t>(value) : 0;
}

} // namespace

TGuardedHttpServer::TGuardedHttpServer(std::size_t maxBodySize, Limits limits) : limits_(limits) {
    ApplyRequestLimits(*this, maxBodySize);
    // Large bodies in memory of their own, given back when freed: a burst of
    // them must not leave the heap at its peak.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return HeadersRead(req, res); });
    set_logger([this](const httplib::Request&, const httplib::Response&) { Answered(); });
    watchdog_ = std::thread([this] { Watch(); });
}

TGuardedHttpServer::~TGuardedHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
}

void TGuardedHttpServer::RequestRead() {
    if (tCurrent.Server)
        tCurrent.Server->Disarm();
}

std::size_t TGuardedHttpServer::BytesInFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

std::size_t TGuardedHttpServer::ConnectionsCut() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

bool TGuardedHttpServer::process_and_close_socket(socket_t sock) {
    TWatch watch;
    watch.Socket = ::fcntl(sock, F_DUPFD_CLOEXEC, 0);
    watch.Deadline = ConnectionQueuedAt() + limits_.RequestDeadline;
    {
        std::lock_guard lock(mutex_);
        watches_.emplace(&watch, 0);
    }
    tCurrent = {this, &watch};
    bool served = false;
    try {
        served = httplib::Server::process_and_close_socket(sock);
    } catch (...) {
        tCurrent = {};
        std::lock_guard lock(mutex_);
        Release(watch);
        watches_.erase(&watch);
        if (watch.Socket >= 0)
            ::close(watch.Socket);
        throw;
    }
    tCurrent = {};
    bool trim = false;
    {
        std::lock_guard lock(mutex_);
        Release(watch);
        watches_.erase(&watch);
        trim = inFlight_ == 0 && releasedSinceTrim_ >= kTrimAfterBytes;
        if (trim)
            releasedSinceTrim_ = 0;
    }
    if (watch.Socket >= 0)
        ::close(watch.Socket);
    if (trim)
        malloc_trim(0);
    return served;
}

httplib::Server::HandlerResponse TGuardedHttpServer::HeadersRead(const httplib::Request& req,
                                                                 httplib::Response& res) {
    if (RefuseUnlimitedBody(req, res) == HandlerResponse::Handled)
        return HandlerResponse::Handled;
    auto* watch = static_cast<TWatch*>(tCurrent.Watch);
    const std::size_t length = StatedLength(req);
    if (!watch || length == 0) {
        Disarm(); // nothing more to read
        return HandlerResponse::Unhandled;
    }
    {
        std::lock_guard lock(mutex_);
        if (inFlight_ > 0 && inFlight_ + length > limits_.BytesInFlight) {
            res.status = 503;
            res.set_header("Retry-After", "1");
            // The body was not read: the connection cannot serve another request.
            res.set_header("Connection", "close");
            res.set_content("The server is busy: send the request again shortly.\n", "text/plain");
            return HandlerResponse::Handled;
        }
        inFlight_ += length;
        watch->Reserved = length;
    }
    const auto bodyTime = std::chrono::milliseconds(length * 1000 / limits_.MinBodyBytesPerSecond);
    Arm(TClock::now() + limits_.RequestDeadline + bodyTime);
    return HandlerResponse::Unhandled;
}

void TGuardedHttpServer::Answered() {
    auto* watch = static_cast<TWatch*>(tCurrent.Watch);
    if (!watch)
        return;
    {
        std::lock_guard lock(mutex_);
        Release(*watch);
    }
    Arm(TClock::now() + kKeepAliveIdle + limits_.RequestDeadline);
}

void TGuardedHttpServer::Release(TWatch& watch) {
    inFlight_ -= watch.Reserved;
    releasedSinceTrim_ += watch.Reserved;
    watch.Reserved = 0;
}

void TGuardedHttpServer::Arm(TClock::time_point deadline) {
    auto* watch = static_cast<TWatch*>(tCurrent.Watch);
    if (!watch)
        return;
    std::lock_guard lock(mutex_);
    watch->Deadline = deadline;
    watch->Armed = true;
}

void TGuardedHttpServer::Disarm() {
    auto* watch = static_cast<TWatch*>(tCurrent.Watch);
    if (!watch)
        return;
    std::lock_guard lock(mutex_);
    watch->Armed = false;
}

void TGuardedHttpServer::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(100));
        const TClock::time_point now = TClock::now();
        for (auto& [watch, unused] : watches_) {
            (void)unused;
            if (watch->Armed && watch->Deadline <= now && watch->Socket >= 0) {
                // Reads and writes on the connection fail from now on; the
                // worker closes it.
                ::shutdown(watch->Socket, SHUT_RDWR);
                watch->Armed = false;
                ++cut_;
            }
        }
    }
}

} // namespace torvane::server
