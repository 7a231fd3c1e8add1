#pragma once
// ThvDiskCache: downloaded files kept under names of its own and found again
// by a key (usually the address the file came from). It holds at most
// Capacity entries and drops the least recently used one when a new entry
// would exceed that. The index, one "key;file" line per entry from least to
// most recently used, lives in the cache folder and survives Save and Load.
//
// File operations are not caught: a file that cannot be written raises
// torvane's file errors to the caller.
//
// The folder is the user's alone (0700), its files too (0600); files are
// written fresh, never through a link planted in their place, and a link in
// the folder is never handed out as a cached file. Index lines whose file is
// no plain name in the folder are skipped, and a key that would break a line
// of the index is refused.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

class ThvDiskCache {
public:
    ThvDiskCache() = default;
    virtual ~ThvDiskCache() = default;
    ThvDiskCache(const ThvDiskCache&) = delete;
    ThvDiskCache& operator=(const ThvDiskCache&) = delete;

    const std::string& Folder() const { return folder_; }
    // Stored with a trailing "/" added when missing.
    void SetFolder(const std::string& folder);
    const std::string& IndexFileName() const { return indexFileName_; }
    void SetIndexFileName(const std::string& name) { indexFileName_ = name; }
    std::int32_t Capacity() const { return capacity_; }
    // Evicts least recently used entries (and their files) down to the new
    // capacity.
    void SetCapacity(std::int32_t value);

    // The full path of Key's file (keys compared without regard to ASCII
    // case), which becomes the most recently used entry; empty when Key has
    // no entry. Whether the file still exists is the caller's to check.
    std::string Get(const std::string& key);
    // Stores Data as Key's file. A new entry is added only once its file is
    // written; it then evicts at most one least recently used entry. A key
    // already cached keeps its file name and has its content replaced. A key
    // holding ";" or a line break raises Exception.
    void Put(const std::string& key, std::string_view data);

    // Appends the entries of the index file when it exists (keys and file
    // names as they stand; the capacity is not applied).
    void Load();
    // Writes the index file, creating the folder when missing.
    void Save() const;

    std::size_t Count() const { return keys_.size(); }
    // Entries from least to most recently used.
    const std::vector<std::string>& Keys() const { return keys_; }
    const std::vector<std::string>& Files() const { return files_; }

    // The extension (with its ".") a key's file is given: the text after the
    // last "." of the key's last path segment when it is 1 to 8 ASCII
    // letters or digits, else empty.
    static std::string KeyExtension(const std::string& key);

private:
    int IndexOf(const std::string& upperKey) const;
    void MoveToEnd(std::size_t index);
    void EvictOldest();

    std::string folder_;
    std::string indexFileName_;
    std::int32_t capacity_ = 250;
    // Parallel lists: entry i is (keys_[i], files_[i]).
    std::vector<std::string> keys_;
    std::vector<std::string> files_;
};

} // namespace torvane
