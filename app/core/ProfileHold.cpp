#include "ProfileHold.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <mutex>

#include "platform/Paths.h"
#include "platform/TorvaneConfig.h"
#include "utils/LockFile.h"

namespace torvane {

namespace {

std::mutex gHoldMutex;
// Open for the rest of the process: closing it would let the hold go.
std::unique_ptr<TLockFile> gHold;

// The hold is of the file now at the path (not of one since removed).
bool Holds(const TLockFile& hold, const std::string& path) {
    struct stat open {};
    struct stat there {};
    return hold.Path() == path && hold.Fd() >= 0 && ::fstat(hold.Fd(), &open) == 0 &&
           ::lstat(path.c_str(), &there) == 0 && open.st_dev == there.st_dev && open.st_ino == there.st_ino;
}

} // namespace

std::string ProfileLockFile() { return paths::ApplicationConfigFolder() + "running.lock"; }

void HoldProfile() {
    const std::string path = ProfileLockFile();
    const std::lock_guard guard(gHoldMutex);
    if (gHold && Holds(*gHold, path))
        return;
    gHold.reset();
    (void)paths::MakeApplicationConfigFolder();
    auto lock = std::make_unique<TLockFile>(path);
    if (lock->State() == TLockFile::TState::Refused)
        throw EConfigError("The lock file of Torvane's settings \"" + path + "\" " + lock->Problem() +
                           ": remove it and start Torvane again.");
    if (!lock->Lock(LOCK_EX | LOCK_NB)) {
        if (errno == EWOULDBLOCK)
            throw EConfigError(std::string(kProfileInUse) + ", with the settings in \"" +
                               paths::ApplicationConfigFolder() +
                               "\". Switch to its window, or close it before starting Torvane again.");
        return; // a lock the system refuses: as a folder that cannot take one
    }
    gHold = std::move(lock);
}

} // namespace torvane
