// Test main: the whole process runs in a fresh TORVANE_HOME with a test
// configuration, so no test touches the real user's files.
#include <gtest/gtest.h>

#include "TestHome.h"
#include "TestSelection.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    torvane::test::SelectTestsBySource(argc, argv);
    const auto home = torvane::test::MakeProgramHome();
    return RUN_ALL_TESTS();
}
