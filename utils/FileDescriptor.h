#pragma once
// An open POSIX file descriptor, closed when the scope that holds it ends
// (also by an exception). A negative value holds nothing.
#include <unistd.h>

namespace torvane {

class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    ~TFileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace torvane
