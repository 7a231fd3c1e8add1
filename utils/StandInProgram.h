#pragma once
// What the stand-in programs share around their own work: the options each
// of them takes (--port, --seed-dir, --test-hooks), serving until SIGINT or
// SIGTERM, and a failure that ends the program with one line
// "<program>: <message>" and exit code 1.
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "utils/ProgramOptions.h"

namespace torvane {

struct TStandInCommandLine {
    // The program's default until --port is given.
    int Port = 0;
    // Empty: the program's own seed folder.
    std::string SeedFolder;
    bool TestHooks = false;
};

// --port, --seed-dir and --test-hooks, read into line.
std::vector<TProgramOption> StandInOptions(TStandInCommandLine& line);

// Blocks SIGINT and SIGTERM on this thread and the threads it starts later,
// so that only WaitForStopSignal takes them; a closed peer's SIGPIPE is
// ignored. Call before any thread starts.
void BlockStopSignals();
// Returns once SIGINT or SIGTERM arrived (after BlockStopSignals).
void WaitForStopSignal();

// What run returns; 1 when it throws, the error written to errors as
// "<program>: <message>".
int RunReportingErrors(const std::string& program, const std::function<int()>& run, std::ostream& errors = std::cerr);

// Starts server on the line's port (with its test hooks), says
// "<program>: listening on <host>:<port>" on standard output, serves until
// SIGINT or SIGTERM, then stops it.
template <class Server>
void ServeUntilStopped(const std::string& program, Server& server, const TStandInCommandLine& line) {
    typename Server::Options options;
    options.Port = line.Port;
    options.TestHooks = line.TestHooks;
    const int bound = server.Start(options);
    std::cout << program << ": listening on " << options.Host << ":" << bound << std::endl;
    WaitForStopSignal();
    server.Stop();
}

} // namespace torvane
