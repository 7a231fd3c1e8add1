#include "BooksWorkBudget.h"

namespace torvane::books {

namespace {

// How often SQLite asks the budget: often enough that a set stops within a
// few microseconds of it, seldom enough to cost nothing.
constexpr int kStepsPerTick = 1000;

} // namespace

TBooksWorkBudget::TBooksWorkBudget(sqlite3* connection, std::int64_t steps)
    : connection_(steps > 0 ? connection : nullptr), left_(steps) {
    if (connection_)
        sqlite3_progress_handler(connection_, kStepsPerTick, &TBooksWorkBudget::Tick, this);
}

TBooksWorkBudget::~TBooksWorkBudget() {
    if (connection_)
        sqlite3_progress_handler(connection_, 0, nullptr, nullptr);
}

int TBooksWorkBudget::Tick(void* budget) {
    auto& self = *static_cast<TBooksWorkBudget*>(budget);
    self.left_ -= kStepsPerTick;
    if (self.left_ < 0)
        self.spent_ = true;
    return self.spent_ ? 1 : 0;
}

} // namespace torvane::books
