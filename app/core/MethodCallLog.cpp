/*
 * Keeps the rows and their running totals in step. Each change runs between its before and after
 * callbacks, and the after callback comes once both rows and sums are final.
 */
#include "MethodCallLog.h"

#include "utils/kbxStringFuncs.h"

namespace torvane {

void TMethodCallLog::Add(const std::string& method, std::optional<std::int64_t> size,
                         std::optional<std::int64_t> milliseconds) {
    if (OnBeforeAdd)
        OnBeforeAdd();
    rows_.push_front({method, size, milliseconds});
    // An unknown size counts as zero: rows of 200, unknown and 50 bytes total 250.
    totalSize_ += size.value_or(0);
    totalMilliseconds_ += milliseconds.value_or(0);
    if (OnAfterAdd)
        OnAfterAdd();
}

void TMethodCallLog::Clear() {
    if (OnBeforeClear)
        OnBeforeClear();
    rows_.clear();
    totalSize_ = 0;
    totalMilliseconds_ = 0;
    if (OnAfterClear)
        OnAfterClear();
}

std::string TMethodCallLog::SizeText(const std::optional<std::int64_t>& size) {
    return size ? FormatByteSize(*size) : std::string();
}

std::string TMethodCallLog::DurationText(const std::optional<std::int64_t>& milliseconds) {
    return milliseconds ? FormatDuration(*milliseconds) : std::string();
}

} // namespace torvane
