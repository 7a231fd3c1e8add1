#pragma once
// ThvCategoryFavoriteList: the favourite folders of one category navigator,
// kept under one registry key: one string value per favourite, its name the
// favourite's caption and its data the node code of the folder. Load reads
// the values in the order the key lists them (empty ones are skipped); Save
// replaces every value of the key by the list, in order. Favourites change
// in memory only until Save.
#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace torvane {

class ThvCategoryFavorite {
public:
    // The node code of the folder ("AC;12").
    std::string Code;
    // The folder's caption when it was added.
    std::string Name;
};

class ThvCategoryFavoriteList {
public:
    ThvCategoryFavoriteList();
    virtual ~ThvCategoryFavoriteList();
    ThvCategoryFavoriteList(const ThvCategoryFavoriteList&) = delete;
    ThvCategoryFavoriteList& operator=(const ThvCategoryFavoriteList&) = delete;

    // A new empty favourite appended to the list.
    ThvCategoryFavorite* Add();
    // Appends a favourite the list then owns; answers its index.
    int AddItem(std::unique_ptr<ThvCategoryFavorite> favorite);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises for an index out of range.
    ThvCategoryFavorite* Items(int index) const;
    // Takes the favourite out and frees it; answers its former index, -1
    // when it was not in the list.
    int Remove(ThvCategoryFavorite* favorite);
    // The first favourite whose name equals Name without regard to case
    // (the registry would keep only one of two such names); null when none.
    ThvCategoryFavorite* FindName(const std::string& name) const;

    const std::string& Key() const { return key_; }
    void SetKey(const std::string& key) { key_ = key; }
    HKEY RootKey() const { return rootKey_; }
    void SetRootKey(HKEY rootKey) { rootKey_ = rootKey; }

    // Replaces the list by the key's values; a missing key leaves it empty.
    void Load();
    // Writes the list over the key's values, creating the key; nothing when
    // the key cannot be opened.
    void Save();

private:
    std::vector<std::unique_ptr<ThvCategoryFavorite>> items_;
    std::string key_;
    HKEY rootKey_ = HKEY_CURRENT_USER;
};

} // namespace torvane
