#pragma once
// A pipe that tells whether anything opened it to read, and whether anything
// read it. A reader that opens it is let go at once: a writer comes, offers
// a few bytes and goes once they are taken or the reader has gone, so its
// open returns and its read ends. Code that reads a pipe it should never
// touch fails its test instead of holding the test for good.
//
// Opened: something had it open to read (or waited in its open) while the
// writer looked, which code that only opens it without waiting to learn
// what it is may be seen doing, or not, as the threads run. Read: something
// took what was offered; opening it alone never counts.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace torvane::test {

class TWatchedPipe {
public:
    explicit TWatchedPipe(std::string path) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the pipe " + path_);
        watcher_ = std::thread([this] { Watch(); });
    }
    ~TWatchedPipe() {
        stop_ = true;
        watcher_.join();
        ::unlink(path_.c_str());
    }
    TWatchedPipe(const TWatchedPipe&) = delete;
    TWatchedPipe& operator=(const TWatchedPipe&) = delete;

    const std::string& Path() const { return path_; }
    // Something had the pipe open to read while it was looked at.
    bool Opened() const { return opened_; }
    // Something read from the pipe (by the time this is asked).
    bool Read() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return Taken();
    }

private:
    static constexpr char kOffer[] = "offered\n";
    static constexpr int kOfferBytes = sizeof(kOffer) - 1;

    void Watch() {
        // A reader gone before the offer is written makes the write fail
        // (EPIPE) instead of ending the process.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        while (!stop_) {
            {
                // Opening to write without waiting succeeds only while a
                // reader has the pipe open (or waits in its open). The offer
                // is known before anything can take it.
                const std::lock_guard<std::mutex> hold(lock_);
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    opened_ = true;
                    if (::write(fd, kOffer, kOfferBytes) == kOfferBytes)
                        offered_ = fd;
                    else
                        ::close(fd);
                }
            }
            if (offered_ >= 0)
                StayWithTheOffer();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Keeps the writing end open until the offer is taken or no reader is
    // left: what was read is known before it closes.
    void StayWithTheOffer() {
        for (;;) {
            pollfd gone{offered_, 0, 0};
            ::poll(&gone, 1, 1);
            const std::lock_guard<std::mutex> hold(lock_);
            if (Taken() || (gone.revents & POLLERR) != 0 || stop_) {
                ::close(offered_);
                offered_ = -1;
                return;
            }
        }
    }

    // Under the lock: whether any of an offer was read, the one in the pipe
    // now counted too.
    bool Taken() const {
        int left = 0;
        if (offered_ >= 0 && ::ioctl(offered_, FIONREAD, &left) == 0 && left < kOfferBytes)
            read_ = true;
        return read_;
    }

    std::string path_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> opened_ = false;
    mutable std::mutex lock_;
    mutable bool read_ = false; // under the lock
    int offered_ = -1;          // the writing end while an offer waits; set under the lock
    std::thread watcher_;
};

} // namespace torvane::test
