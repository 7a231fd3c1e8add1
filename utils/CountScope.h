#pragma once

namespace torvane {

// A counter raised for a scope and lowered again, also when an exception
// passes (a window's "filling" state while it changes its own lists).
class TCountScope {
public:
    explicit TCountScope(int& counter) : counter_(counter) { ++counter_; }
    ~TCountScope() { --counter_; }
    TCountScope(const TCountScope&) = delete;
    TCountScope& operator=(const TCountScope&) = delete;

private:
    int& counter_;
};

} // namespace torvane
