#include "CompanyFileOpeners.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/SysUtils.h"

namespace torvane::books {

namespace {

std::atomic<long long> gWaitLimitMs{TCompanyFileOpeners::kDefaultWaitLimit.count()};

// A wait for the lock resumes after a signal.
int Lock(int fd, int operation) {
    int result;
    do
        result = flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

[[noreturn]] void RefuseLockFile(const std::string& path, const char* problem) {
    throw Exception("The lock file of the company file (" + path + ") " + problem +
                    "; remove it and open the company file again.");
}

// Why what stands at the lock file's path cannot be the user's lock, or
// nullptr when it can.
const char* LockFileProblem(const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        return "is a link";
    if (!S_ISREG(info.st_mode))
        return "is no plain file";
    if (info.st_uid != ::geteuid())
        return "belongs to another user";
    return nullptr;
}

// The lock file's descriptor, -1 when the folder cannot take one. A link,
// another kind of file or another user's file is refused: the lock of such a
// file is not the user's to take, and a link could name any file. Only a
// path where nothing stands lets the opener go on without a lock: whatever
// stands there and cannot be opened (a folder, a socket, another user's
// file) is refused as well.
int OpenLockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (errno == ELOOP)
            RefuseLockFile(path, "is a link");
        struct stat there {};
        if (::lstat(path.c_str(), &there) == 0)
            if (const char* problem = LockFileProblem(there))
                RefuseLockFile(path, problem);
        return -1;
    }
    struct stat info {};
    const char* problem = nullptr;
    if (::fstat(fd, &info) != 0)
        problem = "is no plain file";
    else if ((problem = LockFileProblem(info)) == nullptr && (info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)
        problem = "is open to other users and cannot be made private";
    if (problem) {
        ::close(fd);
        RefuseLockFile(path, problem);
    }
    // Blocking again: only the lock waits, and flock does not look at this flag.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::string CompanyFileLockPath(const std::string& companyFile) { return companyFile + ".lock"; }

std::chrono::milliseconds TCompanyFileOpeners::WaitLimit() { return std::chrono::milliseconds(gWaitLimitMs.load()); }

std::chrono::milliseconds TCompanyFileOpeners::SetWaitLimit(std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(gWaitLimitMs.exchange(limit.count()));
}

TCompanyFileOpeners::TCompanyFileOpeners(const std::string& companyFile)
    : fd_(OpenLockFile(CompanyFileLockPath(companyFile))) {}

TCompanyFileOpeners::~TCompanyFileOpeners() { Release(); }

void TCompanyFileOpeners::WaitShared() {
    // flock has no time-out: tries spaced out up to the limit.
    const auto until = std::chrono::steady_clock::now() + WaitLimit();
    auto pause = std::chrono::milliseconds(5);
    while (Lock(fd_, LOCK_SH | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return; // a lock the system refuses: the opener goes on as without one
        if (std::chrono::steady_clock::now() >= until)
            throw Exception(kCompanyFileInUse);
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

bool TCompanyFileOpeners::JoinAlone() {
    if (fd_ < 0)
        return true;
    if (Lock(fd_, LOCK_EX | LOCK_NB) == 0)
        return true;
    // Another opener: it checked the file as it opened it, and one still
    // deciding holds the lock alone until its check is done.
    WaitShared();
    return false;
}

void TCompanyFileOpeners::Share() {
    if (fd_ >= 0)
        WaitShared();
}

bool TCompanyFileOpeners::LeaveLast() { return fd_ < 0 || Lock(fd_, LOCK_EX | LOCK_NB) == 0; }

void TCompanyFileOpeners::Release() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

} // namespace torvane::books
