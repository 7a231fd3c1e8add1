// The main of the benchmarks of one page or frame: an application offscreen
// with a test home of the default configuration (no server).
#include <QApplication>

#include "support/BenchSupport.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/TestHome.h"

int main(int argc, char** argv) {
    torvane::bench::UseOffscreenPlatform();
    torvane::bench::TTimedApplication application(argc, argv);
    torvane::test::TestHome home;
    home.WriteConfig(torvane::test::DefaultTestConfig());
    torvane::bench::RunBenchmarks(argc, argv);
    return 0;
}
