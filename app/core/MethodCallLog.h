#pragma once
// TMethodCallLog: the rows of the method-call log, newest first. One row per
// finished remote call: the method ("hvVehicleServices:GetVehicleValues14"),
// the size of the message stream in bytes and the elapsed milliseconds; a
// size or duration may be unknown. Plain C++; the log frame shows it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace torvane {

struct TMethodCallRow {
    std::string Method;
    std::optional<std::int64_t> Size;
    std::optional<std::int64_t> Milliseconds;
};

class TMethodCallLog {
public:
    // Inserts a row at the top (index 0).
    void Add(const std::string& method, std::optional<std::int64_t> size, std::optional<std::int64_t> milliseconds);
    void Clear();

    std::size_t Count() const { return rows_.size(); }
    // Row 0 is the newest.
    const TMethodCallRow& Row(std::size_t index) const { return rows_.at(index); }

    // Footer summaries: the sums of the known sizes and durations.
    std::int64_t TotalSize() const { return totalSize_; }
    std::int64_t TotalMilliseconds() const { return totalMilliseconds_; }

    // Display texts: the byte count and duration in words, empty when unknown.
    static std::string SizeText(const std::optional<std::int64_t>& size);
    static std::string DurationText(const std::optional<std::int64_t>& milliseconds);

    // Told before and after every change, so a view can follow.
    std::function<void()> OnBeforeAdd;
    std::function<void()> OnAfterAdd;
    std::function<void()> OnBeforeClear;
    std::function<void()> OnAfterClear;

private:
    std::deque<TMethodCallRow> rows_;
    std::int64_t totalSize_ = 0;
    std::int64_t totalMilliseconds_ = 0;
};

} // namespace torvane
