// What the stand-in programs share: their common options and a failure
// that ends the program with one line and exit code 1.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "utils/StandInProgram.h"

namespace torvane {
namespace {

TEST(StandInProgram, CommonOptionsLeaveTheDefaultsUntilGiven) {
    struct TCase {
        std::vector<const char*> Args;
        int Port;
        std::string SeedFolder;
        bool TestHooks;
    };
    const TCase cases[] = {
        {{}, 8472, "", false},
        {{"--port", "0", "--seed-dir", "/tmp/seeds", "--test-hooks"}, 0, "/tmp/seeds", true},
        {{"--test-hooks"}, 8472, "", true},
    };
    for (const TCase& c : cases) {
        std::vector<const char*> args = c.Args;
        args.insert(args.begin(), "program");
        TStandInCommandLine line;
        // The default belongs to the caller: the first row shows that this value survives when
        // "--port" is not given, the second that a given 0 replaces it.
        line.Port = 8472;
        std::ostringstream errors;
        EXPECT_EQ(ReadProgramOptions(static_cast<int>(args.size()), args.data(), "program", "usage\n",
                                     StandInOptions(line), errors),
                  std::nullopt);
        EXPECT_EQ(line.Port, c.Port);
        EXPECT_EQ(line.SeedFolder, c.SeedFolder);
        EXPECT_EQ(line.TestHooks, c.TestHooks);
        EXPECT_EQ(errors.str(), "");
    }
}

TEST(StandInProgram, AFailureIsOneEscapedLineAndExitCodeOne) {
    // One stream serves all four calls, so the checks on it see everything written so far.
    std::ostringstream errors;
    EXPECT_EQ(RunReportingErrors(
                  "program", [] { return 0; }, errors),
              0);
    EXPECT_EQ(RunReportingErrors(
                  "program", [] { return 3; }, errors),
              3);
    // A normal return passes its code through and writes nothing, even when the code is 3 and not
    // 0.
    EXPECT_EQ(errors.str(), "");
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void, and an exit code is expected.
    EXPECT_EQ(RunReportingErrors(
                  "program", []() -> int { throw std::runtime_error("no such file"); }, errors),
              1);
    // The line break in the message comes out as the four characters \x0A, so each failure still
    // takes one line.
    EXPECT_EQ(RunReportingErrors(
                  "program", []() -> int { throw std::runtime_error("two\nlines"); }, errors),
              1);
    EXPECT_EQ(errors.str(), "program: no such file\nprogram: two\\x0Alines\n");
}

} // namespace
} // namespace torvane
