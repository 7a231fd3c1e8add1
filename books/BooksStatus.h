#pragma once
// A request the package answers with an error status instead of an answer:
// the code and message travel as the status attributes of the request's
// response element (docs/accounting.md lists the codes).
#include <string>

#include "platform/SysUtils.h"
#include "sales/core/QBStatusCodes.h"

namespace torvane::books {

class EBooksStatus : public Exception {
public:
    EBooksStatus(int code, const std::string& message) : Exception(message), code_(code) {}
    TQBStatusCode Code() const { return static_cast<TQBStatusCode>(code_); }

private:
    int code_;
};

} // namespace torvane::books
