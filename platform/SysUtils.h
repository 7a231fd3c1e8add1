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

// A value that cannot be converted: a text that is no date or number in the
// expected form, or an object that cannot be assigned to another class.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// printf-style formatting into a std::string ("%s" takes a const char*).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Leading and trailing blanks and control characters removed (bytes <= ' ').
std::string Trim(const std::string& text);

// Every occurrence of from (not empty) in text replaced by to, left to right;
// replaced text is not searched again.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// Overwrites the bytes of a text that held a secret (a password), then
// empties it, so the secret does not stay in freed memory. Copies the text
// made before are not reached.
void WipeString(std::string& text);

// Wipes the text it watches when the scope ends.
class TWipeOnExit {
public:
    explicit TWipeOnExit(std::string& text) : text_(text) {}
    ~TWipeOnExit() { WipeString(text_); }
    TWipeOnExit(const TWipeOnExit&) = delete;
    TWipeOnExit& operator=(const TWipeOnExit&) = delete;

private:
    std::string& text_;
};

// The local time now, written by strftime's format ("%Y-%m-%d %H:%M").
std::string LocalTimeNowText(const char* format);

// ASCII-only case folding and comparison.
std::string LowerCaseAscii(std::string text);
std::string UpperCaseAscii(std::string text);
bool SameTextAscii(const std::string& a, const std::string& b);

} // namespace torvane
