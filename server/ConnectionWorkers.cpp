/*
 * Runs queued connections on threads that are started on demand and reused. The waiting queue, the
 * idle count and the stop flag are shared under one mutex; enqueue adds work, Run takes it, and
 * shutdown drains the queue and joins the threads.
 */
#include "server/ConnectionWorkers.h"

#include <utility>

namespace torvane::server {

// At least one worker, as with none a queued connection would never run.
TConnectionWorkers::TConnectionWorkers(std::size_t maxWorkers, TConnectionHook onAccepted)
    : maxWorkers_(maxWorkers < 1 ? 1 : maxWorkers), onAccepted_(std::move(onAccepted)) {}

TConnectionWorkers::~TConnectionWorkers() { shutdown(); }

std::size_t TConnectionWorkers::Workers() const {
    std::lock_guard lock(mutex_);
    return workers_.size();
}

void TConnectionWorkers::enqueue(std::function<void()> connection) {
    if (onAccepted_)
        connection = onAccepted_(std::move(connection));
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(connection));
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
    // Joined without holding the mutex, which the workers need to finish. A second call, as from
    // the destructor, finds no threads.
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
        // Released while the connection runs, so others can queue and start meanwhile.
        lock.unlock();
        connection();
        lock.lock();
    }
}

} // namespace torvane::server
