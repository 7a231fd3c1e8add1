#pragma once
// How many message sets the package answers at once, and how many wait. Each
// set's memory is bounded (its text, its parse, its answer), and so are the
// sets in work and waiting: however many clients send at once, the package
// holds no more than this many sets' worth, and never every connection
// worker of its HTTP side.
//
// - Sets wait for a slot in the order they came, but one owner (a signed-in
//   user, a local program) holds at most its share of the slots: a set whose
//   owner holds its share lets the next one by, so no burst of one user keeps
//   the others waiting.
// - The queue is bounded, and so is each owner's part of it: a set past
//   either is turned away at once, never left to wait for a time-out.
// - A set waits until its deadline at most (its time counts from its
//   arrival), and leaves the queue once nobody waits for its answer.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>

namespace torvane::books {

class TBooksWorkSlots {
public:
    using TClock = std::chrono::steady_clock;

    // Slots, the most one owner holds, the sets that may wait and those of
    // one owner (the package's are TBooksPackage::kSetsAtOnce and on).
    struct TShares {
        std::size_t Slots;
        std::size_t SlotsPerOwner;
        std::size_t Waiting;
        std::size_t WaitingPerOwner;
    };

    // How a set's wait ended.
    enum class TOutcome {
        Taken,
        // The queue, or the owner's part of it, is full.
        Busy,
        // The deadline came before a slot did.
        TimeSpent,
        // Nobody waits for the set's answer any more.
        Abandoned,
    };

    // The slots held and the sets waiting now; what the slots turned away
    // since they were made.
    struct TCounts {
        std::size_t Held = 0;
        std::size_t Waiting = 0;
        std::uint64_t Busy = 0;
        std::uint64_t TimeSpent = 0;
        std::uint64_t Abandoned = 0;
    };

    // How often a waiting set asks whether anybody still waits for it.
    static constexpr std::chrono::milliseconds kGoneCheckInterval{100};

    explicit TBooksWorkSlots(TShares shares);
    TBooksWorkSlots(const TBooksWorkSlots&) = delete;
    TBooksWorkSlots& operator=(const TBooksWorkSlots&) = delete;

    // A slot held until it goes; an empty one holds nothing.
    class TSlot {
    public:
        TSlot() = default;
        ~TSlot();
        TSlot(TSlot&& other) noexcept;
        TSlot& operator=(TSlot&& other) noexcept;
        TSlot(const TSlot&) = delete;
        TSlot& operator=(const TSlot&) = delete;
        explicit operator bool() const { return slots_ != nullptr; }

    private:
        friend class TBooksWorkSlots;
        TSlot(TBooksWorkSlots& from, std::string owner) : slots_(&from), owner_(std::move(owner)) {}
        TBooksWorkSlots* slots_ = nullptr;
        std::string owner_;
    };

    // A slot for owner's set, after the sets that asked before it (those of
    // owners holding their share aside), or an empty one with why not in
    // outcome. Gone, when given, is asked every kGoneCheckInterval while the
    // set waits.
    [[nodiscard]] TSlot Take(const std::string& owner, TClock::time_point deadline, const std::function<bool()>& gone,
                             TOutcome& outcome);
    // Waits as long as it takes (tests).
    [[nodiscard]] TSlot Take(const std::string& owner = {});

    TCounts Counts() const;

private:
    struct TWaiter {
        std::string Owner;
        bool Granted = false;
    };
    // What one owner holds and has waiting.
    struct TUse {
        std::size_t Running = 0;
        std::size_t Waiting = 0;
    };

    // Hands free slots to the waiters in order, passing those whose owner
    // holds its share. Under the lock.
    void GrantFree();
    // Takes the waiter out of the queue, or gives back the slot it was
    // granted meanwhile. Under the lock.
    void Leave(std::list<TWaiter>::iterator waiter);
    void Give(const std::string& owner);
    void Forget(const std::string& owner);
    // The waiters not granted a slot yet. Under the lock.
    std::size_t Queued() const;

    const TShares shares_;
    mutable std::mutex mutex_;
    std::condition_variable turn_;
    std::size_t held_ = 0;
    std::list<TWaiter> waiting_;
    std::map<std::string, TUse> owners_;
    TCounts counts_;
};

} // namespace torvane::books
