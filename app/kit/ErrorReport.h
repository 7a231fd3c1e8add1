#pragma once
// What the user reads when something fails: a short sentence of what went
// wrong, what to do about it, and the technical text for the "Details" part
// of the error dialog. Network and server failures are told apart by the
// transport's error kind and the fault's class, never by their text; any
// other exception is a message the program meant for the user and is shown
// as it stands.
#include <exception>
#include <string>

namespace torvane {

struct TErrorReport {
    std::string Summary; // what failed, one sentence
    std::string Advice;  // what to do; may be empty
    std::string Details; // the technical text; empty when there is none
};

TErrorReport DescribeError(const std::exception& error);

} // namespace torvane
