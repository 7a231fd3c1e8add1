#pragma once
// A request the package answers with an error status instead of an answer:
// the code and message travel as the status attributes of the request's
// response element (docs/accounting.md lists the codes).
#include <string>

#include "platform/SysUtils.h"

namespace torvane::books {

namespace status_codes {
inline constexpr int kNoMatch = 1; // an Info status: a query found nothing
inline constexpr int kWrongCompanyFile = 602;
inline constexpr int kVersionNotSupported = 751;
inline constexpr int kNameInUse = 805;
inline constexpr int kAlreadyLinked = 810;
inline constexpr int kNotQBXML = 3000;
inline constexpr int kRequestNotSupported = 3001;
inline constexpr int kInvalidValue = 3002;
inline constexpr int kObjectNotFound = 3003;
inline constexpr int kCompanyFileFailed = 3100;
inline constexpr int kEditSequenceStale = 3200;
} // namespace status_codes

class EBooksStatus : public Exception {
public:
    EBooksStatus(int code, const std::string& message) : Exception(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

} // namespace torvane::books
