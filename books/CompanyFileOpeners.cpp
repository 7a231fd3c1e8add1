#include "CompanyFileOpeners.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace torvane::books {

namespace {

// A wait for the lock resumes after a signal.
int Lock(int fd, int operation) {
    int result;
    do
        result = flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

std::string CompanyFileLockPath(const std::string& companyFile) { return companyFile + ".lock"; }

TCompanyFileOpeners::TCompanyFileOpeners(const std::string& companyFile)
    : fd_(open(CompanyFileLockPath(companyFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}

TCompanyFileOpeners::~TCompanyFileOpeners() { Release(); }

bool TCompanyFileOpeners::JoinAlone() {
    if (fd_ < 0)
        return true;
    if (Lock(fd_, LOCK_EX | LOCK_NB) == 0)
        return true;
    // Another opener: it checked the file as it opened it, and one still
    // deciding holds the lock alone until its check is done.
    Lock(fd_, LOCK_SH);
    return false;
}

void TCompanyFileOpeners::Share() {
    if (fd_ >= 0)
        Lock(fd_, LOCK_SH);
}

bool TCompanyFileOpeners::LeaveLast() { return fd_ < 0 || Lock(fd_, LOCK_EX | LOCK_NB) == 0; }

void TCompanyFileOpeners::Release() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

} // namespace torvane::books
