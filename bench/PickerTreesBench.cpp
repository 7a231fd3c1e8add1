// The pickers' trees placed parents first: classes, inventory items and
// customers with their jobs, 500, 5,000 and 20,000 entries listed children
// before parents (three levels), and one chain as deep as the list listed
// parents first (a pass per level for the pickers' rule); fitted complexity
// over the entry counts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sales/core/ParentFirstTree.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "support/BenchSupport.h"

namespace torvane::bench {
namespace {

// Ids of a three-level tree, grandchildren first, then children, then roots.
std::vector<std::pair<std::string, std::string>> ChildrenFirst(int count) {
    // 500 entries make 50 roots, 166 children and 284 grandchildren. The floor of 1 keeps the
    // remainders below from dividing by zero on tiny counts, at the price that a count of 1 gives
    // two entries.
    const int roots = std::max(1, count / 10);
    const int children = std::max(1, count / 3);
    std::vector<std::pair<std::string, std::string>> ids;
    // Parent ids are written in lower case ("c0") and the ids they mean in upper case ("C0"), so
    // the levels link up only under a comparison that ignores case. With 166 children, G0 and G166
    // share the parent c0.
    for (int at = 0; at < count - roots - children; ++at)
        ids.emplace_back("G" + std::to_string(at), "c" + std::to_string(at % children));
    for (int at = 0; at < children; ++at)
        ids.emplace_back("C" + std::to_string(at), "r" + std::to_string(at % roots));
    // An empty parent id marks a root.
    for (int at = 0; at < roots; ++at)
        ids.emplace_back("R" + std::to_string(at), "");
    return ids;
}

// N0 is the root and each later entry names the one before it as parent, so 500 entries are 500
// levels deep.
std::vector<std::pair<std::string, std::string>> DeepChain(int count) {
    std::vector<std::pair<std::string, std::string>> ids;
    for (int at = 0; at < count; ++at)
        ids.emplace_back("N" + std::to_string(at), at == 0 ? "" : "N" + std::to_string(at - 1));
    return ids;
}

// Turns the id pairs into entries of the wanted type, keeping their order, which is what the
// benchmarks vary. The new entry is filled at once through back(), before a later emplace_back can
// move the vector's storage.
template <class Entry, class Fill> std::vector<Entry> Entries(int count, bool deep, Fill fill) {
    std::vector<Entry> entries;
    for (const auto& [id, parent] : deep ? DeepChain(count) : ChildrenFirst(count)) {
        entries.emplace_back();
        fill(entries.back(), id, parent);
    }
    return entries;
}

// These overloads hide that the three types keep their ids in different fields, so Place needs no
// case per type. They return references into the entry, which must outlive their use.
const std::string& IdOf(const TQBClass& c) { return c.Id; }
const std::string& ParentIdOf(const TQBClass& c) { return c.Parent.ListID; }
const std::string& IdOf(const TQBInventoryItem& i) { return i.ListID; }
const std::string& ParentIdOf(const TQBInventoryItem& i) { return i.ParentId; }
const std::string& IdOf(const TQBCustomer& c) { return c.ListID; }
const std::string& ParentIdOf(const TQBCustomer& c) { return c.ParentId; }

// Takes entries already built by its caller, so only the ordering is timed. The list is const and
// serves every iteration in the same unsorted state.
template <class Entry> void Place(benchmark::State& state, const std::vector<Entry>& entries) {
    std::size_t placed = 0;
    for (auto _ : state) {
        // The return type is spelled out because a lambda would otherwise return a copy of the
        // string, adding an allocation or a copy to each lookup.
        const auto order = PlaceParentsFirst(
            entries, [](const Entry& e) -> const std::string& { return IdOf(e); },
            [](const Entry& e) -> const std::string& { return ParentIdOf(e); });
        // Shown as a counter beside the entry count, so a run that places fewer entries than it
        // was given can be noticed.
        placed = order.size();
        benchmark::DoNotOptimize(order.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["placed"] = static_cast<double>(placed);
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(entries.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

void BM_ClassTree(benchmark::State& state) {
    // The lambda's auto& parameters bind to the const strings of the pair; the ids are copied into
    // the entry, as the pairs are gone once Entries returns.
    Place(state, Entries<TQBClass>(static_cast<int>(state.range(0)), false, [](TQBClass& c, auto& id, auto& parent) {
              c.Id = id;
              c.Parent.ListID = parent;
          }));
}

void BM_InventoryTree(benchmark::State& state) {
    Place(state, Entries<TQBInventoryItem>(static_cast<int>(state.range(0)), false,
                                           [](TQBInventoryItem& i, auto& id, auto& parent) {
                                               i.ListID = id;
                                               i.ParentId = parent;
                                           }));
}

void BM_CustomerTree(benchmark::State& state) {
    Place(state,
          Entries<TQBCustomer>(static_cast<int>(state.range(0)), false, [](TQBCustomer& c, auto& id, auto& parent) {
              c.ListID = id;
              c.ParentId = parent;
          }));
}

void BM_DeepClassChain(benchmark::State& state) {
    // Passing true picks the chain, so depth grows together with the count, while the other three
    // trees stay at three levels.
    Place(state, Entries<TQBClass>(static_cast<int>(state.range(0)), true, [](TQBClass& c, auto& id, auto& parent) {
              c.Id = id;
              c.Parent.ListID = parent;
          }));
}

} // namespace

// Complexity() without an argument lets the library choose the best fitting curve, using the N
// that Place sets from the same argument.
BENCHMARK(BM_ClassTree)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_InventoryTree)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CustomerTree)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DeepClassChain)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace torvane::bench

BENCHMARK_MAIN();
