// Test main for window tests: offscreen platform, a QApplication and a fresh
// TORVANE_HOME for the process.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "TestHome.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    torvane::test::TestHome home;
    home.WriteConfig(torvane::test::DefaultTestConfig());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
