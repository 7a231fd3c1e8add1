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
#include <string>

namespace torvane::books {

class TCompanyFileOpeners {
public:
    explicit TCompanyFileOpeners(const std::string& companyFile);
    ~TCompanyFileOpeners();
    TCompanyFileOpeners(const TCompanyFileOpeners&) = delete;
    TCompanyFileOpeners& operator=(const TCompanyFileOpeners&) = delete;

    // Joins the openers: true when no one else has the file open (the lock is
    // then held alone until Share), false after waiting for a shared hold
    // beside the others. Without a lock file (a folder that cannot take one)
    // every opener counts as the only one, as before there were locks.
    bool JoinAlone();
    // From alone to shared, once the open has decided how the file is checked.
    void Share();
    // True when this opener is the last (it then holds the lock alone until
    // Release), false when others still have the file open.
    bool LeaveLast();
    void Release();

private:
    int fd_ = -1;
};

// The lock file of a company file.
std::string CompanyFileLockPath(const std::string& companyFile);

} // namespace torvane::books
