#include "BooksWorkSlots.h"

namespace torvane::books {

TBooksWorkSlots::TBooksWorkSlots(std::size_t count) : count_(count == 0 ? 1 : count) {}

TBooksWorkSlots::TSlot TBooksWorkSlots::Take() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = issued_++;
    turn_.wait(lock, [&] { return ticket == serving_ && held_ < count_; });
    ++held_;
    ++serving_;
    // The next ticket may find a slot free too.
    turn_.notify_all();
    return TSlot(*this);
}

void TBooksWorkSlots::Give() {
    {
        std::lock_guard lock(mutex_);
        --held_;
    }
    turn_.notify_all();
}

TBooksWorkSlots::TSlot::~TSlot() { owner_.Give(); }

} // namespace torvane::books
