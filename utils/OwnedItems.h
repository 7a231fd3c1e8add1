#pragma once
// Index and name look-ups of the lists that own their items one by one
// (std::vector<std::unique_ptr<Item>>): the server, user, prompt-override,
// history and vehicle-tree lists answer them the same way.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

} // namespace torvane
