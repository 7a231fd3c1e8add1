/*
 * Tests whether a host takes TCP connections by trying its resolved addresses in turn with
 * non-blocking sockets, until one connects or the deadline that they share has passed.
 */
#include "TcpProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace torvane {

bool ProbeTcpHost(const std::string& host, int port, int timeoutMs) {
    if (host.empty() || port <= 0 || port > 65535)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses) != 0 || addresses == nullptr)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool connected = false;
    for (addrinfo* address = addresses; address != nullptr && !connected; address = address->ai_next) {
        const int fd =
            socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0)
            continue;
        int rc = connect(fd, address->ai_addr, address->ai_addrlen);
        if (rc == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            for (;;) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                // The cast to milliseconds drops fractions, so less than one millisecond left
                // counts as expired.
                if (left.count() <= 0)
                    break;
                pollfd pfd{fd, POLLOUT, 0};
                rc = poll(&pfd, 1, static_cast<int>(left.count()));
                // A signal cut the wait short; the loop goes round to work out the time left, so
                // that interruptions do not extend the deadline.
                if (rc < 0 && errno == EINTR)
                    continue;
                if (rc > 0) {
                    int error = 0;
                    socklen_t length = sizeof(error);
                    // A socket also becomes writable when its connect has failed, so the pending
                    // SO_ERROR decides: 0 means connected.
                    connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
                }
                break;
            }
        }
        close(fd);
        // A refused address leaves time for the next one, but a time-out ends the whole probe.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    freeaddrinfo(addresses);
    return connected;
}

} // namespace torvane
