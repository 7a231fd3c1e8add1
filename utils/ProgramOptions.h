#pragma once
// The command line of the stand-in programs: "--name value" options and
// "--name" switches, each looked up in a table; "--help" or "-h" shows the
// usage and ends the program with 0, an unknown option or one without its
// value shows it and ends with 2, and a value the option refuses is named
// ("<program>: invalid port "x"") and ends with 2.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace torvane {

struct TProgramOption {
    // "--port".
    std::string Name;
    // For an option with a value: takes it, false when it is not valid.
    std::function<bool(const std::string& value)> TakeValue;
    // For a switch.
    std::function<void()> Set;
};

// Reads argv[1..argc-1]; nothing when the program goes on, else the exit
// code. Messages go to errors.
std::optional<int> ReadProgramOptions(int argc, const char* const* argv, const std::string& program,
                                      const std::string& usage, const std::vector<TProgramOption>& options,
                                      std::ostream& errors);

// An option whose value is kept as given.
TProgramOption TextOption(const std::string& name, std::string& value);
// A port number 0 to 65535, digits only.
TProgramOption PortOption(const std::string& name, int& port);
// A switch that sets flag.
TProgramOption SwitchOption(const std::string& name, bool& flag);

} // namespace torvane
