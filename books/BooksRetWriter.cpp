/*
 * Writes statement rows as nested elements, guided by column names that the constructor splits
 * once into a kind, a path of aggregates and an element name. For each row, Open starts the Ret
 * and records its depth, Columns adds the values, and Close ends the Ret; Descend uses the
 * recorded depth to decide which aggregates stay open. The statement is held by reference, so it
 * must outlive the writer and stand on a row while values are read.
 */
#include "BooksRetWriter.h"

#include "sales/core/QBValues.h"

namespace torvane::books {

TRetWriter::TRetWriter(const server::TSqlStatement& rows, std::string retName)
    : rows_(rows), retName_(std::move(retName)) {
    const int count = rows.ColumnCount();
    columns_.resize(static_cast<std::size_t>(count));
    for (int column = 0; column < count; ++column) {
        TColumn& parsed = columns_[static_cast<std::size_t>(column)];
        parsed.Name = rows.ColumnName(column);
        std::string_view path = parsed.Name;
        // The prefix is taken off the path only. Name keeps it, so ColumnIndex finds "$Balance"
        // but not "Balance".
        if (!path.empty() && (path[0] == '$' || path[0] == '?' || path[0] == '#')) {
            parsed.Kind = path[0];
            path.remove_prefix(1);
        }
        // Each part before a slash is an aggregate and the remainder is the element: "A/B/City"
        // gives the aggregates A and B and the element City.
        for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
            parsed.Aggregates.emplace_back(path.substr(0, slash));
            path.remove_prefix(slash + 1);
        }
        parsed.Element = path;
    }
    if (count > 0 && columns_[0].Name == "@Ret")
        first_ = 1;
}

int TRetWriter::ColumnIndex(std::string_view name) const {
    for (std::size_t column = 0; column < columns_.size(); ++column)
        if (columns_[column].Name == name)
            return static_cast<int>(column);
    return -1;
}

// Holds one column at a time, so a second call replaces the first. An index of -1, as ColumnIndex
// gives for an unknown name, matches no column and leaves the values as they are.
void TRetWriter::OpenValues(int column, std::function<std::string(const std::string&)> open) {
    openColumn_ = column;
    open_ = std::move(open);
}

void TRetWriter::Open(TXmlWriter& out, const TRetWriter* parent, const TNameSet* included) {
    // Ends whatever is still open inside the parent's Ret, so the new Ret becomes its direct child
    // and not a child of its last aggregate. The parent must have been opened already, as its
    // depth is read here.
    if (parent)
        out.EndTo(parent->depth_);
    name_ = first_ ? rows_.Text(0) : retName_;
    out.Start(name_);
    // Taken after Start, so the depth includes the Ret itself and its children begin at this
    // level.
    depth_ = out.Depth();
    if (included)
        out.KeepChildren(included);
}

// Walks the path from the Ret inward and keeps an aggregate that is already open at its level.
// With depth_ 2 and BillAddress open at level 2, "BillAddress/City" reuses it; "ShipAddress/City"
// ends it and starts a new one, below which nothing is left to reuse.
void TRetWriter::Descend(TXmlWriter& out, const std::vector<std::string>& path) {
    std::size_t level = 0;
    for (const std::string& aggregate : path) {
        const std::size_t at = depth_ + level;
        ++level;
        if (out.Depth() > at && out.OpenName(at) == aggregate)
            continue;
        out.EndTo(at);
        out.Start(aggregate);
    }
    // The element comes after the last child at its level.
    out.EndTo(depth_ + level);
}

void TRetWriter::Columns(TXmlWriter& out, int first, int end) {
    for (int column = first; column < end; ++column) {
        // Skipped before Descend, so an aggregate whose columns are all NULL or empty is never
        // started by them.
        if (rows_.IsNull(column))
            continue;
        const TColumn& parsed = columns_[static_cast<std::size_t>(column)];
        std::string value;
        if (parsed.Kind == '$')
            value = QBAmountText(rows_.Int64(column));
        else if (parsed.Kind == '?')
            value = QBBoolText(rows_.Int(column) != 0);
        else
            value = rows_.Text(column);
        if (value.empty())
            continue;
        if (column == openColumn_)
            value = open_(value);
        Descend(out, parsed.Aggregates);
        // No End follows: the EndTo in the next Descend or in Close brings the writer back to the
        // right level.
        out.Start(parsed.Element);
        out.Text(value);
    }
}

void TRetWriter::Aggregate(TXmlWriter& out, std::string_view name) { Descend(out, {std::string(name)}); }

// One level below depth_ ends the Ret itself along with anything open inside it.
void TRetWriter::Close(TXmlWriter& out) { out.EndTo(depth_ - 1); }

void TRetWriter::Write(TXmlWriter& out, const TRetWriter* parent, const TNameSet* included) {
    Open(out, parent, included);
    Columns(out);
    Close(out);
}

} // namespace torvane::books
