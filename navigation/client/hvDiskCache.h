#pragma once
// ThvDiskCache: downloaded files kept under names of its own and found again
// by a key, at most Capacity entries, with an index file in the cache folder.
//
// For now it only keeps its settings: nothing is cached, so Load and Save
// leave the index file as it is.
#include <cstdint>
#include <string>

namespace torvane {

class ThvDiskCache {
public:
    ThvDiskCache() = default;
    virtual ~ThvDiskCache() = default;
    ThvDiskCache(const ThvDiskCache&) = delete;
    ThvDiskCache& operator=(const ThvDiskCache&) = delete;

    const std::string& Folder() const { return folder_; }
    void SetFolder(const std::string& folder);
    const std::string& IndexFileName() const { return indexFileName_; }
    void SetIndexFileName(const std::string& name) { indexFileName_ = name; }
    std::int32_t Capacity() const { return capacity_; }
    void SetCapacity(std::int32_t value) { capacity_ = value; }

    void Load() {}
    void Save() {}

private:
    std::string folder_;
    std::string indexFileName_;
    std::int32_t capacity_ = 250;
};

} // namespace torvane
