#pragma once
// Walks a text token by token; tokens are separated by any of a set of single
// delimiter characters, compared byte for byte.
#include <string>

namespace torvane {

class TTokenizer {
public:
    TTokenizer(const std::string& text, const std::string& delimiters);
    virtual ~TTokenizer() = default;

    // True while the position is not beyond the end of the text.
    bool HasMoreTokens() const;
    // The text up to the next delimiter; a run of delimiters after a token is
    // skipped with it. Empty once the text is used up.
    std::string NextToken();
    // Advances exactly as NextToken and drops the token.
    void SkipToken();

private:
    bool IsDelimiter(char c) const;

    std::string text_;
    std::string delimiters_;
    size_t position_ = 0; // zero-based index of the next character to examine
};

} // namespace torvane
