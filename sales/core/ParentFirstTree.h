#pragma once
// The order in which the pickers place the accounting package's lists as
// trees (classes, items, customers with their jobs): parents before their
// children whatever the list's order. The pickers' rule: passes over the
// list, each walking it from its last entry to its first, place an entry
// once its parent is placed (ids compared without case; root entries have
// an empty parent id); an entry whose parent is never placed is left out.
// Siblings come in the order they were placed: by pass, then from the
// list's end. This computes the same order from each entry's pass, found
// through its parent, so it takes linear time however deep the tree is.
#include <functional>
#include <string>
#include <vector>

namespace torvane {

struct TTreePlacement {
    // Position of the entry in the list.
    int Entry = -1;
    // Position of its parent in the list; -1 for a root entry.
    int Parent = -1;
};

// The placed entries in the order they are placed; appending each as the
// last child of its parent (or of the root) gives the tree. Where several
// entries share an id, the one placed first is the parent of its children.
std::vector<TTreePlacement> PlaceParentsFirst(int count, const std::function<const std::string&(int)>& idOf,
                                              const std::function<const std::string&(int)>& parentIdOf);

// The same over a vector of entries, given how to read the two ids.
template <class Entry, class IdOf, class ParentIdOf>
std::vector<TTreePlacement> PlaceParentsFirst(const std::vector<Entry>& entries, IdOf idOf, ParentIdOf parentIdOf) {
    return PlaceParentsFirst(
        static_cast<int>(entries.size()),
        [&](int at) -> const std::string& { return idOf(entries[static_cast<std::size_t>(at)]); },
        [&](int at) -> const std::string& { return parentIdOf(entries[static_cast<std::size_t>(at)]); });
}

} // namespace torvane
