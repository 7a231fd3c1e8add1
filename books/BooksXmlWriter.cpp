/*
 * Writes XML straight into the caller's string. A start tag is left open until content follows, so
 * Attribute can add to it and End can shorten an empty element; a written child, Text or Markup
 * closes it. Elements left out by KeepChildren still go on the stack of open names, so Start and
 * End must pair inside them too.
 */
#include "books/BooksXmlWriter.h"

namespace torvane::books {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// A control character as pugixml writes it: two decimal digits.
void AppendCharacterReference(std::string& out, unsigned char c) {
    const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
    out.append(reference, sizeof reference);
}

// Copies the stretches between special characters whole: for a<b it appends a, the replacement,
// then b after the loop.
template <class IsSpecial, class Replace>
void AppendEscaped(std::string& out, std::string_view value, IsSpecial isSpecial, Replace replace) {
    std::size_t run = 0;
    for (std::size_t at = 0; at < value.size(); ++at) {
        // Unsigned, or the bytes of UTF-8 above 127 could count as below 32 and be escaped.
        const auto c = static_cast<unsigned char>(value[at]);
        if (!isSpecial(c))
            continue;
        out.append(value.data() + run, at - run);
        replace(c);
        run = at + 1;
    }
    out.append(value.data() + run, value.size() - run);
}

} // namespace

void AppendXmlText(std::string& out, std::string_view value) {
    AppendEscaped(
        out, value,
        [](unsigned char c) {
            return c == '&' || c == '<' || c == '>' || (c < 32 && c != '\t' && c != '\n' && c != '\r');
        },
        [&](unsigned char c) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                AppendCharacterReference(out, c);
        });
}

void AppendXmlAttribute(std::string& out, std::string_view value) {
    out += '"';
    AppendEscaped(
        out, value, [](unsigned char c) { return c == '&' || c == '<' || c == '"' || c < 32; },
        [&](unsigned char c) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '"')
                out += "&quot;";
            else
                AppendCharacterReference(out, c);
        });
    out += '"';
}

void TXmlWriter::CloseStartTag() {
    if (startTagOpen_) {
        *out_ += '>';
        startTagOpen_ = false;
    }
}

void TXmlWriter::Start(std::string_view name) {
    if (!Hidden()) {
        // Only direct children of the element that called KeepChildren are tested; what a kept
        // child holds is written freely.
        if (keep_ && depth_ == keepDepth_ && !keep_->empty() && !keep_->contains(name)) {
            hiddenFrom_ = depth_;
        } else {
            CloseStartTag();
            *out_ += '<';
            out_->append(name);
            startTagOpen_ = true;
        }
    }
    // The vector grows only at a new greatest depth; otherwise an old string is overwritten.
    if (open_.size() == depth_)
        open_.emplace_back();
    open_[depth_++].assign(name);
}

void TXmlWriter::Attribute(std::string_view name, std::string_view value) {
    if (Hidden())
        return;
    *out_ += ' ';
    out_->append(name);
    *out_ += '=';
    AppendXmlAttribute(*out_, value);
}

void TXmlWriter::Text(std::string_view value) {
    if (Hidden())
        return;
    CloseStartTag();
    AppendXmlText(*out_, value);
}

void TXmlWriter::Markup(std::string_view markup) {
    // Empty markup leaves the start tag open, unlike an empty Text, so the element can still end
    // in the short form.
    if (Hidden() || markup.empty())
        return;
    CloseStartTag();
    out_->append(markup);
}

// Needs an open element, as depth 0 would wrap around.
void TXmlWriter::End() {
    const std::size_t at = depth_ - 1;
    // For a child hidden at depth 2, the ends of its descendants write nothing, and its own end,
    // where at is 2, lifts the hiding.
    if (at >= hiddenFrom_) {
        if (at == hiddenFrom_)
            hiddenFrom_ = kNone;
    } else if (startTagOpen_) {
        *out_ += "/>";
        startTagOpen_ = false;
    } else {
        *out_ += "</";
        *out_ += open_[at];
        *out_ += '>';
    }
    depth_ = at;
    if (depth_ == 0 && ends_)
        ends_->push_back(out_->size());
    // With KeepChildren called at depth 2, the filter falls when that element's end brings the
    // depth to 1.
    if (keep_ && depth_ < keepDepth_)
        keep_ = nullptr;
}

void TXmlWriter::EndTo(std::size_t depth) {
    while (depth_ > depth)
        End();
}

void TXmlWriter::Reset() {
    depth_ = 0;
    startTagOpen_ = false;
    // Left set, it would hide elements of the next writing.
    hiddenFrom_ = kNone;
    keep_ = nullptr;
}

void TXmlWriter::KeepChildren(const TNameSet* names) {
    // Only the pointer is kept, so the set must live until the element ends.
    keep_ = names;
    keepDepth_ = depth_;
}

} // namespace torvane::books
