#pragma once
// How many message sets the package answers at once. Each set's memory is
// bounded (its text, its parse, its answer), and so are the sets in work at
// one time: however many clients send at once, the package holds no more
// than this many sets' worth. Sets wait for a slot in the order they came.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace torvane::books {

class TBooksWorkSlots {
public:
    explicit TBooksWorkSlots(std::size_t count);
    TBooksWorkSlots(const TBooksWorkSlots&) = delete;
    TBooksWorkSlots& operator=(const TBooksWorkSlots&) = delete;

    // A slot held until it goes.
    class TSlot {
    public:
        ~TSlot();
        TSlot(const TSlot&) = delete;
        TSlot& operator=(const TSlot&) = delete;

    private:
        friend class TBooksWorkSlots;
        explicit TSlot(TBooksWorkSlots& owner) : owner_(owner) {}
        TBooksWorkSlots& owner_;
    };

    // Waits for a free slot, after every set that asked before.
    [[nodiscard]] TSlot Take();

private:
    void Give();

    mutable std::mutex mutex_;
    std::condition_variable turn_;
    const std::size_t count_;
    std::size_t held_ = 0;
    // Tickets in the order sets asked; the next one to be served.
    std::uint64_t issued_ = 0;
    std::uint64_t serving_ = 0;
};

} // namespace torvane::books
