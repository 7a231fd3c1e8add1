/*
 * Keeps name and code pairs in memory and moves them to and from the values of one registry key.
 * Load and Save reach that key through CategoryRootedKey, so the path must be set before either is
 * called. The other methods touch only the list, which owns its items and frees them on removal.
 */
#include "hvCategoryFavorites.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "utils/OwnedItems.h"
#include "utils/kbxRegFuncs.h"

namespace torvane {

namespace {

// The key as the registry opens it from the root.
std::string CategoryRootedKey(const std::string& path) {
    // Any run of leading backslashes becomes one: "Software\X" and "\\Software\X" both give
    // "\Software\X".
    std::size_t start = 0;
    while (start < path.size() && path[start] == '\\')
        ++start;
    return "\\" + path.substr(start);
}

} // namespace

ThvCategoryFavoriteList::ThvCategoryFavoriteList() = default;

ThvCategoryFavoriteList::~ThvCategoryFavoriteList() = default;

ThvCategoryFavorite* ThvCategoryFavoriteList::Add() {
    items_.push_back(std::make_unique<ThvCategoryFavorite>());
    // The pointer stays valid while the list grows, as each item has its own allocation; Remove,
    // Clear and Load can end it.
    return items_.back().get();
}

int ThvCategoryFavoriteList::AddItem(std::unique_ptr<ThvCategoryFavorite> favorite) {
    items_.push_back(std::move(favorite));
    return Count() - 1;
}

void ThvCategoryFavoriteList::Clear() { items_.clear(); }

ThvCategoryFavorite* ThvCategoryFavoriteList::Items(int index) const { return OwnedItemAt(items_, index); }

int ThvCategoryFavoriteList::Remove(ThvCategoryFavorite* favorite) {
    // Matches by address, not by name; later items move down one index.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == favorite) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            return static_cast<int>(i);
        }
    return -1;
}

ThvCategoryFavorite* ThvCategoryFavoriteList::FindName(const std::string& name) const {
    for (const auto& item : items_)
        if (SameTextAscii(item->Name, name))
            return item.get();
    return nullptr;
}

void ThvCategoryFavoriteList::Load() {
    Clear();
    TRegistry registry(rootKey_);
    if (!registry.OpenKey(CategoryRootedKey(key_), false))
        return;
    for (const std::string& name : registry.GetValueNames()) {
        const std::string code = ReadStringDef(registry, name, std::string());
        // A favourite saved with an empty Code is therefore gone after the next Load.
        if (code.empty())
            continue;
        ThvCategoryFavorite* favorite = Add();
        favorite->Name = name;
        favorite->Code = code;
    }
    registry.CloseKey();
}

void ThvCategoryFavoriteList::Save() {
    // Written whenever the list changes: all of it or none, so a program
    // ended meanwhile leaves the list before or after the change.
    registry_store::TTransaction transaction;
    TRegistry registry(rootKey_);
    if (!registry.OpenKey(CategoryRootedKey(key_), true))
        return;
    // Cleared first, or favourites removed or renamed since the last Save would come back at the
    // next Load.
    DeleteAllValues(registry);
    for (const auto& favorite : items_)
        registry.WriteString(favorite->Name, favorite->Code);
    registry.CloseKey();
    transaction.Commit();
}

} // namespace torvane
