#include "server/GuardedHttpServer.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "server/ConnectionWorkers.h"
#include "server/StandInServer.h"

namespace torvane::server {

// One accepted connection as the watchdog sees it.
struct TConnectionWatch {
    int Socket = -1; // a duplicate of the connection's, closed with the watch
    std::chrono::steady_clock::time_point Deadline;
    bool Armed = true;
    std::size_t Reserved = 0; // bytes of the budget its request holds
    bool EndAfterAnswer = false;

    TConnectionWatch() = default;
    TConnectionWatch(const TConnectionWatch&) = delete;
    TConnectionWatch& operator=(const TConnectionWatch&) = delete;
    ~TConnectionWatch() {
        if (Socket >= 0)
            ::close(Socket);
    }
};

namespace {

// The connection this thread serves, and its server.
thread_local TGuardedHttpServer* tServer = nullptr;
thread_local TConnectionWatch* tWatch = nullptr;

// Bodies released since the last trim after which memory goes back to the
// system once nothing is in flight.
constexpr std::size_t kTrimAfterBytes = std::size_t(16) << 20;

std::size_t StatedLength(const httplib::Request& req) {
    const std::string text = req.get_header_value("Content-Length");
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0' ? static_cast<std::size_t>(value) : 0;
}

int LocalPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

bool Connected(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}

static_assert(TGuardedHttpServer::Limits{}.ReadTimeout == std::chrono::seconds(TStandInServer::kReadTimeoutSeconds),
              "the guarded server's read time-out is the stand-in's");
static_assert(TGuardedHttpServer::Limits{}.KeepAliveIdle == std::chrono::seconds(TStandInServer::kKeepAliveIdleSeconds),
              "the guarded server's keep-alive wait is the stand-in's");

} // namespace

void GiveLargeBodiesBack() {
    // Large bodies in memory of their own, given back when freed: a burst of
    // them must not leave the heap at its peak. The heap is the process's,
    // so only a serving program sets this, never one that hosts a server.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

TGuardedHttpServer::TGuardedHttpServer(std::size_t maxBodySize, Limits limits) : limits_(limits) {
    ApplyRequestLimits(*this, maxBodySize, &listenSocket_);
    set_read_timeout(limits_.ReadTimeout.count(), 0);
    set_keep_alive_timeout(limits_.KeepAliveIdle.count());
    new_task_queue = [this] {
        return new TConnectionWorkers(limits_.MaxConnectionWorkers,
                                      [this](std::function<void()> task) { return Watched(std::move(task)); });
    };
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

void TGuardedHttpServer::SetListeningPort(int port) {
    std::lock_guard lock(mutex_);
    port_ = port;
}

void TGuardedHttpServer::RequestRead() {
    if (tServer)
        tServer->Disarm();
}

bool TGuardedHttpServer::ClientGone() {
    if (!tWatch || tWatch->Socket < 0)
        return false;
    // The duplicate shares the connection's state: a peer's FIN or reset,
    // or a shutdown here, shows on it. A request sent ahead (pipelined) is
    // only readable, not gone.
    pollfd watched{tWatch->Socket, POLLRDHUP, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TGuardedHttpServer::EndConnectionAfterAnswer() {
    if (tServer)
        tServer->EndAfterAnswer();
}

void TGuardedHttpServer::EndConnections() {
    std::lock_guard lock(mutex_);
    for (auto& entry : watches_)
        if (entry.second->Socket >= 0)
            ::shutdown(entry.second->Socket, SHUT_RD);
}

int TGuardedHttpServer::NewConnectionSocket() const {
    // The accepting thread has just taken the socket: the one socket on the
    // listening port with a peer that no watch knows by its inode.
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return -1;
    const int own = ::dirfd(fds);
    int found = -1;
    while (const dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        const int fd = static_cast<int>(number);
        if (!end || *end != '\0' || end == entry->d_name || fd == own)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode) || watches_.count(info.st_ino))
            continue;
        if (LocalPort(fd) == port_ && Connected(fd)) {
            found = fd;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

std::function<void()> TGuardedHttpServer::Watched(std::function<void()> task) {
    auto watch = std::make_shared<TConnectionWatch>();
    unsigned long inode = 0;
    {
        std::lock_guard lock(mutex_);
        if (port_ <= 0)
            return task;
        const int socket = NewConnectionSocket();
        struct stat info {};
        if (socket < 0 || ::fstat(socket, &info) != 0)
            return task;
        // A duplicate: the worker closes the connection's own number, which
        // the next accept may take, while the watch still names this socket.
        watch->Socket = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
        // The time runs from the accept, also while the connection waits for
        // a worker.
        watch->Deadline = TClock::now() + limits_.RequestDeadline;
        inode = info.st_ino;
        watches_.emplace(inode, watch);
    }
    return [this, watch, inode, task = std::move(task)] {
        tServer = this;
        tWatch = watch.get();
        task();
        tServer = nullptr;
        tWatch = nullptr;
        std::lock_guard lock(mutex_);
        Release(*watch);
        watches_.erase(inode);
        // At once: the duplicate would keep the closed connection open.
        ::close(watch->Socket);
        watch->Socket = -1;
    };
}

httplib::Server::HandlerResponse TGuardedHttpServer::HeadersRead(const httplib::Request& req, httplib::Response& res) {
    if (RefuseUnlimitedBody(req, res) == HandlerResponse::Handled) {
        EndAfterAnswer();
        return HandlerResponse::Handled;
    }
    const std::size_t length = StatedLength(req);
    if (length == 0) {
        Disarm(); // nothing more to read
        return HandlerResponse::Unhandled;
    }
    bool admitted = false;
    {
        std::lock_guard lock(mutex_);
        admitted = inFlight_ == 0 || inFlight_ + length <= limits_.BytesInFlight;
        // Only a watched connection gives its bytes back when answered.
        if (admitted && tWatch) {
            inFlight_ += length;
            tWatch->Reserved += length;
        }
    }
    if (!admitted) {
        res.status = 503;
        res.set_header("Retry-After", "1");
        // The body was not read: the connection cannot serve another request.
        res.set_header("Connection", "close");
        res.set_content("The server is busy: send the request again shortly.\n", "text/plain");
        EndAfterAnswer();
        return HandlerResponse::Handled;
    }
    const auto bodyTime = std::chrono::milliseconds(length * 1000 / limits_.MinBodyBytesPerSecond);
    Arm(TClock::now() + limits_.RequestDeadline + bodyTime);
    return HandlerResponse::Unhandled;
}

void TGuardedHttpServer::EndAfterAnswer() {
    std::lock_guard lock(mutex_);
    if (tWatch)
        tWatch->EndAfterAnswer = true;
}

void TGuardedHttpServer::Answered() {
    if (!tWatch)
        return;
    bool trim = false;
    {
        std::lock_guard lock(mutex_);
        Release(*tWatch);
        // The library would read the unread body as the next requests, line
        // by line into memory: nothing more is read from this connection.
        if (tWatch->EndAfterAnswer && tWatch->Socket >= 0)
            ::shutdown(tWatch->Socket, SHUT_RD);
        tWatch->EndAfterAnswer = false;
        trim = inFlight_ == 0 && releasedSinceTrim_ >= kTrimAfterBytes;
        if (trim)
            releasedSinceTrim_ = 0;
    }
    if (trim)
        malloc_trim(0);
    Arm(TClock::now() + limits_.KeepAliveIdle + limits_.RequestDeadline);
}

void TGuardedHttpServer::Release(TConnectionWatch& watch) {
    inFlight_ -= watch.Reserved;
    releasedSinceTrim_ += watch.Reserved;
    watch.Reserved = 0;
}

void TGuardedHttpServer::Arm(TClock::time_point deadline) {
    if (!tWatch)
        return;
    std::lock_guard lock(mutex_);
    tWatch->Deadline = deadline;
    tWatch->Armed = true;
}

void TGuardedHttpServer::Disarm() {
    if (!tWatch)
        return;
    std::lock_guard lock(mutex_);
    tWatch->Armed = false;
}

void TGuardedHttpServer::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(100));
        const TClock::time_point now = TClock::now();
        for (auto& entry : watches_) {
            TConnectionWatch& watch = *entry.second;
            if (watch.Armed && watch.Deadline <= now && watch.Socket >= 0) {
                // Reads and writes on the connection fail from now on; its
                // worker closes it.
                ::shutdown(watch.Socket, SHUT_RDWR);
                watch.Armed = false;
            }
        }
    }
}

} // namespace torvane::server
