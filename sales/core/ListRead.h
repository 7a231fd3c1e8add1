#pragma once
// What a list page's read on a worker thread hands the window's thread: the
// rows it kept and, when the package failed after some of them were read,
// that error (the rows read before it stay listed).
#include <exception>
#include <vector>

namespace torvane {

template <class Row> struct TListRead {
    std::vector<Row> Rows;
    std::exception_ptr Error;
};

} // namespace torvane
