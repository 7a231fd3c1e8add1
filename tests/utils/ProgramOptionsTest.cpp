// The stand-in programs' command lines.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "utils/ProgramOptions.h"

namespace torvane {
namespace {

// What one run leaves behind. An empty ExitCode means the program should go on, and the initial
// values here are the defaults that an option not given must leave alone.
struct TRead {
    std::optional<int> ExitCode;
    std::string Errors;
    int Port = 8472;
    std::string Folder;
    bool Hooks = false;
};

TRead Read(std::vector<const char*> args) {
    // The first argument is taken as the program's name and not as an option, so each row gets one
    // in front.
    args.insert(args.begin(), "program");
    TRead read;
    // The options are bound to the members of read, so parsing writes straight into the result
    // returned below.
    const std::vector<TProgramOption> options = {PortOption("--port", read.Port), TextOption("--dir", read.Folder),
                                                 SwitchOption("--hooks", read.Hooks)};
    std::ostringstream errors;
    read.ExitCode =
        ReadProgramOptions(static_cast<int>(args.size()), args.data(), "program", "usage\n", options, errors);
    read.Errors = errors.str();
    return read;
}

TEST(ProgramOptions, OptionsSwitchesHelpAndFaults) {
    struct TCase {
        std::vector<const char*> Args;
        std::optional<int> ExitCode;
        std::string Errors;
        int Port;
        std::string Folder;
        bool Hooks;
    };
    // Arguments take effect from left to right: "--hooks -h" ends with exit code 0 yet has set
    // Hooks, and a second "--dir" replaces the first. A refused port leaves 8472 in place. Help
    // and a misused option print the same usage text and differ in the code, 0 against 2.
    const TCase cases[] = {
        {{}, std::nullopt, "", 8472, "", false},
        {{"--port", "0", "--dir", "/tmp/x y", "--hooks"}, std::nullopt, "", 0, "/tmp/x y", true},
        {{"--hooks", "--port", "65535"}, std::nullopt, "", 65535, "", true},
        {{"--dir", "a", "--dir", "b"}, std::nullopt, "", 8472, "b", false},
        {{"--help"}, 0, "usage\n", 8472, "", false},
        {{"--hooks", "-h"}, 0, "usage\n", 8472, "", true},
        {{"--unknown"}, 2, "usage\n", 8472, "", false},
        {{"--dir"}, 2, "usage\n", 8472, "", false},
        {{"--port", "65536"}, 2, "program: invalid port \"65536\"\n", 8472, "", false},
        {{"--port", "-1"}, 2, "program: invalid port \"-1\"\n", 8472, "", false},
        {{"--port", "80a"}, 2, "program: invalid port \"80a\"\n", 8472, "", false},
        {{"--port", ""}, 2, "program: invalid port \"\"\n", 8472, "", false},
    };
    for (const TCase& c : cases) {
        const TRead read = Read(c.Args);
        // front() on an empty vector is undefined, so the row without arguments gets a label of
        // its own.
        const std::string trace = c.Args.empty() ? "(none)" : c.Args.front();
        EXPECT_EQ(read.ExitCode, c.ExitCode) << trace;
        EXPECT_EQ(read.Errors, c.Errors) << trace;
        EXPECT_EQ(read.Port, c.Port) << trace;
        EXPECT_EQ(read.Folder, c.Folder) << trace;
        EXPECT_EQ(read.Hooks, c.Hooks) << trace;
    }
}

} // namespace
} // namespace torvane
