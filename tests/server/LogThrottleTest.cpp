// The server's error output under a flood: a few lines a window, the rest
// counted and reported with the next line let through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/LogThrottle.h"

namespace torvane::test {
namespace {

TEST(LogThrottle, AFloodIsCutToAFewLinesAWindowAndTheRestIsCounted) {
    std::vector<std::string> written;
    server::TLogThrottle log([&](const std::string& line) { written.push_back(line); }, 3,
                             std::chrono::milliseconds(1000));
    server::TLogThrottle::TClock::time_point now{};
    log.Clock = [&] { return now; };
    for (int i = 0; i < 20000; ++i)
        log.Log("bad request " + std::to_string(i));
    EXPECT_EQ(written, (std::vector<std::string>{"bad request 0", "bad request 1", "bad request 2"}));

    now += std::chrono::milliseconds(1000);
    log.Log("next");
    log.Log("and one more");
    log.Log("third");
    EXPECT_EQ(written, (std::vector<std::string>{"bad request 0", "bad request 1", "bad request 2",
                                                 "19997 messages left out", "next", "and one more", "third"}));
    now += std::chrono::milliseconds(999);
    log.Log("held back");
    now += std::chrono::milliseconds(2);
    log.Log("after");
    EXPECT_EQ(written.back(), "after");
    EXPECT_EQ(written[written.size() - 2], "1 message left out");
}

} // namespace
} // namespace torvane::test
