#include "LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace torvane {

namespace {

// Why what stands at the path cannot be the user's lock, or nullptr when it
// can.
const char* LockFileProblem(const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        return "is a link";
    if (!S_ISREG(info.st_mode))
        return "is no plain file";
    if (info.st_uid != ::geteuid())
        return "belongs to another user";
    return nullptr;
}

} // namespace

TLockFile::TLockFile(const std::string& path) : path_(path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int error = errno;
        state_ = TState::Refused;
        if (error == ELOOP) {
            problem_ = "is a link";
            return;
        }
        // Whatever stands there and cannot be opened (a folder, a socket,
        // another user's file) is refused; only where nothing stands is the
        // file just not made.
        struct stat there {};
        if (::lstat(path.c_str(), &there) == 0)
            if (const char* problem = LockFileProblem(there)) {
                problem_ = problem;
                return;
            }
        state_ = TState::NotMade;
        problem_ = std::string("cannot be made: ") + std::strerror(error);
        return;
    }
    struct stat info {};
    const char* problem = nullptr;
    if (::fstat(fd, &info) != 0)
        problem = "is no plain file";
    else if ((problem = LockFileProblem(info)) == nullptr && (info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)
        problem = "is open to other users and cannot be made private";
    if (problem) {
        ::close(fd);
        state_ = TState::Refused;
        problem_ = problem;
        return;
    }
    // Blocking again: only a lock waits, and flock does not look at this flag.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    state_ = TState::Open;
}

TLockFile::~TLockFile() { Close(); }

bool TLockFile::Lock(int operation) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    int result;
    do
        result = ::flock(fd_, operation);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

void TLockFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace torvane
