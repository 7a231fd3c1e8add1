/*
 * Keeps rows as consecutive runs of cells in one vector, so a row is found by multiplying its
 * number by the field count, and indexes row numbers by integer value. The index holds no link to
 * the store.
 */
#include "DARowStore.h"

#include <algorithm>

namespace torvane {

std::span<TDAValue> TDARowStore::AppendRow() {
    if (fieldCount_ == 0) {
        ++rowsWithoutFields_;
        return {};
    }
    // The added cells are value-initialised, which makes them null. Growing may move the array, so
    // spans from earlier calls must not be used afterwards.
    cells_.resize(cells_.size() + fieldCount_);
    return {cells_.data() + cells_.size() - fieldCount_, fieldCount_};
}

void TDARowStore::AppendRow(std::span<const TDAValue> values) {
    std::span<TDAValue> cells = AppendRow();
    std::copy_n(values.begin(), std::min(values.size(), cells.size()), cells.begin());
}

void TDARowStore::ReplaceRow(size_t row, std::span<const TDAValue> values) {
    // Surplus values are dropped; missing ones leave the old cells.
    std::copy_n(values.begin(), std::min(values.size(), fieldCount_), cells_.begin() + row * fieldCount_);
}

void TDARowStore::Clear() {
    cells_.clear();
    rowsWithoutFields_ = 0;
}

void TDAKeyIndex::Build(const TDARowStore& rows, size_t field) {
    rows_.clear();
    for (size_t row = 0; row < rows.RowCount(); ++row)
        Add(static_cast<std::uint32_t>(row), rows.Cell(row, field));
}

void TDAKeyIndex::Add(std::uint32_t row, const TDAValue& value) {
    if (const auto key = IntegerKey(value))
        rows_[*key].push_back(row);
}

const std::vector<std::uint32_t>* TDAKeyIndex::Find(std::int64_t key) const {
    const auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : &it->second;
}

} // namespace torvane
