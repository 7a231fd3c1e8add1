#pragma once
// Who else has a company file open. The package and the program's in-process
// package may serve one file at once, so the file's clean-close mark says
// nothing while another opener holds it: a second opener would take the
// mark's absence for a crash and run the whole integrity check, and the
// first to close would mark the file clean under the other. Each opener
// therefore holds an advisory lock on a file beside the company file
// ("<file>.lock"): shared while it serves, alone while it decides how to
// check the file and when it leaves last. The kernel drops the lock of an
// opener that dies, so a crash still leaves the file unmarked.
//
// The lock file is the user's own (utils/LockFile.h): one that is a link, no
// plain file or another user's is refused. A program that holds the lock alone
// keeps an opener waiting at most WaitLimit(); the open is then refused as
// one of a file in use.
#include <chrono>
#include <memory>
#include <string>

namespace torvane {
class TLockFile;
}

namespace torvane::books {

// What the open of a company file says when another program holds its lock
// past the wait.
inline constexpr const char* kCompanyFileInUse = "The company file is in use by another program.";

class TCompanyFileOpeners {
public:
    static constexpr std::chrono::milliseconds kDefaultWaitLimit{30000};

    // Raises torvane::Exception for a lock file that is a link, no plain file
    // or another user's.
    explicit TCompanyFileOpeners(const std::string& companyFile);
    ~TCompanyFileOpeners();
    TCompanyFileOpeners(const TCompanyFileOpeners&) = delete;
    TCompanyFileOpeners& operator=(const TCompanyFileOpeners&) = delete;

    // Joins the openers: true when no one else has the file open (the lock is
    // then held alone until Share), false after waiting for a shared hold
    // beside the others. Without a lock file (a folder that cannot take one)
    // every opener counts as the only one, as before there were locks.
    // Raises torvane::Exception (kCompanyFileInUse) when the lock stays held
    // alone by another past the wait.
    bool JoinAlone();
    // From alone to shared, once the open has decided how the file is
    // checked; raises as JoinAlone does.
    void Share();
    // True when this opener is the last (it then holds the lock alone until
    // Release), false when others still have the file open.
    bool LeaveLast();
    void Release();

    // How long an opener waits for a lock another holds alone (the opener
    // that checks the file as it opens it holds it so for that check).
    static std::chrono::milliseconds WaitLimit();
    // For tests: another wait; returns the one before.
    static std::chrono::milliseconds SetWaitLimit(std::chrono::milliseconds limit);

private:
    // A shared hold within the wait limit.
    void WaitShared();

    std::unique_ptr<TLockFile> lock_;
};

// The lock file of a company file.
std::string CompanyFileLockPath(const std::string& companyFile);

} // namespace torvane::books
