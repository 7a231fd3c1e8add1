#pragma once
// A pipe that tells whether anything opened it to read. A reader that opens
// it is let go at once (a writer comes and goes, so its open returns and its
// read ends), so code that reads a pipe it should never touch fails its test
// (Opened) instead of holding the test for good.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace torvane::test {

class TWatchedPipe {
public:
    explicit TWatchedPipe(std::string path) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the pipe " + path_);
        watcher_ = std::thread([this] {
            while (!stop_) {
                // Opening to write without waiting succeeds only while a
                // reader has the pipe open (or waits in its open).
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~TWatchedPipe() {
        stop_ = true;
        watcher_.join();
        ::unlink(path_.c_str());
    }
    TWatchedPipe(const TWatchedPipe&) = delete;
    TWatchedPipe& operator=(const TWatchedPipe&) = delete;

    const std::string& Path() const { return path_; }
    // Something opened the pipe to read.
    bool Opened() const { return opened_; }

private:
    std::string path_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> opened_ = false;
    std::thread watcher_;
};

} // namespace torvane::test
