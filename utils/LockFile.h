#pragma once
// A lock file: an empty file beside what it guards, whose advisory lock
// (flock) a program holds while it works on that. The kernel lets go of the
// lock of a program that ends, however it ends, so a crash never leaves it
// held. Locks of two opens of the file exclude each other even within one
// process, so every hold opens the file afresh.
//
// Anyone who can write the folder could have put something else at its
// path, so only the user's own plain file is taken: it is opened without
// following a link and without waiting on what is no file (a pipe), made
// 0600 when missing and made 0600 when open to others; a link, anything but
// a plain file and another user's file are refused.
#include <string>

namespace torvane {

class TLockFile {
public:
    enum class TState {
        Open,
        // Nothing stands at the path and no file can be made there (the
        // folder is missing or cannot be written).
        NotMade,
        // What stands at the path is no lock file of the user's.
        Refused,
    };

    explicit TLockFile(const std::string& path);
    ~TLockFile();
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;

    const std::string& Path() const { return path_; }
    TState State() const { return state_; }
    // Why it is not open: "is a link", "is no plain file", "belongs to
    // another user", "is open to other users and cannot be made private",
    // or "cannot be made: <the system's reason>".
    const std::string& Problem() const { return problem_; }
    // The open file's descriptor (closed on exec); -1 when not open.
    int Fd() const { return fd_; }

    // flock with that operation (LOCK_EX, LOCK_SH, LOCK_UN, with LOCK_NB not
    // to wait), resumed after a signal; false with errno set when it fails,
    // EWOULDBLOCK when another holds it and LOCK_NB was given. False with
    // EBADF when the file is not open.
    bool Lock(int operation);
    // Closes the file, and with it lets go of its lock.
    void Close();

private:
    std::string path_;
    TState state_ = TState::NotMade;
    std::string problem_;
    int fd_ = -1;
};

} // namespace torvane
