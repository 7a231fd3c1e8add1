#pragma once
// The stand-in server's workers for HTTP connections: each connection runs on
// a worker of its own, started as needed up to a cap, so a few slow or idle
// kept-alive clients hold only their own workers and never starve the others.
// Connections beyond the cap wait for a worker to finish.
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace torvane::server {

// What a server may do with each accepted connection's task on the accepting
// thread, before it waits for a worker: the task to run instead.
using TConnectionHook = std::function<std::function<void()>(std::function<void()>)>;

class TConnectionWorkers : public httplib::TaskQueue {
public:
    explicit TConnectionWorkers(std::size_t maxWorkers, TConnectionHook onAccepted = nullptr);
    ~TConnectionWorkers() override;

    void enqueue(std::function<void()> connection) override;
    // Lets the waiting connections run, then ends every worker.
    void shutdown() override;

    std::size_t Workers() const;

private:
    void Run();

    const std::size_t maxWorkers_;
    const TConnectionHook onAccepted_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> waiting_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace torvane::server
