#include "server/ConnectionWorkers.h"

#include <optional>

namespace torvane::server {

namespace {

thread_local std::optional<std::chrono::steady_clock::time_point> tQueuedAt;

} // namespace

std::chrono::steady_clock::time_point ConnectionQueuedAt() {
    return tQueuedAt.value_or(std::chrono::steady_clock::now());
}

TConnectionWorkers::TConnectionWorkers(std::size_t maxWorkers) : maxWorkers_(maxWorkers < 1 ? 1 : maxWorkers) {}

TConnectionWorkers::~TConnectionWorkers() { shutdown(); }

std::size_t TConnectionWorkers::Workers() const {
    std::lock_guard lock(mutex_);
    return workers_.size();
}

void TConnectionWorkers::enqueue(std::function<void()> connection) {
    std::lock_guard lock(mutex_);
    // A connection's time runs from its accept, also while it waits here.
    waiting_.push_back([queuedAt = std::chrono::steady_clock::now(), connection = std::move(connection)] {
        tQueuedAt = queuedAt;
        connection();
        tQueuedAt.reset();
    });
    // A new worker only when every idle one has a connection waiting for it.
    if (waiting_.size() > idle_ && workers_.size() < maxWorkers_)
        workers_.emplace_back([this] { Run(); });
    wake_.notify_one();
}

void TConnectionWorkers::shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

void TConnectionWorkers::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        --idle_;
        if (waiting_.empty())
            return; // stopping, nothing left to serve
        std::function<void()> connection = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        connection();
        lock.lock();
    }
}

} // namespace torvane::server
