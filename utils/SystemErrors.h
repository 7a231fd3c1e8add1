#pragma once
// Errors of the operating system and of file streams, with the texts the
// program shows for them.
#include <string>

#include "platform/SysUtils.h"

namespace torvane {

// "System Error.  Code: <code>.\n<text>".
class EOSError : public Exception {
public:
    EOSError(int errorCode, const std::string& text);
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// Raises EOSError for an errno value, with the system's text for it.
[[noreturn]] void RaiseLastOSError(int errorCode);

// "Cannot open file "<name>". <reason>".
class EFOpenError : public Exception {
public:
    EFOpenError(const std::string& fileName, const std::string& reason);
};

// "Cannot create file "<name>". <reason>".
class EFCreateError : public Exception {
public:
    EFCreateError(const std::string& fileName, const std::string& reason);
};

// "Stream write error".
class EWriteError : public Exception {
public:
    EWriteError();
};

// "Range check error": a number outside the bounds of its type.
class ERangeError : public Exception {
public:
    ERangeError();
};

// The system's text for an errno value.
std::string SysErrorMessage(int errorCode);

} // namespace torvane
