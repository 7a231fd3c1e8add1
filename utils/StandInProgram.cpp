/*
 * Turns SIGINT and SIGTERM into an ordinary return from a wait: both are blocked first, stay
 * pending when they arrive, and are then collected by sigwait from the same set.
 */
#include "StandInProgram.h"

#include <csignal>
#include <exception>

#include <pthread.h>

#include "utils/LogText.h"

namespace torvane {

namespace {

sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

} // namespace

std::vector<TProgramOption> StandInOptions(TStandInCommandLine& line) {
    return {
        PortOption("--port", line.Port),
        TextOption("--seed-dir", line.SeedFolder),
        SwitchOption("--test-hooks", line.TestHooks),
    };
}

void BlockStopSignals() {
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A write to a closed connection now fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void WaitForStopSignal() {
    const sigset_t signals = StopSignals();
    int signal = 0;
    sigwait(&signals, &signal);
}

int RunReportingErrors(const std::string& program, const std::function<int()>& run, std::ostream& errors) {
    try {
        return run();
    } catch (const std::exception& error) {
        // The message is escaped before it is written; an exception not derived from
        // std::exception passes through to the caller.
        errors << program << ": " << EscapeForLog(error.what()) << std::endl;
        return 1;
    }
}

} // namespace torvane
