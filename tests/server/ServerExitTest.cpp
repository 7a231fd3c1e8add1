// A server kept in a static, as the benchmarks keep theirs, is stopped while
// the program exits: its workers end then, and what they kept on their threads
// (the envelope's keyed ciphers) must still find the crypto library's memory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/server/ServerTestSupport.h"

namespace torvane::test {
namespace {

TEST(ServerExitDeathTest, AServerKeptInAStaticStopsCleanlyWhenTheProgramExits) {
    // A fresh process: nothing of the crypto library set up before the server.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static TTestServer server;
            auto channel = std::make_shared<TROHTTPChannel>();
            channel->SetTargetURL(server.Http().ServiceURL());
            TEchoClient(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), channel).Ping();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace torvane::test
