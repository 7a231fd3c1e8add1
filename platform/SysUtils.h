#pragma once
// Base exception and printf-style formatting shared by every plain-C++ unit.
#include <stdexcept>
#include <string>

namespace torvane {

// The error class every unit raises unless it names one of its own; Message()
// is the text a user sees.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// printf-style formatting into a std::string ("%s" takes a const char*).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Leading and trailing blanks and control characters removed (bytes <= ' ').
std::string Trim(const std::string& text);

// ASCII-only case folding and comparison.
std::string LowerCaseAscii(std::string text);
std::string UpperCaseAscii(std::string text);
bool SameTextAscii(const std::string& a, const std::string& b);

} // namespace torvane
