// The TCP probe against a socket listening on an ephemeral loopback port.
#include "platform/net/TcpProbe.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace torvane::test {
namespace {

// A socket listening on loopback; Port() is 0 when it could not be opened.
class TLoopbackListener {
public:
    TLoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero from the value-initialisation, so bind picks a free one and
        // getsockname writes it back into address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The chain stops at the first failing call. The constructor then returns with port_ still
        // 0, and a descriptor that did open is left for the destructor to close.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~TLoopbackListener() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would hold the same descriptor, and both destructors would close it.
    TLoopbackListener(const TLoopbackListener&) = delete;
    TLoopbackListener& operator=(const TLoopbackListener&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(TcpProbeTest, ProbeOpensATcpConnectionWithinTheTimeOut) {
    const TLoopbackListener listener;
    ASSERT_NE(listener.Port(), 0);
    EXPECT_TRUE(ProbeTcpHost("127.0.0.1", listener.Port(), 3000));
    // Expects that nothing on the machine running the test listens on port 1.
    EXPECT_FALSE(ProbeTcpHost("127.0.0.1", 1, 3000));
    EXPECT_FALSE(ProbeTcpHost("", 80, 3000));
}

TEST(TcpProbeTest, APortOutsideTheRangeIsNeverProbed) {
    // 0 and 65536 lie directly outside the valid range 1 to 65535.
    for (int port : {0, -1, 65536})
        EXPECT_FALSE(ProbeTcpHost("127.0.0.1", port, 3000)) << port;
}

} // namespace
} // namespace torvane::test
