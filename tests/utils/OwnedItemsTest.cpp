// The id index of the owning lists answers as a walk in list order would.
#include "utils/OwnedItems.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

struct TEntry {
    std::string Id;
};

using TEntries = std::vector<std::unique_ptr<TEntry>>;

void Append(TEntries& entries, const std::string& id) { entries.push_back(std::make_unique<TEntry>(TEntry{id})); }

TEST(TOwnedItemIndex, FindsTheFirstEntryOfAnIdInAnyCase) {
    TEntries entries;
    // The index is told through a member pointer which field holds the id; the list itself is
    // passed to each look-up.
    TOwnedItemIndex<TEntry, std::string TEntry::*> index(&TEntry::Id);
    EXPECT_EQ(index.IndexOf(entries, "a"), -1);
    for (const char* id : {"A1", "b2", "a1", "C3"})
        Append(entries, id);
    EXPECT_EQ(index.IndexOf(entries, "a1"), 0) << "the first of equal ids";
    EXPECT_EQ(index.IndexOf(entries, "B2"), 1);
    EXPECT_EQ(index.IndexOf(entries, "D4"), -1);

    // The list grows from four to five entries with no Reset in between.
    Append(entries, "d4");
    EXPECT_EQ(index.IndexOf(entries, "D4"), 4) << "entries appended after a look-up";

    // Entry 0 gives up "A1" in place, so the answer for "a1" moves on to the next match, at 2.
    entries[0]->Id = "Z9";
    EXPECT_EQ(index.IndexOf(entries, "a1"), 2) << "an id changed since it was indexed";
    EXPECT_EQ(index.IndexOf(entries, "z9"), 0);

    entries.clear();
    // Reset follows the clearing, before the next look-up: "C3" moves from 3 to 0 and "b2" is
    // gone.
    index.Reset();
    Append(entries, "C3");
    EXPECT_EQ(index.IndexOf(entries, "b2"), -1);
    EXPECT_EQ(index.IndexOf(entries, "c3"), 0);
}

} // namespace
} // namespace torvane
