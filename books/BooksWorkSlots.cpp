/*
 * Shares a fixed number of slots among waiting sets, with one mutex over all the state. Take
 * queues a waiter; GrantFree, run at each arrival and each slot given back, marks waiters as
 * granted, and each waiting thread watches its own mark. The counts change at the grant, not when
 * the thread wakes, so a granted waiter must end either as a TSlot or through Leave. A TSlot's
 * destructor gives the slot back, which may grant the next waiter, so TBooksWorkSlots must outlive
 * its slots.
 */
#include "BooksWorkSlots.h"

#include <algorithm>
#include <utility>

namespace torvane::books {

namespace {

// Slots of 4 with 9 per owner becomes 4 per owner, and 0 becomes 1, since with none no set could
// run. Waiting may stay 0: a set not granted at once is then turned away.
TBooksWorkSlots::TShares Sane(TBooksWorkSlots::TShares shares) {
    shares.Slots = std::max<std::size_t>(shares.Slots, 1);
    shares.SlotsPerOwner = std::clamp<std::size_t>(shares.SlotsPerOwner, 1, shares.Slots);
    shares.WaitingPerOwner = std::min(shares.WaitingPerOwner, shares.Waiting);
    return shares;
}

} // namespace

TBooksWorkSlots::TBooksWorkSlots(TShares shares) : shares_(Sane(shares)) {}

// The queue's bounds hold here too, so the slot may come back empty.
TBooksWorkSlots::TSlot TBooksWorkSlots::Take(const std::string& owner) {
    TOutcome outcome = TOutcome::Taken;
    return Take(owner, TClock::time_point::max(), nullptr, outcome);
}

TBooksWorkSlots::TSlot TBooksWorkSlots::Take(const std::string& owner, TClock::time_point deadline,
                                             const std::function<bool()>& gone, TOutcome& outcome) {
    std::unique_lock lock(mutex_);
    const auto me = waiting_.insert(waiting_.end(), TWaiter{owner});
    ++owners_[owner].Waiting;
    GrantFree();
    const auto taken = [&] {
        waiting_.erase(me);
        outcome = TOutcome::Taken;
        return TSlot(*this, owner);
    };
    const auto turnedAway = [&](TOutcome why, std::uint64_t& count) {
        Leave(me);
        ++count;
        outcome = why;
        return TSlot();
    };
    // The newcomer is already counted in both numbers, hence the strict comparison: with Waiting
    // at 2, the third ungranted set is turned away.
    if (!me->Granted && (Queued() > shares_.Waiting || owners_[owner].Waiting > shares_.WaitingPerOwner))
        return turnedAway(TOutcome::Busy, counts_.Busy);
    for (;;) {
        if (!me->Granted) {
            const TClock::time_point now = TClock::now();
            if (now >= deadline)
                return turnedAway(TOutcome::TimeSpent, counts_.TimeSpent);
            turn_.wait_until(lock, std::min(deadline, now + kGoneCheckInterval), [&] { return me->Granted; });
        }
        // Each interval, and once granted: a set runs only for a caller
        // still there. Asked without the lock: it may look at the caller's
        // connection.
        if (gone) {
            // A grant may arrive while the lock is open; Leave then hands that slot on if the
            // caller went.
            lock.unlock();
            const bool went = gone();
            lock.lock();
            if (went)
                return turnedAway(TOutcome::Abandoned, counts_.Abandoned);
        }
        if (me->Granted)
            return taken();
    }
}

TBooksWorkSlots::TCounts TBooksWorkSlots::Counts() const {
    std::lock_guard lock(mutex_);
    TCounts counts = counts_;
    counts.Held = held_;
    counts.Waiting = Queued();
    return counts;
}

// Granted waiters stay in the list until their thread wakes, so the list's size would count too
// many.
std::size_t TBooksWorkSlots::Queued() const {
    return static_cast<std::size_t>(
        std::count_if(waiting_.begin(), waiting_.end(), [](const TWaiter& waiter) { return !waiter.Granted; }));
}

// With two slots, a share of one and the queue A, A, B, the first A and B are granted. All threads
// are woken because they share one condition variable.
void TBooksWorkSlots::GrantFree() {
    bool granted = false;
    for (TWaiter& waiter : waiting_) {
        if (held_ >= shares_.Slots)
            break;
        if (waiter.Granted)
            continue;
        TUse& use = owners_[waiter.Owner];
        if (use.Running >= shares_.SlotsPerOwner)
            continue;
        waiter.Granted = true;
        --use.Waiting;
        ++use.Running;
        ++held_;
        granted = true;
    }
    if (granted)
        turn_.notify_all();
}

void TBooksWorkSlots::Leave(std::list<TWaiter>::iterator waiter) {
    // Copied first, as the erase destroys the waiter.
    const std::string owner = waiter->Owner;
    const bool granted = waiter->Granted;
    waiting_.erase(waiter);
    if (granted) {
        Give(owner);
        return;
    }
    --owners_[owner].Waiting;
    Forget(owner);
}

void TBooksWorkSlots::Give(const std::string& owner) {
    --held_;
    --owners_[owner].Running;
    Forget(owner);
    GrantFree();
}

// Drops idle owners, so the map does not grow with each name seen.
void TBooksWorkSlots::Forget(const std::string& owner) {
    const auto it = owners_.find(owner);
    if (it != owners_.end() && it->second.Running == 0 && it->second.Waiting == 0)
        owners_.erase(it);
}

TBooksWorkSlots::TSlot::~TSlot() {
    if (!slots_)
        return;
    std::lock_guard lock(slots_->mutex_);
    slots_->Give(owner_);
}

TBooksWorkSlots::TSlot::TSlot(TSlot&& other) noexcept
    : slots_(std::exchange(other.slots_, nullptr)), owner_(std::move(other.owner_)) {}

TBooksWorkSlots::TSlot& TBooksWorkSlots::TSlot::operator=(TSlot&& other) noexcept {
    if (this != &other) {
        // Holds the old slot until the block ends, then gives it back.
        TSlot gone(std::move(*this));
        slots_ = std::exchange(other.slots_, nullptr);
        owner_ = std::move(other.owner_);
    }
    return *this;
}

} // namespace torvane::books
