#include "hvDiskCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/FileDescriptor.h"
#include "utils/SafeExtension.h"
#include "utils/SystemErrors.h"
#include "utils/Tokenizer.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace fs = std::filesystem;

namespace torvane {

namespace {

// The index holds a line per entry, an address and a file name: far more
// than the entries of any capacity the program sets.
constexpr std::size_t kMaxIndexBytes = std::size_t(4) << 20;

void MakeFolder(const std::string& folder) { paths::MakePrivateFolder(folder); }

// A file of the index: a plain name inside the folder, nothing else.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// A new file, the user's alone, never through a link or a file planted in
// its place.
void WriteNewFile(const std::string& fileName, std::string_view data) {
    ::unlink(fileName.c_str()); // a link itself, never its target
    const TFileDescriptor fd(
        ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (fd.Get() < 0)
        throw EFCreateError(fileName, std::strerror(errno));
    for (std::size_t written = 0; written < data.size();) {
        const ssize_t n = ::write(fd.Get(), data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EFCreateError(fileName, std::strerror(errno));
        written += static_cast<std::size_t>(n);
    }
}

// Writes beside the target and renames over it, so a failed write never
// leaves a half-written cached file.
void WriteWholeFile(const std::string& fileName, std::string_view data) {
    const std::string partial = fileName + ".partial";
    try {
        WriteNewFile(partial, data);
    } catch (...) {
        ForceDeleteFile(partial);
        throw;
    }
    std::error_code ec;
    fs::rename(partial, fileName, ec);
    if (ec) {
        ForceDeleteFile(partial);
        throw EFCreateError(fileName, ec.message());
    }
}

} // namespace

void ThvDiskCache::SetFolder(const std::string& folder) { folder_ = paths::IncludeTrailingSlash(folder); }

void ThvDiskCache::SetCapacity(std::int32_t value) {
    capacity_ = value;
    while (!keys_.empty() && static_cast<std::int64_t>(keys_.size()) > capacity_)
        EvictOldest();
}

std::string ThvDiskCache::KeyExtension(const std::string& key) { return SafeExtension(key); }

int ThvDiskCache::IndexOf(const std::string& upperKey) const {
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == upperKey)
            return static_cast<int>(i);
    return -1;
}

void ThvDiskCache::MoveToEnd(std::size_t index) {
    std::string file = std::move(files_[index]);
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
    files_.push_back(std::move(file));
    std::string key = std::move(keys_[index]);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    keys_.push_back(std::move(key));
}

void ThvDiskCache::EvictOldest() {
    // Only a file inside the cache folder is ever deleted, whatever the index
    // file says; one already gone is no failure.
    if (!files_.front().empty())
        ForceDeleteFile(folder_ + files_.front(), folder_);
    files_.erase(files_.begin());
    keys_.erase(keys_.begin());
}

std::string ThvDiskCache::Get(const std::string& key) {
    const int index = IndexOf(UpperCaseAscii(key));
    if (index < 0)
        return std::string();
    const std::string path = folder_ + files_[static_cast<std::size_t>(index)];
    MoveToEnd(static_cast<std::size_t>(index));
    // A link in the folder is no cached file: its target is nobody's to read.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return std::string();
    return path;
}

void ThvDiskCache::Put(const std::string& key, std::string_view data) {
    // The index keeps one "key;file" line per entry.
    if (key.empty() || key.find_first_of(";\r\n") != std::string::npos)
        throw Exception("This address cannot be kept in the disk cache.");
    const std::string existing = Get(key);
    if (!existing.empty()) {
        WriteWholeFile(existing, data);
        return;
    }
    const std::string fileName = NewGUIDString() + KeyExtension(key);
    MakeFolder(folder_);
    WriteWholeFile(folder_ + fileName, data);
    keys_.push_back(UpperCaseAscii(key));
    files_.push_back(fileName);
    if (static_cast<std::int64_t>(keys_.size()) > capacity_)
        EvictOldest();
}

void ThvDiskCache::Load() {
    if (indexFileName_.empty())
        return;
    // An index that is no regular file of the cache's own size (a link, a
    // pipe, a file grown past any the cache writes) counts as none: the
    // cache starts empty, and the next Save puts a new index in its place.
    const TFileRead index = ReadFileWithin(folder_ + indexFileName_, kMaxIndexBytes);
    if (!index.Read())
        return;
    const std::string& text = index.Bytes;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        TTokenizer tokens(line, ";");
        std::string key = tokens.NextToken();
        std::string file = tokens.NextToken();
        if (key.empty() || !PlainFileName(file))
            continue; // not an entry the cache wrote
        keys_.push_back(std::move(key));
        files_.push_back(std::move(file));
    }
}

void ThvDiskCache::Save() const {
    std::string text;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        text += keys_[i] + ";" + files_[i] + "\r\n";
    MakeFolder(folder_);
    WriteWholeFile(folder_ + indexFileName_, text);
}

} // namespace torvane
