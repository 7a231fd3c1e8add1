/*
 * Keeps journal entries as lines of text, with the locking and field packing around them. A change
 * takes a TJournalLock, reads the lines, alters them in memory and writes them all back; reading
 * and writing neither take nor check that lock, so the caller has to hold it across both. Files
 * already swept are remembered for the whole process, held locks per thread. Splitting, packing
 * and key making touch no file.
 */
#include "sales/core/JournalFile.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

#include "platform/Base64.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/FileDescriptor.h"
#include "utils/LockFile.h"

namespace torvane {

namespace {

// The random part mkstemp puts in a temporary copy's name.
constexpr std::size_t kCopyRandomLength = 6;

// The copies an ended program left go at the journal's first use in a run.
void SweepOnce(const std::string& file) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        // The mutex covers the set alone; the sweep runs after its release, so another thread may
        // pass while it is still going on.
        const std::lock_guard lock(mutex);
        if (!swept.insert(file).second)
            return;
    }
    RemoveStrayJournalCopies(file);
}

// The lock files of journals this thread holds.
std::vector<std::string>& HeldByThisThread() {
    // Per thread, since another thread's hold is worth waiting for, while waiting on one's own
    // would never end.
    thread_local std::vector<std::string> held;
    return held;
}

// A journal's folder, made when missing (the user's alone).
bool MakeJournalFolder(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos || paths::MakePrivateFolder(file.substr(0, slash));
}

} // namespace

struct TJournalLock::THold {
    explicit THold(const std::string& path) : File(path) {}
    TLockFile File;
};

std::string JournalLockFile(const std::string& file) { return file + ".lock"; }

TJournalLock::TJournalLock(const std::string& file, const std::string& what) {
    const std::string path = JournalLockFile(file);
    std::vector<std::string>& held = HeldByThisThread();
    // It would wait on itself for good.
    if (std::find(held.begin(), held.end(), path) != held.end())
        throw Exception(what + " \"" + file + "\" cannot be changed: a change of it is under way.");
    const auto refused = [&](const std::string& why) {
        return Exception(what + " \"" + file + "\" cannot be changed: its lock file \"" + path + "\" " + why + ".");
    };
    if (!MakeJournalFolder(file))
        throw Exception(what + " \"" + file + "\" cannot be changed: its folder cannot be made.");
    hold_ = std::make_unique<THold>(path);
    if (hold_->File.State() != TLockFile::TState::Open)
        throw refused(hold_->File.Problem());
    if (!hold_->File.Lock(LOCK_EX))
        throw refused(std::string("cannot be locked: ") + std::strerror(errno));
    held.push_back(path);
}

// hold_ is destroyed after this body, so its path can still be read here. The list belongs to the
// current thread, so a lock has to be destroyed on the thread that made it, or that thread stays
// refused.
TJournalLock::~TJournalLock() {
    std::vector<std::string>& held = HeldByThisThread();
    if (const auto it = std::find(held.begin(), held.end(), hold_->File.Path()); it != held.end())
        held.erase(it);
}

namespace {

// The file's whole text; empty when it is missing. No link is followed,
// and a pipe or device never holds the open.
std::string ReadJournalText(const std::string& file, const std::string& what) {
    TFileRead read = ReadFileWithin(file, kMaxJournalBytes);
    if (read.Result == TFileReadResult::Missing)
        return {};
    // Anything but a missing file throws: a caller that took a failed read for an empty journal
    // would write it back without its old entries.
    if (!read.Read())
        throw EJournalUnreadable(what + " \"" + file + "\" cannot be read: " +
                                 FileReadRefusal(read.Result, kMaxJournalBytes, read.Error) + ".");
    return std::move(read.Bytes);
}

} // namespace

std::vector<std::string> ReadJournalLines(const std::string& file, const std::string& what) {
    SweepOnce(file);
    const std::string text = ReadJournalText(file, what);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        if (!line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void WriteJournalLines(const std::string& file, const std::vector<std::string>& lines, const std::string& what) {
    SweepOnce(file);
    if (!MakeJournalFolder(file))
        throw Exception(what + " \"" + file + "\" cannot be written: its folder cannot be made.");
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    // Never more than a reader takes.
    if (text.size() > kMaxJournalBytes)
        throw Exception(what + " \"" + file + "\" cannot be written: it would be larger than " +
                        std::to_string(kMaxJournalBytes >> 20) + " MB.");
    // mkstemp replaces the X's in place, so temporary then names the real copy. Their number must
    // equal kCopyRandomLength, or the sweep would not recognise the copy.
    std::string temporary = file + ".XXXXXX";
    const TFileDescriptor fd(::mkstemp(temporary.data())); // mode 0600
    if (fd.Get() < 0)
        throw Exception(what + " \"" + file + "\" cannot be written: " + std::strerror(errno) + ".");
    // Held until the copy is renamed or removed: another program's sweep
    // leaves a copy being written.
    ::flock(fd.Get(), LOCK_EX);
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from what was taken. A failure
    // other than an interruption leaves written short, which marks the copy incomplete.
    while (written < text.size()) {
        const ssize_t n = ::write(fd.Get(), text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // The bytes are forced to disk before the rename, so the journal's name does not pass to
    // contents that could still be lost.
    const bool complete = written == text.size() && ::fsync(fd.Get()) == 0;
    const int error = errno;
    if (!complete || ::rename(temporary.c_str(), file.c_str()) != 0) {
        // Picks the failing step's errno before unlink can change it: rename's when the copy was
        // complete, else the one saved above.
        const int reason = complete ? errno : error;
        ::unlink(temporary.c_str());
        throw Exception(what + " \"" + file + "\" cannot be written: " + std::strerror(reason) + ".");
    }
}

std::size_t RemoveStrayJournalCopies(const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path path = file;
    const std::string prefix = path.filename().string() + ".";
    std::error_code error;
    std::size_t removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // For a journal "charges" the prefix has 8 characters, so a copy's name has 14;
        // "charges.lock" has 12 and is left alone.
        if (name.size() != prefix.size() + kCopyRandomLength || name.compare(0, prefix.size(), prefix) != 0 ||
            !entry.is_regular_file(error))
            continue;
        // The regular-file test follows links, so O_NOFOLLOW refuses them here. The lock attempt
        // fails at once while a writer holds the copy; once won, it is kept through the removal.
        const TFileDescriptor copy(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (copy.Get() < 0 || ::flock(copy.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (fs::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

std::vector<std::string> SplitJournalFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Each tab ends a field and the rest is the last one: "a", two tabs and "b" give "a", "" and
    // "b".
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// A non-empty value encodes to at least two characters, so a lone "-" can only mean an empty one.
// No values give an empty text, one empty value gives "-".
std::string PackJournalFields(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i == 0 ? "" : ",") + (values[i].empty() ? std::string("-") : Base64Encode(values[i]));
    return text;
}

// On false, values may already hold the fields before the bad one. An empty field is refused, so
// "-," fails at its second field.
bool UnpackJournalFields(const std::string& text, std::vector<std::string>& values) {
    values.clear();
    if (text.empty())
        return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::string value;
        if (field != "-" && (field.empty() || !Base64Decode(field, value)))
            return false;
        values.push_back(std::move(value));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Two hex characters a byte make 32 characters the digest's first 16 bytes. Stored keys match only
// while digest, length and letter case stay the same.
std::string JournalKey(const std::string& text) {
    const std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(text);
    // 128 bits tell addresses apart well enough for a user's own files.
    return Botan::hex_encode(hash->final()).substr(0, 32);
}

} // namespace torvane
