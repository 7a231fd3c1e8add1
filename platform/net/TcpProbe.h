#pragma once
// Whether a host accepts TCP connections: the Internet check's probe of the
// server before any request.
#include <string>

namespace torvane {

// Opens a TCP connection to host:port within timeoutMs and closes it again;
// true when it opened. Never raises.
bool ProbeTcpHost(const std::string& host, int port, int timeoutMs);

} // namespace torvane
