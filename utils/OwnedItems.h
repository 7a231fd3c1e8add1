#pragma once
// Index and name look-ups of the lists that own their items one by one
// (std::vector<std::unique_ptr<Item>>): the server, user, prompt-override,
// history and vehicle-tree lists answer them the same way.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

// Raises Exception "List index out of bounds (<index>)".
[[noreturn]] void ListIndexError(std::int32_t index);

// The item at index; ListIndexError outside 0 to size - 1.
template <class Item> Item* OwnedItemAt(const std::vector<std::unique_ptr<Item>>& items, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        ListIndexError(index);
    return items[static_cast<std::size_t>(index)].get();
}

// The index of the first item whose name (nameOf, a getter such as
// &ThvServer::Name) equals name, ASCII case ignored; -1 when none.
template <class Item, class NameOf>
std::int32_t IndexOfItemNamed(const std::vector<std::unique_ptr<Item>>& items, const std::string& name, NameOf nameOf) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SameTextAscii(std::invoke(nameOf, *items[i]), name))
            return static_cast<std::int32_t>(i);
    return -1;
}

// Hashing and comparing keys without regard to ASCII case.
struct TAsciiNoCaseHash {
    std::size_t operator()(const std::string& key) const;
};
struct TAsciiNoCaseEqual {
    bool operator()(const std::string& a, const std::string& b) const { return SameTextAscii(a, b); }
};

// A hash index over an owning list's items by a text key (keyOf, a getter
// or field such as &TQBClass::Id), ASCII case ignored, that answers as a
// walk in list order would: the first item with the key. Items appended
// since the last look-up are indexed then; a hit whose key changed since
// indexes every item afresh. The owner calls Reset whenever it empties,
// removes or reorders items; an item's key is set right after it is added
// and kept (a key changed in place is found again after the next Reset).
template <class Item, class KeyOf> class TOwnedItemIndex {
public:
    explicit TOwnedItemIndex(KeyOf keyOf) : keyOf_(keyOf) {}

    void Reset() { Forget(); }

    std::int32_t IndexOf(const std::vector<std::unique_ptr<Item>>& items, const std::string& key) const {
        if (indexed_ > items.size())
            Forget();
        IndexNew(items);
        auto found = index_.find(key);
        if (found != index_.end() && !SameTextAscii(KeyAt(items, found->second), key)) {
            Forget();
            IndexNew(items);
            found = index_.find(key);
        }
        return found == index_.end() ? -1 : found->second;
    }

private:
    // A reference when the key is a field or a getter of one, so a look-up
    // copies nothing.
    decltype(auto) KeyAt(const std::vector<std::unique_ptr<Item>>& items, std::int32_t index) const {
        return std::invoke(keyOf_, *items[static_cast<std::size_t>(index)]);
    }
    void Forget() const {
        index_.clear();
        indexed_ = 0;
    }
    void IndexNew(const std::vector<std::unique_ptr<Item>>& items) const {
        // The first of equal keys keeps its place.
        for (; indexed_ < items.size(); ++indexed_)
            index_.emplace(KeyAt(items, static_cast<std::int32_t>(indexed_)), static_cast<std::int32_t>(indexed_));
    }

    KeyOf keyOf_;
    mutable std::unordered_map<std::string, std::int32_t, TAsciiNoCaseHash, TAsciiNoCaseEqual> index_;
    mutable std::size_t indexed_ = 0;
};

} // namespace torvane
