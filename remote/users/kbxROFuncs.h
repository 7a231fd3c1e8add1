#pragma once
// The transport channel and message of a service location, created on first
// use and shared by every proxy of every service until program end.
//
// A location is a local server library when a file of that path exists and
// its extension is ".DLL" (without case): it gets the in-process channel and
// the binary message. Any other location is a URL: it gets the HTTP channel,
// and the binary message when it ends in "/BIN" (without case), else the SOAP
// message. One AES envelope, with the program-wide password, wraps every
// message; the channels' own encryption is off.
//
// A channel serves one target at a time and is replaced when another target
// is asked for; a proxy that still holds the replaced one keeps it alive.
#include <string>

#include "platform/remoting/transport/ROChannel.h"
#include "platform/remoting/transport/ROMessage.h"

namespace torvane {

IROTransportChannel GetROChannel(const std::string& location);
IROMessage GetROMessage(const std::string& location);

// A channel and message of the location's kinds that nobody else holds, in
// the one envelope, with no failure handler: for a call made on a worker
// thread. The shared message carries one call at a time, the shared channel
// one exchange at a time, and its failure handler signs in again on the
// window's thread; a worker's call on them would race the window's calls or
// hold them up.
struct TROConnection {
    IROTransportChannel Channel;
    IROMessage Message;
};
TROConnection NewROConnection(const std::string& location);
// Starts deriving the message envelope's key in the background (start-up),
// so the first call finds it ready or under way.
void PrepareROMessageKey();
// Drops the cached channels, messages and envelope (program end; tests).
void FreeROChannelsAndMessages();

// Whether the location names an existing local library file (".DLL").
bool IsLocalLibraryLocation(const std::string& location);

} // namespace torvane
