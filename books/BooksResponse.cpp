/*
 * Collects a response's attributes and its results, the results as one string with a list of the
 * offsets where each ends. Results come in through writer_, which refers to both members, or
 * through AppendResult, which updates them directly. Counting, paging and clearing rely on the two
 * staying in step.
 */
#include "books/BooksResponse.h"

#include <sstream>

namespace torvane::books {

void TBooksResponse::SetAttribute(std::string name, std::string value) {
    for (auto& attribute : attributes_)
        if (attribute.first == name) {
            attribute.second = std::move(value);
            return;
        }
    attributes_.emplace_back(std::move(name), std::move(value));
}

void TBooksResponse::SetStatus(int code, const std::string& severity, const std::string& message) {
    SetAttribute("statusCode", std::to_string(code));
    SetAttribute("statusSeverity", severity);
    SetAttribute("statusMessage", message);
}

// The end offset is recorded by hand, as this text does not pass through writer_. Appending "<A/>"
// and then "<B/>" leaves the offsets 4 and 8.
void TBooksResponse::AppendResult(std::string_view markup) {
    text_.append(markup);
    ends_.push_back(text_.size());
}

void TBooksResponse::AppendResult(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    AppendResult(out.str());
}

std::size_t TBooksResponse::ResultCount() const { return ends_.size(); }

std::vector<std::string> TBooksResponse::TakeResultsAfter(std::size_t count) {
    std::vector<std::string> rest;
    // Also keeps the subtraction below from wrapping when count exceeds the number of results.
    if (count >= ends_.size())
        return rest;
    rest.reserve(ends_.size() - count);
    for (std::size_t at = count; at < ends_.size(); ++at) {
        // A result starts where the one before it ends. With ends 4, 9 and 15 and a count of 1,
        // bytes 4 to 9 and 9 to 15 are handed back and the text is cut to 4.
        const std::size_t start = at == 0 ? 0 : ends_[at - 1];
        rest.emplace_back(text_, start, ends_[at] - start);
    }
    // The taken results' bytes go back now, not when the response ends.
    text_ = text_.substr(0, count == 0 ? 0 : ends_[count - 1]);
    ends_.resize(count);
    ends_.shrink_to_fit();
    return rest;
}

void TBooksResponse::ClearResults() {
    // The swaps with empty temporaries release the memory, which clear() need not do, and keep the
    // same two objects in place for writer_ to refer to.
    writer_.Reset();
    std::string().swap(text_);
    std::vector<std::size_t>().swap(ends_);
}

void TBooksResponse::WriteTo(TXmlWriter& out) const {
    out.Start(name_);
    for (const auto& [name, value] : attributes_)
        out.Attribute(name, value);
    out.Markup(text_);
    out.End();
}

// Measures by writing the element without results and adding the rest by arithmetic, so large
// results are not copied. For name "R" without attributes the tag "<R/>" has 4 bytes; with 10
// bytes of results the size is 4 - 1 + 10 + 1 + 3 = 17.
std::size_t TBooksResponse::WrittenSize() const {
    std::string tag;
    TXmlWriter out(tag);
    out.Start(name_);
    for (const auto& [name, value] : attributes_)
        out.Attribute(name, value);
    out.End();
    // "<Name .../>" becomes "<Name ...>" + results + "</Name>".
    return text_.empty() ? tag.size() : tag.size() - 1 + text_.size() + name_.size() + 3;
}

} // namespace torvane::books
