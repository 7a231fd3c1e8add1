#include "server/ServingThread.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/SysUtils.h"
#include "server/StandInServer.h"

namespace torvane::server {

int TServingThread::Start(const std::string& host, int port, const std::string& portInUse) {
    if (Running())
        throw Exception("The server is running already.");
    int bound = port;
    errno = 0;
    if (port == 0) {
        bound = http_.bind_to_any_port(host.c_str());
        if (bound <= 0)
            throw Exception(Format("Cannot listen on %s: %s.", host.c_str(), std::strerror(errno)));
    } else if (!http_.bind_to_port(host.c_str(), port)) {
        const int error = errno;
        throw Exception(Format("Cannot listen on %s:%d: %s.", host.c_str(), port,
                               error == EADDRINUSE ? portInUse.c_str()
                               : error             ? std::strerror(error)
                                                   : "the address cannot be bound"));
    }
    http_.SetListeningPort(bound);
    WidenListenBacklog(http_.ListeningSocket());
    finished_ = false;
    thread_ = std::thread([this] {
        http_.listen_after_bind();
        finished_ = true;
    });
    for (int i = 0; i < 500 && !http_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return bound;
}

void TServingThread::Stop() {
    if (!thread_.joinable())
        return;
    // stop() does nothing until the listening loop has started.
    while (!http_.is_running() && !finished_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http_.stop();
    thread_.join();
}

} // namespace torvane::server
