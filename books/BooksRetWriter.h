#pragma once
// Rows of the company file as qbXML Ret aggregates. A query names its result
// columns after the elements they fill:
//
//   "Name"               a text element (skipped when NULL or empty)
//   "BillAddress/City"   an element inside an aggregate; a column continues
//                        the aggregate the column before it opened (the
//                        Ret's last child of that name)
//   "$Balance"           cents, written as an amount ("12.34")
//   "?IsActive"          0 or 1, written "false" or "true"
//   "#Sublevel"          a number, written as SQLite gives it
//
// A first column named "@Ret" gives the Ret element's name per row.
//
// The Ret is written straight to text (TXmlWriter); the column names are
// read once per statement.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "books/BooksXmlWriter.h"
#include "server/ServerDatabase.h"

namespace torvane::books {

class TRetWriter {
public:
    // retName is the Ret's name unless the row names its own ("@Ret").
    TRetWriter(const server::TSqlStatement& rows, std::string retName);

    // Starts the current row's Ret: as a child of the Ret parent writes (its
    // columns ended first), or at the writer's level when parent is nullptr.
    // included, when not empty, keeps only the Ret's children of those names
    // (IncludeRetElement).
    void Open(TXmlWriter& out, const TRetWriter* parent = nullptr, const TNameSet* included = nullptr);
    // The name of the Ret opened last.
    const std::string& Name() const { return name_; }
    // Writes the columns [first, end) of the current row into the open Ret.
    void Columns(TXmlWriter& out, int first, int end);
    void Columns(TXmlWriter& out) { Columns(out, first_, static_cast<int>(columns_.size())); }
    // Continues or starts the Ret's child aggregate of that name, as a
    // column inside it would, and leaves it open for more content.
    void Aggregate(TXmlWriter& out, std::string_view name);
    // Ends the Ret.
    void Close(TXmlWriter& out);
    // The whole current row as one Ret.
    void Write(TXmlWriter& out, const TRetWriter* parent = nullptr, const TNameSet* included = nullptr);

    // The index of the column of that name ("$UnusedPayment"); -1 when none.
    int ColumnIndex(std::string_view name) const;
    // The values of that column pass through open before they are written
    // (a value that is NULL or empty is never written, opened or not).
    void OpenValues(int column, std::function<std::string(const std::string&)> open);

private:
    struct TColumn {
        std::string Name;
        char Kind = ' ';
        // The aggregates on the way to the element, outermost first.
        std::vector<std::string> Aggregates;
        std::string Element;
    };
    // Leaves open the aggregates of path below the Ret: those that continue
    // the chain of last children, new ones after the first that does not.
    void Descend(TXmlWriter& out, const std::vector<std::string>& path);

    const server::TSqlStatement& rows_;
    std::string retName_;
    int first_ = 0;
    std::vector<TColumn> columns_;
    int openColumn_ = -1;
    std::function<std::string(const std::string&)> open_;
    std::string name_;
    // The writer's depth with the Ret open.
    std::size_t depth_ = 0;
};

} // namespace torvane::books
