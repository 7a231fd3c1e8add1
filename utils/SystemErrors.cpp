/*
 * Composes each error's whole message in its constructor, so a handler can show it without knowing
 * the type; only the system error also keeps its number.
 */
#include "SystemErrors.h"

#include <cstring>

namespace torvane {

EOSError::EOSError(int errorCode, const std::string& text)
    : Exception(Format("System Error.  Code: %d.\n%s", errorCode, text.c_str())), errorCode_(errorCode) {}

// Uses the code it is given and does not read errno, so a value saved before other calls still
// holds.
void RaiseLastOSError(int errorCode) { throw EOSError(errorCode, SysErrorMessage(errorCode)); }

EFOpenError::EFOpenError(const std::string& fileName, const std::string& reason)
    : Exception(Format("Cannot open file \"%s\". %s", fileName.c_str(), reason.c_str())) {}

EFCreateError::EFCreateError(const std::string& fileName, const std::string& reason)
    : Exception(Format("Cannot create file \"%s\". %s", fileName.c_str(), reason.c_str())) {}

EWriteError::EWriteError() : Exception("Stream write error") {}

ERangeError::ERangeError() : Exception("Range check error") {}

std::string SysErrorMessage(int errorCode) {
    char buffer[256];
    // GNU strerror_r returns the text, which may or may not be the buffer.
    const char* text = strerror_r(errorCode, buffer, sizeof buffer);
    // Copied while buffer still exists, since text may point into it.
    return text ? std::string(text) : std::string();
}

} // namespace torvane
