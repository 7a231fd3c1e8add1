/*
 * Caches blocks of data as files in one folder and drops the least recently used. keys_ and files_
 * are parallel vectors: the same index is the same entry, the front is the oldest, and Get and Put
 * move or add entries at the back. The order of use lives only in memory until Save writes it to
 * the index file, from which Load restores it.
 */
#include "hvDiskCache.h"

#include <filesystem>

#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/SafeExtension.h"
#include "utils/SystemErrors.h"
#include "utils/Tokenizer.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace fs = std::filesystem;

namespace torvane {

namespace {

void MakeFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
}

// Writes beside the target and renames over it, so a failed write never
// leaves a half-written cached file.
void WriteWholeFile(const std::string& fileName, std::string_view data) {
    const std::string partial = fileName + ".partial";
    try {
        StringToFile(partial, std::string(data));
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
    // Compared as signed 64-bit numbers, so a negative capacity empties the cache instead of
    // turning into a huge unsigned limit.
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

// Both vectors must be shifted alike, or keys would point at other entries' files.
void ThvDiskCache::MoveToEnd(std::size_t index) {
    std::string file = std::move(files_[index]);
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
    files_.push_back(std::move(file));
    std::string key = std::move(keys_[index]);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    keys_.push_back(std::move(key));
}

// Needs at least one entry, since front() on an empty vector is undefined; both callers make sure
// of it.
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
    return path;
}

void ThvDiskCache::Put(const std::string& key, std::string_view data) {
    // Get also marks the entry as just used, so overwriting a known key refreshes its age and
    // leaves the count as it was.
    const std::string existing = Get(key);
    if (!existing.empty()) {
        WriteWholeFile(existing, data);
        return;
    }
    const std::string fileName = NewGUIDString() + KeyExtension(key);
    MakeFolder(folder_);
    // Written before the entry is added: if this throws, the two vectors stay as they were.
    WriteWholeFile(folder_ + fileName, data);
    keys_.push_back(UpperCaseAscii(key));
    files_.push_back(fileName);
    // With capacity 3 and A, B, C held, adding D drops A; with capacity 0 the new entry itself
    // goes.
    if (static_cast<std::int64_t>(keys_.size()) > capacity_)
        EvictOldest();
}

void ThvDiskCache::Load() {
    const std::string indexPath = folder_ + indexFileName_;
    std::error_code ec;
    if (indexFileName_.empty() || !fs::is_regular_file(indexPath, ec))
        return;
    const std::string text = FileToString(indexPath);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Save ends lines with CR LF, and splitting at LF leaves the CR behind, where it would
        // become part of the file name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        TTokenizer tokens(line, ";");
        std::string key = tokens.NextToken();
        std::string file = tokens.NextToken();
        keys_.push_back(std::move(key));
        files_.push_back(std::move(file));
    }
}

void ThvDiskCache::Save() const {
    std::string text;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        text += keys_[i] + ";" + files_[i] + "\r\n";
    MakeFolder(folder_);
    StringToFile(folder_ + indexFileName_, text);
}

} // namespace torvane
