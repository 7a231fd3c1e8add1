#include "ParentFirstTree.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/SysUtils.h"

namespace torvane {

namespace {

constexpr int kNeverPlaced = std::numeric_limits<int>::max();

// When an entry is placed: its pass, and within the pass later entries
// first. Ordered so that the smaller is placed earlier.
struct TPlacedAt {
    int Pass = kNeverPlaced;
    int Entry = -1;
    bool operator<(const TPlacedAt& other) const {
        return Pass != other.Pass ? Pass < other.Pass : Entry > other.Entry;
    }
};

class TPlacer {
public:
    TPlacer(int count, const std::function<const std::string&(int)>& idOf,
            const std::function<const std::string&(int)>& parentIdOf)
        : count_(count), parentIdOf_(parentIdOf), placed_(static_cast<std::size_t>(count)),
          state_(static_cast<std::size_t>(count), kOpen), parent_(static_cast<std::size_t>(count), -1) {
        for (int at = 0; at < count; ++at)
            byId_[LowerCaseAscii(idOf(at))].push_back(at);
    }

    std::vector<TTreePlacement> Run() {
        for (int at = 0; at < count_; ++at)
            Resolve(at);
        std::vector<int> order;
        for (int at = 0; at < count_; ++at)
            if (placed_[static_cast<std::size_t>(at)].Pass != kNeverPlaced)
                order.push_back(at);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return placed_[static_cast<std::size_t>(a)] < placed_[static_cast<std::size_t>(b)];
        });
        std::vector<TTreePlacement> result;
        result.reserve(order.size());
        for (int at : order)
            result.push_back({at, parent_[static_cast<std::size_t>(at)]});
        return result;
    }

private:
    enum TState : char { kOpen, kVisiting, kDone };

    // Finds when the entry is placed, walking up its parents without
    // recursion (a chain may be as long as the list).
    void Resolve(int start) {
        std::vector<int> stack{start};
        while (!stack.empty()) {
            const int at = stack.back();
            auto& state = state_[static_cast<std::size_t>(at)];
            if (state == kDone) {
                stack.pop_back();
                continue;
            }
            const std::string& parentId = parentIdOf_(at);
            if (parentId.empty()) {
                placed_[static_cast<std::size_t>(at)] = {1, at};
                state = kDone;
                stack.pop_back();
                continue;
            }
            const auto candidates = byId_.find(LowerCaseAscii(parentId));
            if (candidates == byId_.end()) {
                state = kDone; // the parent is not in the list
                stack.pop_back();
                continue;
            }
            if (state == kOpen) {
                state = kVisiting;
                bool waiting = false;
                for (int candidate : candidates->second)
                    if (state_[static_cast<std::size_t>(candidate)] == kOpen) {
                        stack.push_back(candidate);
                        waiting = true;
                    }
                if (waiting)
                    continue;
            }
            // Every candidate is resolved, or is an ancestor still being
            // visited (a cycle, which never gets placed).
            Finish(at, candidates->second);
            stack.pop_back();
        }
    }

    void Finish(int at, const std::vector<int>& candidates) {
        TPlacedAt best;
        int parent = -1;
        for (int candidate : candidates) {
            if (state_[static_cast<std::size_t>(candidate)] != kDone)
                continue;
            const TPlacedAt& when = placed_[static_cast<std::size_t>(candidate)];
            if (when.Pass != kNeverPlaced && (parent < 0 || when < best)) {
                best = when;
                parent = candidate;
            }
        }
        state_[static_cast<std::size_t>(at)] = kDone;
        if (parent < 0)
            return;
        parent_[static_cast<std::size_t>(at)] = parent;
        // Within the parent's pass the walk reaches the entry after the
        // parent only when the entry stands before it in the list.
        placed_[static_cast<std::size_t>(at)] = {at < parent ? best.Pass : best.Pass + 1, at};
    }

    int count_;
    const std::function<const std::string&(int)>& parentIdOf_;
    std::unordered_map<std::string, std::vector<int>> byId_;
    std::vector<TPlacedAt> placed_;
    std::vector<TState> state_;
    std::vector<int> parent_;
};

} // namespace

std::vector<TTreePlacement> PlaceParentsFirst(int count, const std::function<const std::string&(int)>& idOf,
                                              const std::function<const std::string&(int)>& parentIdOf) {
    return TPlacer(count, idOf, parentIdOf).Run();
}

} // namespace torvane
