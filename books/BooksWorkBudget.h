#pragma once
// What one message set may make the company file do: SQLite's virtual
// machine steps, counted on the calling thread's connection while the set's
// requests run. Past the budget the running statement is interrupted (it
// fails, and the request's own savepoint undoes its writes), and every later
// statement of the set fails the same way until the budget goes. A set that
// changes the company file holds its write lock for as long as its requests
// run, so the budget also bounds how long another user's add waits.
//
// Steps, not time: a set is refused at the same point on a fast machine and
// on a busy one.
#include <sqlite3.h>

#include <cstdint>

namespace torvane::books {

class TBooksWorkBudget {
public:
    // Steps a message set's requests may take: a shop's largest queries
    // (every customer of 20,000, a year's 100,000 documents by key) take a
    // few million each.
    static constexpr std::int64_t kDefaultSteps = 200'000'000;

    // Counts on connection until this object goes; steps <= 0 counts
    // nothing.
    TBooksWorkBudget(sqlite3* connection, std::int64_t steps);
    ~TBooksWorkBudget();
    TBooksWorkBudget(const TBooksWorkBudget&) = delete;
    TBooksWorkBudget& operator=(const TBooksWorkBudget&) = delete;

    // Whether a statement was interrupted for the budget.
    bool Spent() const { return spent_; }

private:
    static int Tick(void* budget);

    sqlite3* connection_;
    std::int64_t left_;
    bool spent_ = false;
};

} // namespace torvane::books
