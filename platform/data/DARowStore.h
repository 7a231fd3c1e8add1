#pragma once
// The rows a table holds, all fields of a row side by side in one array,
// and the key index that finds the rows with a given integer value in one
// field (how a detail finds the rows of its master's current row).
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/data/DAValue.h"

namespace torvane {

class TDARowStore {
public:
    explicit TDARowStore(size_t fieldCount = 0) : fieldCount_(fieldCount) {}

    size_t FieldCount() const { return fieldCount_; }
    size_t RowCount() const { return fieldCount_ ? cells_.size() / fieldCount_ : rowsWithoutFields_; }
    bool Empty() const { return RowCount() == 0; }

    const TDAValue& Cell(size_t row, size_t field) const { return cells_[row * fieldCount_ + field]; }
    TDAValue& Cell(size_t row, size_t field) { return cells_[row * fieldCount_ + field]; }
    std::span<const TDAValue> Row(size_t row) const { return {cells_.data() + row * fieldCount_, fieldCount_}; }

    // Appends a row of FieldCount values and returns its cells, all null.
    std::span<TDAValue> AppendRow();
    void AppendRow(std::span<const TDAValue> values);
    void ReplaceRow(size_t row, std::span<const TDAValue> values);
    void Reserve(size_t rows) { cells_.reserve(rows * fieldCount_); }
    void Clear();

private:
    size_t fieldCount_;
    size_t rowsWithoutFields_ = 0; // a table may define no fields at all
    std::vector<TDAValue> cells_;
};

// Rows by the integer value of one field, each list in row order. Rows whose
// field is null are in no list.
class TDAKeyIndex {
public:
    void Build(const TDARowStore& rows, size_t field);
    void Add(std::uint32_t row, const TDAValue& value);
    // The rows whose field holds key; null when none.
    const std::vector<std::uint32_t>* Find(std::int64_t key) const;

private:
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> rows_;
};

} // namespace torvane
