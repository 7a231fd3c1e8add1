#pragma once
// Work that would hold the window's thread too long (a package read of tens
// of thousands of rows, a year of appointments) runs on a worker thread; its
// result comes back as a call on the window's thread. Only the newest start
// of one TBackgroundWork counts: a result of an older start, or one that
// arrives after Cancel or after the TBackgroundWork is gone, is dropped.
//
// The work runs while its owner may close, so it must own everything it
// reads (values, shared pointers); it never captures a window.
//
// Work that mostly waits (a download) is started as TWorkKind::Waiting: it
// runs on workers of its own, so a slow server never holds back the workers
// that compute.
#include <QObject>

#include "utils/ExceptionChain.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace torvane {

enum class TWorkKind { Computing, Waiting };

namespace background_detail {
// What a worker shares with its TBackgroundWork: the object its results are
// posted to, cleared (under the lock) when the TBackgroundWork goes.
struct TRelay {
    std::mutex Lock;
    QObject* Target = nullptr;
};
void RunOnWorker(std::function<void()> job, TWorkKind kind);
} // namespace background_detail

class TBackgroundWork {
public:
    explicit TBackgroundWork(TWorkKind kind = TWorkKind::Computing);
    ~TBackgroundWork();
    TBackgroundWork(const TBackgroundWork&) = delete;
    TBackgroundWork& operator=(const TBackgroundWork&) = delete;

    // Runs work (taking no argument, or the std::stop_token raised by Cancel,
    // a newer Start or the destructor) on a worker; done(result) follows on
    // the window's thread. What work throws reaches failed there, or the
    // application's exception handler when failed is empty.
    template <class Work, class Done>
    void Start(Work work, Done done, std::function<void(std::exception_ptr)> failed = {});

    // Drops whatever is on its way and asks the running work to stop.
    void Cancel();
    // A started work whose result has not been delivered yet.
    bool Busy() const { return busy_; }

private:
    template <class Work> static auto Invoke(Work& work, const std::stop_token& stop) {
        if constexpr (std::is_invocable_v<Work&, const std::stop_token&>)
            return work(stop);
        else
            return work();
    }
    // Runs on the window's thread: the result of start number `start`.
    void Deliver(unsigned start, const std::function<void()>& deliver);
    void Fail(const std::function<void(std::exception_ptr)>& failed, std::exception_ptr error);

    TWorkKind kind_;
    std::shared_ptr<background_detail::TRelay> relay_;
    std::unique_ptr<QObject> target_;
    std::stop_source stop_;
    unsigned started_ = 0;
    bool busy_ = false;
};

template <class Work, class Done>
void TBackgroundWork::Start(Work work, Done done, std::function<void(std::exception_ptr)> failed) {
    using Result = decltype(Invoke(work, std::declval<const std::stop_token&>()));
    static_assert(!std::is_void_v<Result>, "the work gives the window's thread a result");
    stop_.request_stop();
    stop_ = std::stop_source();
    const unsigned start = ++started_;
    busy_ = true;
    auto job = [this, relay = relay_, stop = stop_.get_token(), start, work = std::move(work), done = std::move(done),
                failed = std::move(failed)]() mutable {
        std::optional<Result> result;
        std::exception_ptr error;
        try {
            result.emplace(Invoke(work, stop));
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard<std::mutex> hold(relay->Lock);
        if (!relay->Target || stop.stop_requested())
            return;
        // The target lives as long as this object; a posted call of a target
        // deleted meanwhile is discarded with it.
        QMetaObject::invokeMethod(
            relay->Target,
            [this, start, result = std::move(result), error, done = std::move(done),
             failed = std::move(failed)]() mutable {
                if (error)
                    Deliver(start, [&] { Fail(failed, error); });
                else
                    Deliver(start, [&] { RunGuarded(done, std::move(*result)); });
            },
            Qt::QueuedConnection);
    };
    background_detail::RunOnWorker(std::move(job), kind_);
}

// Lets go of a large value (a catalogue's rows) on a worker, so that freeing
// it, when that was the last reference, does not hold the window's thread.
template <class T> void ReleaseOnWorker(std::shared_ptr<T> value) {
    if (value)
        background_detail::RunOnWorker([value = std::move(value)]() mutable { value.reset(); }, TWorkKind::Computing);
}

// Waits until every worker of TBackgroundWork is idle and the results they
// posted were delivered (tests and benchmarks; never in the program).
void WaitForBackgroundWork();

} // namespace torvane
