#include "BooksWorkBudget.h"

#include <utility>

namespace torvane::books {

namespace {

// How often SQLite asks the budget while a statement runs: often enough that
// a set stops within microseconds of its end, seldom enough to cost nothing.
constexpr int kStepsPerTick = 1000;

} // namespace

TBooksWorkBudget::TBooksWorkBudget(sqlite3* connection, std::chrono::milliseconds time, std::int64_t steps,
                                   std::function<bool()> gone)
    : connection_(connection), deadline_(TClock::now() + time), countSteps_(steps > 0), stepsLeft_(steps),
      gone_(std::move(gone)), nextGoneCheck_(TClock::now()) {
    sqlite3_progress_handler(connection_, kStepsPerTick, &TBooksWorkBudget::Tick, this);
}

TBooksWorkBudget::~TBooksWorkBudget() { sqlite3_progress_handler(connection_, 0, nullptr, nullptr); }

bool TBooksWorkBudget::Spent() {
    if (spent_)
        return true;
    const TClock::time_point now = TClock::now();
    if (now >= deadline_)
        spent_ = true;
    else if (gone_ && now >= nextGoneCheck_) {
        nextGoneCheck_ = now + kGoneCheckInterval;
        spent_ = abandoned_ = gone_();
    }
    return spent_;
}

int TBooksWorkBudget::Tick(void* budget) {
    auto& self = *static_cast<TBooksWorkBudget*>(budget);
    if (self.countSteps_ && (self.stepsLeft_ -= kStepsPerTick) < 0)
        self.spent_ = true;
    if (!self.Spent())
        return 0;
    self.interrupted_ = true;
    return 1;
}

} // namespace torvane::books
