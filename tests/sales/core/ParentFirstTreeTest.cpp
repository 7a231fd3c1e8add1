// The pickers' tree order: parents before children whatever the list order,
// orphans and cycles left out, siblings as the passes place them; checked
// against the passes themselves over many shuffled lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/SysUtils.h"
#include "sales/core/ParentFirstTree.h"

namespace torvane {
namespace {

// The least an entry needs for the tree. An empty ParentId marks a root, and ids are matched to
// parents without regard to case.
struct TEntry {
    std::string Id;
    std::string ParentId;
};

// The return types are spelled out so that the lambdas hand back references; left to deduction
// they would return copies of the strings.
std::vector<TTreePlacement> Place(const std::vector<TEntry>& entries) {
    return PlaceParentsFirst(
        entries, [](const TEntry& e) -> const std::string& { return e.Id; },
        [](const TEntry& e) -> const std::string& { return e.ParentId; });
}

// The rule as the pickers state it: passes from the list's end, each entry
// placed under the first placed entry of its parent's id.
std::vector<TTreePlacement> PlaceByPasses(const std::vector<TEntry>& entries) {
    // Holds the positions of the entries not yet placed, in list order.
    std::vector<int> work(entries.size());
    for (std::size_t at = 0; at < entries.size(); ++at)
        work[at] = static_cast<int>(at);
    std::vector<TTreePlacement> placed;
    bool progress = true;
    // A pass that places nothing ends the loop. What is left then are orphans, cycles and their
    // descendants, which no further pass could place.
    while (!work.empty() && progress) {
        progress = false;
        // Walking backwards keeps the erase below harmless: it shifts only positions that this
        // pass has already visited.
        for (int i = static_cast<int>(work.size()) - 1; i >= 0; --i) {
            const TEntry& entry = entries[static_cast<std::size_t>(work[static_cast<std::size_t>(i)])];
            int parent = -1;
            if (!entry.ParentId.empty()) {
                // Entries placed earlier in the same pass count too. With "job" listed before its
                // parent "cust", the pass meets "cust" first and places "job" right after it. The
                // first match wins if an id occurs twice.
                for (const TTreePlacement& p : placed)
                    if (LowerCaseAscii(entries[static_cast<std::size_t>(p.Entry)].Id) ==
                        LowerCaseAscii(entry.ParentId)) {
                        parent = p.Entry;
                        break;
                    }
                // The parent is not placed yet, so the entry stays in the work list for the next
                // pass.
                if (parent < 0)
                    continue;
            }
            // Has to come before the erase, which would put another entry at position i. A root is
            // stored with parent -1.
            placed.push_back({work[static_cast<std::size_t>(i)], parent});
            work.erase(work.begin() + i);
            progress = true;
        }
    }
    return placed;
}

// Turns positions into pairs of entry id and parent id, so that the expected trees can be written
// as text. The parent's id is taken from its own entry, so a child that names "A" shows "a"; a
// root shows an empty parent.
std::vector<std::pair<std::string, std::string>> Named(const std::vector<TEntry>& entries,
                                                       const std::vector<TTreePlacement>& placed) {
    std::vector<std::pair<std::string, std::string>> named;
    for (const TTreePlacement& p : placed)
        named.emplace_back(entries[static_cast<std::size_t>(p.Entry)].Id,
                           p.Parent < 0 ? "" : entries[static_cast<std::size_t>(p.Parent)].Id);
    return named;
}

TEST(ParentFirstTree, ChildrenBeforeParentsOrphansAndCycles) {
    struct TCase {
        const char* Name;
        std::vector<TEntry> Entries;
        std::vector<std::pair<std::string, std::string>> Expected;
    };
    // In the third case the first pass meets a2, b, a1, a. Both children wait because "a" is not
    // placed yet, so the pass gives b, a. The second pass then adds a2 before a1.
    const std::vector<TCase> cases = {
        {"empty", {}, {}},
        {"a child listed before its parent still lands under it",
         {{"job", "cust"}, {"cust", ""}},
         {{"cust", ""}, {"job", "cust"}}},
        {"parents first: children in the next pass, siblings from the list's end",
         {{"a", ""}, {"a1", "A"}, {"b", ""}, {"a2", "a"}},
         {{"b", ""}, {"a", ""}, {"a2", "a"}, {"a1", "a"}}},
        {"a child whose parent is missing is left out with its own children",
         {{"x", "gone"}, {"x1", "x"}, {"r", ""}},
         {{"r", ""}}},
        {"a cycle is never placed", {{"p", "q"}, {"q", "p"}, {"r", ""}}, {{"r", ""}}},
        {"a deep chain listed parents first",
         {{"1", ""}, {"2", "1"}, {"3", "2"}, {"4", "3"}},
         {{"1", ""}, {"2", "1"}, {"3", "2"}, {"4", "3"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Named(c.Entries, Place(c.Entries)), c.Expected);
        // The passes are held to the same hand-written trees, since the shuffled test below uses
        // them as its measure.
        EXPECT_EQ(Named(c.Entries, PlaceByPasses(c.Entries)), c.Expected);
    }
}

TEST(ParentFirstTree, AgreesWithThePassesOverShuffledLists) {
    // The fixed seed makes the generator give the same numbers on each run, so a failing round can
    // be repeated.
    std::mt19937 random(57);
    for (int round = 0; round < 200; ++round) {
        const int count = 1 + static_cast<int>(random() % 40);
        std::vector<TEntry> entries;
        for (int at = 0; at < count; ++at) {
            TEntry entry{"id" + std::to_string(at), ""};
            // Kind 0 is a root. Kind 1 names an entry made earlier, in upper case to exercise the
            // matching. Kind 2 names any entry, itself included, so cycles can arise. Kind 3 is an
            // orphan.
            const unsigned kind = random() % 4;
            if (kind == 1 && at > 0)
                entry.ParentId = "ID" + std::to_string(random() % static_cast<unsigned>(at));
            else if (kind == 2)
                entry.ParentId = "id" + std::to_string(random() % static_cast<unsigned>(count));
            else if (kind == 3)
                entry.ParentId = "missing";
            entries.push_back(entry);
        }
        // Shuffled only after the parents are drawn, so a parent may stand before or after its
        // children in the list.
        std::shuffle(entries.begin(), entries.end(), random);
        const auto expected = PlaceByPasses(entries);
        const auto placed = Place(entries);
        // Equal sizes are required first, because the loop uses one index for both results.
        ASSERT_EQ(placed.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].Entry, expected[i].Entry) << "round " << round << " place " << i;
            EXPECT_EQ(placed[i].Parent, expected[i].Parent) << "round " << round << " place " << i;
        }
    }
}

} // namespace
} // namespace torvane
