#pragma once
// The rows of an accounting picker laid out for its model: each entry's node
// with its parent, its place among its siblings and its children, parents
// first (PlaceParentsFirst), and the nodes by list id without case. Laid out
// from the entries alone, so on any thread (a worker prepares a large list
// and the window's thread only hands it to the model).
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "sales/PickerRows.h"

namespace torvane {

// One row: an entry of the rows, or cells of its own once the model set or
// appended them.
struct TPickerNode {
    int Entry = -1;
    int Parent = -1;
    int Position = 0;
    std::vector<int> Children;
    QList<QVariant> Cells;
};

struct TPickerLayout {
    std::vector<TPickerNode> Nodes;
    // The root's children.
    std::vector<int> Top;
    // The first node of each lower-cased list id.
    std::unordered_map<std::string, int> ById;
};

// A tree: parents first, entries whose parent never appears left out; not a
// tree: a flat list in the entries' order.
TPickerLayout LayOutPickerRows(const TPickerRows& rows, bool tree);

// Entries with their layout, ready for a model's fill; shared, never changed.
struct TPreparedPickerRows {
    std::shared_ptr<const TPickerRows> Rows;
    std::shared_ptr<const TPickerLayout> Layout;
};

// Given an order (whether one entry of the rows comes before another),
// each parent's children and the top rows are in that order, those it finds
// equal in the order above: a picker whose grid shows a fixed order gets its
// rows so where they are prepared, and its grid then sorts none of them.
using TPickerEntryOrder = std::function<bool(const TPickerRows& rows, int leftEntry, int rightEntry)>;
TPreparedPickerRows PreparePickerRows(std::shared_ptr<const TPickerRows> rows, bool tree,
                                      const TPickerEntryOrder& before = {});

} // namespace torvane
