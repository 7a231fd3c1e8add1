/*
 * Splits its own copy of the text in one forward pass, with position_ as the only state that
 * changes.
 */
#include "Tokenizer.h"

namespace torvane {

TTokenizer::TTokenizer(const std::string& text, const std::string& delimiters) : text_(text), delimiters_(delimiters) {}

bool TTokenizer::IsDelimiter(char c) const { return delimiters_.find(c) != std::string::npos; }

bool TTokenizer::HasMoreTokens() const { return position_ < text_.size(); }

std::string TTokenizer::NextToken() {
    if (position_ >= text_.size())
        return std::string();
    size_t end = position_;
    // With "," as delimiter, ",a,,b" gives an empty token, then "a", then "b".
    while (end < text_.size() && !IsDelimiter(text_[end]))
        ++end;
    std::string token = text_.substr(position_, end - position_);
    // After the last token this is size + 1, which the bounds tests treat as used up.
    position_ = end + 1;
    while (position_ < text_.size() && IsDelimiter(text_[position_]))
        ++position_;
    return token;
}

void TTokenizer::SkipToken() { NextToken(); }

} // namespace torvane
