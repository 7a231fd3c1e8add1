#pragma once
// A local package that falls silent: once a request holding the trigger
// text comes, that request and every later one reach the package behind it
// (which runs them) but their answers are held back, as a package that
// stopped after the request reached it, or a relay that holds its answers.
// EndHeld ends the requests held now: answered (and the silence ends), or
// with their answers lost, as a time-out does (the silence goes on). A held
// request ends by itself after the hold's longest time, its answer lost, so
// code that waits for it on the test's own thread is held up, not stopped.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "sales/core/ibqLocalPackage.h"

namespace torvane::test {

class TSilentPackage : public IQBLocalPackage {
public:
    TSilentPackage(std::shared_ptr<IQBLocalPackage> behind, std::string trigger,
                   std::chrono::milliseconds longest = std::chrono::milliseconds(4000))
        : behind_(std::move(behind)), trigger_(std::move(trigger)), longest_(longest) {}

    std::string ProcessRequest(const std::string& application, const std::string& companyFile,
                               const std::string& request) override {
        std::unique_lock lock(mutex_);
        if (!silent_ && request.find(trigger_) != std::string::npos)
            silent_ = true;
        if (!silent_) {
            lock.unlock();
            return behind_->ProcessRequest(application, companyFile, request);
        }
        const std::string answer = behind_->ProcessRequest(application, companyFile, request);
        ++held_;
        ++heldEver_;
        const unsigned round = round_;
        ended_.wait_for(lock, longest_, [&] { return round_ != round; });
        --held_;
        if (round_ != round && answered_)
            return answer;
        throw std::runtime_error("the answer never came");
    }
    std::function<void()> OpenUnderWay(const std::string& companyFile) override {
        return behind_->OpenUnderWay(companyFile);
    }

    // Requests held now, and since the start.
    int Held() const {
        const std::lock_guard lock(mutex_);
        return held_;
    }
    int HeldEver() const {
        const std::lock_guard lock(mutex_);
        return heldEver_;
    }
    // Ends the requests held now: answered (the package answers again from
    // now on) or their answers lost (it stays silent).
    void EndHeld(bool answered) {
        const std::lock_guard lock(mutex_);
        answered_ = answered;
        if (answered)
            silent_ = false;
        ++round_;
        ended_.notify_all();
    }

private:
    std::shared_ptr<IQBLocalPackage> behind_;
    std::string trigger_;
    std::chrono::milliseconds longest_;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    bool silent_ = false;
    bool answered_ = false;
    unsigned round_ = 0;
    int held_ = 0;
    int heldEver_ = 0;
};

} // namespace torvane::test
