#pragma once
// The failures of a network transfer, each with a kind a caller can act on
// (offline, time-out, refused by the server...) beside the text shown.
#include <optional>
#include <string>

#include "platform/SysUtils.h"

namespace torvane {

enum class TNetErrorKind {
    HostUnreachable, // the connection was refused or the host cannot be reached
    NameNotResolved, // the host name is not known
    TimedOut,        // connect, stall or total time-out
    HttpStatus,      // the server answered with an error status (see HttpStatus())
    Protocol,        // a broken exchange: bad answer, TLS failure, scheme or redirect refused
    TooLarge,        // the answer is larger than allowed
    Cancelled,       // the caller's cancel query asked to stop
    LoginDenied,     // FTP: the server refused the user name or password
    RemoteRefused,   // FTP: the server refused a folder change or the upload
    Other,           // anything else (bad address, no memory, ...)
};

// The kind's name as written in logs and test output ("HostUnreachable").
const char* NetErrorKindName(TNetErrorKind kind);

class ENetError : public Exception {
public:
    ENetError(TNetErrorKind kind, const std::string& message, long httpStatus = 0, bool requestSent = false)
        : Exception(message), kind_(kind), httpStatus_(httpStatus), requestSent_(requestSent) {}

    TNetErrorKind Kind() const { return kind_; }
    // The answer's status for TNetErrorKind::HttpStatus, else 0.
    long HttpStatus() const { return httpStatus_; }
    // The request went out before the exchange failed (the answer was lost
    // or late), so the server may have acted on it.
    bool RequestSent() const { return requestSent_; }

private:
    TNetErrorKind kind_;
    long httpStatus_;
    bool requestSent_;
};

// A named file the server does not have (HTTP 404): the message says so by
// the file's name; the address stays for the details.
class ENetFileNotFound : public ENetError {
public:
    ENetFileNotFound(const std::string& fileName, const std::string& address)
        : ENetError(TNetErrorKind::HttpStatus, "\"" + fileName + "\" was not found on the server.", 404),
          fileName_(fileName), address_(address) {}

    const std::string& FileName() const { return fileName_; }
    const std::string& Address() const { return address_; }

private:
    std::string fileName_;
    std::string address_;
};

// The kind of a network failure (an ENetError or a class derived from it,
// such as the remote-call channel's transport error); none for any other
// exception.
std::optional<TNetErrorKind> NetFailureKind(const std::exception& error);

} // namespace torvane
