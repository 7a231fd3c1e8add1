#pragma once
// How long one message set may make the company file work: its requests run
// until the set's time is spent; the statement running then is interrupted
// (it fails, and its request's savepoint undoes its writes) and the requests
// after it are not run. A set that changes the company file holds its write
// lock while its requests run, so its time is short: another user's add waits
// for the lock at most the database's busy time-out, and fails past it.
//
// The clock is read between requests and, while a statement runs, every
// thousand of SQLite's steps. A budget of steps may bound a set as well (0:
// none): it ends a set at the same place on any machine. A set nobody waits
// for any more (its client closed the connection, the server stops) ends the
// same way, asked every kGoneCheckInterval.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>

namespace torvane::books {

class TBooksWorkBudget {
public:
    using TClock = std::chrono::steady_clock;

    // A set that changes the company file, within the busy time-out of 5 s.
    static constexpr std::chrono::milliseconds kWriteSetTime{2000};
    // Any other set: far above the package's largest answer (a shop's
    // every customer, a year's payments), which take well under a second.
    static constexpr std::chrono::milliseconds kSetTime{10000};
    // How often a running set asks whether anybody still waits for it.
    static constexpr std::chrono::milliseconds kGoneCheckInterval{50};

    // Counts on the connection (the calling thread's) until this object goes.
    // Gone, when given, tells whether nobody waits for the set any more.
    TBooksWorkBudget(sqlite3* connection, std::chrono::milliseconds time, std::int64_t steps = 0,
                     std::function<bool()> gone = nullptr);
    ~TBooksWorkBudget();
    TBooksWorkBudget(const TBooksWorkBudget&) = delete;
    TBooksWorkBudget& operator=(const TBooksWorkBudget&) = delete;

    // Whether the set's time or steps are spent, or nobody waits for it.
    bool Spent();
    // Whether a statement was interrupted for the budget.
    bool Interrupted() const { return interrupted_; }
    // Whether the set ended because nobody waits for it.
    bool Abandoned() const { return abandoned_; }

private:
    static int Tick(void* budget);

    sqlite3* connection_;
    const TClock::time_point deadline_;
    const bool countSteps_;
    std::int64_t stepsLeft_;
    const std::function<bool()> gone_;
    TClock::time_point nextGoneCheck_;
    bool spent_ = false;
    bool interrupted_ = false;
    bool abandoned_ = false;
};

} // namespace torvane::books
