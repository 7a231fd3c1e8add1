#pragma once
// A small journal file of one entry a line, the user's alone (0600 in a 0700
// folder), replaced whole on every change through a temporary copy beside it
// ("<file>.XXXXXX"), so a reader finds either the old entries or the new
// ones, never a mix. A program ended while writing leaves such a copy
// behind: the first read or write of a journal in a run removes them, and a
// copy another running program is writing (it holds the copy's lock until
// the rename) stays.
//
// A journal is read without following a link and without waiting on what is
// no file (a pipe, a device): only a regular file of at most
// kMaxJournalBytes is read, and no more is ever written.
//
// Every program of the profile may change a journal (a second desk, a tool):
// each change of a journal and of the files that go with it (a log of what
// left it) is a read and a whole write, made while holding TJournalLock, so
// no change is written over another's. A read alone needs no lock: a reader
// finds a whole file.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

inline constexpr std::size_t kMaxJournalBytes = std::size_t(16) << 20;

// The journal cannot be read: a link, no regular file, larger than
// kMaxJournalBytes, or unreadable. Nothing of it was taken for empty.
class EJournalUnreadable : public Exception {
public:
    using Exception::Exception;
};

// Held across one read-change-write of a journal: an flock on "<file>.lock"
// beside it (utils/LockFile.h: the user's own plain file, 0600), which every
// program and thread of the profile takes, each with an open of its own.
// Never held across a call to another program (a package, a service), and
// never taken twice by one thread: a change of a journal while its own
// change is under way would be written over.
class TJournalLock {
public:
    // Waits for the lock; raises torvane::Exception naming `what` and the
    // lock file when it cannot be made or taken (a link, no plain file,
    // another user's), also when this thread holds it already.
    TJournalLock(const std::string& file, const std::string& what);
    ~TJournalLock();
    TJournalLock(const TJournalLock&) = delete;
    TJournalLock& operator=(const TJournalLock&) = delete;

private:
    struct THold;
    std::unique_ptr<THold> hold_;
};

// The lock file of a journal.
std::string JournalLockFile(const std::string& file);

// The non-empty lines, trimmed; none when the file is missing. Raises
// EJournalUnreadable naming `what` when the file cannot be read as a journal.
std::vector<std::string> ReadJournalLines(const std::string& file, const std::string& what = "The journal");
// Replaces the file with those lines; raises torvane::Exception naming
// `what` ("The card charge journal") when it cannot be written, also when the
// lines would make it larger than kMaxJournalBytes.
void WriteJournalLines(const std::string& file, const std::vector<std::string>& lines, const std::string& what);
// Removes the temporary copies an ended program left beside the file;
// returns how many.
std::size_t RemoveStrayJournalCopies(const std::string& file);
// The fields of one entry, separated by tabs; empty fields kept, so a line
// without a tab is one field.
std::vector<std::string> SplitJournalFields(const std::string& line);
// Several values as one field: each in base64 (an empty value as "-"),
// joined by commas, so any bytes travel; Unpack is false for a text that is
// no such field.
std::string PackJournalFields(const std::vector<std::string>& values);
bool UnpackJournalFields(const std::string& text, std::vector<std::string>& values);
// A key for a journal's entries made of an address (a server's, a company
// file's): a digest, so the file names no address, and one word (hex).
std::string JournalKey(const std::string& text);

} // namespace torvane
