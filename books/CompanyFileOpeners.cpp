#include "CompanyFileOpeners.h"

#include <sys/file.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/SysUtils.h"
#include "utils/LockFile.h"

namespace torvane::books {

namespace {

std::atomic<long long> gWaitLimitMs{TCompanyFileOpeners::kDefaultWaitLimit.count()};

[[noreturn]] void RefuseLockFile(const std::string& path, const std::string& problem) {
    throw Exception("The lock file of the company file (" + path + ") " + problem +
                    "; remove it and open the company file again.");
}

// The lock file, not open when the folder cannot take one. A link, another
// kind of file or another user's file is refused: the lock of such a file
// is not the user's to take, and a link could name any file. Only a path
// where nothing stands lets the opener go on without a lock.
std::unique_ptr<TLockFile> OpenLockFile(const std::string& path) {
    auto lock = std::make_unique<TLockFile>(path);
    if (lock->State() == TLockFile::TState::Refused)
        RefuseLockFile(path, lock->Problem());
    return lock;
}

} // namespace

std::string CompanyFileLockPath(const std::string& companyFile) { return companyFile + ".lock"; }

std::chrono::milliseconds TCompanyFileOpeners::WaitLimit() { return std::chrono::milliseconds(gWaitLimitMs.load()); }

std::chrono::milliseconds TCompanyFileOpeners::SetWaitLimit(std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(gWaitLimitMs.exchange(limit.count()));
}

TCompanyFileOpeners::TCompanyFileOpeners(const std::string& companyFile)
    : lock_(OpenLockFile(CompanyFileLockPath(companyFile))) {}

TCompanyFileOpeners::~TCompanyFileOpeners() { Release(); }

void TCompanyFileOpeners::WaitShared() {
    // flock has no time-out: tries spaced out up to the limit.
    const auto until = std::chrono::steady_clock::now() + WaitLimit();
    auto pause = std::chrono::milliseconds(5);
    while (!lock_->Lock(LOCK_SH | LOCK_NB)) {
        if (errno != EWOULDBLOCK)
            return; // a lock the system refuses: the opener goes on as without one
        if (std::chrono::steady_clock::now() >= until)
            throw Exception(kCompanyFileInUse);
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

bool TCompanyFileOpeners::JoinAlone() {
    if (lock_->Fd() < 0)
        return true;
    if (lock_->Lock(LOCK_EX | LOCK_NB))
        return true;
    // Another opener: it checked the file as it opened it, and one still
    // deciding holds the lock alone until its check is done.
    WaitShared();
    return false;
}

void TCompanyFileOpeners::Share() {
    if (lock_->Fd() >= 0)
        WaitShared();
}

bool TCompanyFileOpeners::LeaveLast() { return lock_->Fd() < 0 || lock_->Lock(LOCK_EX | LOCK_NB); }

void TCompanyFileOpeners::Release() { lock_->Close(); }

} // namespace torvane::books
