#pragma once
// One response element of an answer ("CustomerQueryRs"): its attributes in
// the order set and its results (the Ret aggregates, a report) as text,
// written one after another by the handler and kept apart so an iterator
// can hand them out a page at a time.
#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "books/BooksXmlWriter.h"

namespace torvane::books {

class TBooksResponse {
public:
    explicit TBooksResponse(std::string name) : name_(std::move(name)) {}
    TBooksResponse(const TBooksResponse&) = delete;
    TBooksResponse& operator=(const TBooksResponse&) = delete;

    const std::string& Name() const { return name_; }
    // Sets the attribute, in place of its earlier value when it has one.
    void SetAttribute(std::string name, std::string value);
    // The status attributes (statusCode, statusSeverity, statusMessage).
    void SetStatus(int code, const std::string& severity, const std::string& message);

    // Writes the results: each element started at the writer's outermost
    // level is one result.
    TXmlWriter& Results() { return writer_; }
    // Appends a result written elsewhere (one element, as TXmlWriter or
    // pugixml's format_raw writes it).
    void AppendResult(std::string_view markup);
    // Appends the node as a result, as pugixml writes it.
    void AppendResult(const pugi::xml_node& node);

    std::size_t ResultCount() const;
    // Keeps the first count results and hands back the others' texts.
    std::vector<std::string> TakeResultsAfter(std::size_t count);
    // Drops every result and releases their text; the attributes stay.
    void ClearResults();

    // The element as written: "<Name attributes>results</Name>", or
    // "<Name attributes/>" without results.
    void WriteTo(TXmlWriter& out) const;
    std::size_t WrittenSize() const;

private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::string text_;
    // Where each result ends in text_, marked by the writer.
    std::vector<std::size_t> ends_;
    TXmlWriter writer_{text_, &ends_};
};

} // namespace torvane::books
