#pragma once
// The process asked to end from outside (SIGTERM: a logout or shutdown ends
// a desktop program so, as does `kill`): while a TEndRequests lives, such a
// request runs End on the window's thread, where the program ends as at a
// normal exit. The signal handler only writes a byte to a pipe (all it may
// safely do); a socket notifier on the window's thread reads it.
#include <functional>
#include <memory>

#include <signal.h>

class QSocketNotifier;

namespace torvane {

class TEndRequests {
public:
    // One at a time; the previous handling of the signal comes back when
    // the object goes.
    explicit TEndRequests(std::function<void()> end);
    ~TEndRequests();
    TEndRequests(const TEndRequests&) = delete;
    TEndRequests& operator=(const TEndRequests&) = delete;

private:
    void Received();

    std::function<void()> end_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_ {};
    bool installed_ = false;
};

} // namespace torvane
