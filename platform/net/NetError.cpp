/*
 * Names the failure kinds for logs and test output, and recovers the kind from a caught exception.
 */
#include "platform/net/NetError.h"

namespace torvane {

const char* NetErrorKindName(TNetErrorKind kind) {
    switch (kind) {
    case TNetErrorKind::HostUnreachable:
        return "HostUnreachable";
    case TNetErrorKind::NameNotResolved:
        return "NameNotResolved";
    case TNetErrorKind::TimedOut:
        return "TimedOut";
    case TNetErrorKind::HttpStatus:
        return "HttpStatus";
    case TNetErrorKind::Protocol:
        return "Protocol";
    case TNetErrorKind::TooLarge:
        return "TooLarge";
    case TNetErrorKind::Cancelled:
        return "Cancelled";
    case TNetErrorKind::LoginDenied:
        return "LoginDenied";
    case TNetErrorKind::RemoteRefused:
        return "RemoteRefused";
    case TNetErrorKind::Other:
        return "Other";
    }
    // Reached when kind holds a value outside the enumerators, for example one cast from an
    // integer.
    return "Other";
}

std::optional<TNetErrorKind> NetFailureKind(const std::exception& error) {
    // The pointer form of dynamic_cast yields null instead of raising, and it also matches classes
    // derived from ENetError, such as ENetFileNotFound.
    if (const auto* net = dynamic_cast<const ENetError*>(&error))
        return net->Kind();
    return std::nullopt;
}

} // namespace torvane
