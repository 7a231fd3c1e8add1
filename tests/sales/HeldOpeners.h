#pragma once
// Holds a company file's openers lock alone, as another opener deciding how
// to check the file does: an open of the file waits until Release, or until
// the hold's time is up (so that code which waits for the open on the
// test's own thread is held up, not stopped for good).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "books/CompanyFileOpeners.h"

namespace torvane::test {

class THeldOpeners {
public:
    explicit THeldOpeners(const std::string& companyFile,
                          std::chrono::milliseconds longest = std::chrono::milliseconds(3000))
        : fd_(::open(books::CompanyFileLockPath(companyFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
        timer_ = std::thread([this, longest] {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, longest, [this] { return fd_ < 0; });
            CloseLocked();
        });
    }
    ~THeldOpeners() {
        Release();
        timer_.join();
    }
    THeldOpeners(const THeldOpeners&) = delete;
    THeldOpeners& operator=(const THeldOpeners&) = delete;

    bool Held() const { return held_; }
    void Release() {
        const std::lock_guard lock(mutex_);
        CloseLocked();
        released_.notify_all();
    }

private:
    void CloseLocked() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    std::mutex mutex_;
    std::condition_variable released_;
    int fd_ = -1;
    bool held_ = false;
    std::thread timer_;
};

} // namespace torvane::test
