#pragma once
// What a list page's read on a worker thread hands the window's thread: the
// rows it kept and, when the package failed after some of them were read,
// that error (the rows read before it stay listed); and the walk that keeps
// them.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stop_token>
#include <vector>

namespace torvane {

template <class Row> struct TListRead {
    std::vector<Row> Rows;
    std::exception_ptr Error;
};

// The rows of a package list's items that keep(item) accepts, each made by
// rowOf(item); a stop request ends the walk early (its rows are then of no
// use).
template <class Row, class List, class Keep, class RowOf>
std::vector<Row> KeptListRows(const List& list, const std::stop_token& stop, Keep keep, RowOf rowOf) {
    constexpr std::int32_t kItemsBetweenStopChecks = 4096;
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(list.GetCount()));
    for (std::int32_t at = 0; at < list.GetCount(); ++at) {
        if (at % kItemsBetweenStopChecks == 0 && stop.stop_requested())
            break;
        const auto& item = *list.GetItem(at);
        if (keep(item))
            rows.push_back(rowOf(item));
    }
    return rows;
}

} // namespace torvane
