#pragma once
// What the user reads when something fails: a short sentence of what went
// wrong, what to do about it, and the technical text for the "Details" part
// of the error dialog. Network and server failures are told apart by the
// transport's error kind and the fault's class, never by their text; any
// other exception is a message the program meant for the user and is shown
// as it stands.
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace torvane {

struct TErrorReport {
    std::string Summary; // what failed, one sentence
    std::string Advice;  // what to do; may be empty
    std::string Details; // the technical text; empty when there is none
};

TErrorReport DescribeError(const std::exception& error);

// A feature's own errors told in plain words: a describer answers the errors
// it knows and nothing for any other. DescribeError asks the registered ones
// first, in the order they came; a feature registers its own at start.
using TErrorDescriber = std::function<std::optional<TErrorReport>(const std::exception&)>;
void RegisterErrorDescriber(TErrorDescriber describer);

} // namespace torvane
