// The programs start by turning core dumps off: a core would hold card
// numbers and passwords in full.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/CoreDumps.h"

namespace torvane::test {
namespace {

// Exits 0 when no core can be written and the process is not dumpable, and
// no later call can raise the limit again.
[[noreturn]] void CheckDumpsOffAndExit() {
    if (!DisableCoreDumps())
        std::_Exit(1);
    rlimit limit{};
    if (::getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_cur != 0 || limit.rlim_max != 0)
        std::_Exit(2);
    if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0)
        std::_Exit(3);
    const rlimit raise{RLIM_INFINITY, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_CORE, &raise) == 0 && ::geteuid() != 0)
        std::_Exit(4);
    std::_Exit(0);
}

TEST(CoreDumps, AreOffWithNoWayBackForTheProcess) {
    // In a child: the test program itself keeps its limits.
    EXPECT_EXIT(CheckDumpsOffAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace torvane::test
