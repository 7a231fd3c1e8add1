#pragma once
// Raw client sockets for tests that speak HTTP byte by byte to a server on
// loopback (slow clients, unread bodies).

namespace torvane::test {

// A connection to the port on 127.0.0.1 (receives time out after 60 s).
int ConnectToLoopback(int port);

} // namespace torvane::test
