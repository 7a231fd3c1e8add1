// torvane-books holds its clients to the stand-in server's bounds: a client
// that never finishes its request is cut while it still sends, and bodies
// past the budget of bytes in flight are refused unread, the budget given
// back once the bodies held are answered. Each test sets the bounds it
// waits against, far from what a slow or busy machine takes for its steps.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "sales/core/ibqTransport.h"
#include "server/GuardedHttpServer.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/support/LoopbackSocket.h"

namespace torvane::test {
namespace {

class BooksHttpBounds : public BooksTest {
protected:
    // The fixture's server again, held to these bounds.
    void ServeWith(const server::TGuardedHttpServer::Limits& limits) {
        http_.reset();
        http_ = std::make_unique<books::TBooksHttpServer>(books::OpenCompanyFile(companyFile_), remotePackage_, limits);
        http_->Start({});
    }
};

std::string PostHeaders(std::size_t length) {
    return std::string("POST ") + kQBXMLPath + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/xml\r\n" +
           "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

bool SendAll(int fd, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The status line's first twelve bytes ("HTTP/1.1 503"), empty when none came.
std::string StatusOf(int fd) {
    char status[13] = {0};
    return ::recv(fd, status, 12, MSG_WAITALL) == 12 ? std::string(status) : std::string();
}

// Whether the server has ended the connection (nothing waits to be read).
bool EndedByServer(int fd) {
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
    }
    return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

TEST_F(BooksHttpBounds, AClientThatNeverEndsItsHeadersIsCutWhileItStillSends) {
    // A deadline of a second against a client that sends for a minute or
    // more (and starts its request at once).
    server::TGuardedHttpServer::Limits limits;
    limits.RequestDeadline = std::chrono::seconds(1);
    ServeWith(limits);
    const int fd = ConnectToLoopback(http_->Port());
    ASSERT_TRUE(SendAll(fd, std::string("POST ") + kQBXMLPath + " HTTP/1.1\r\nHost: x\r\n"));
    // A header line every fifth of a second keeps each read within the read
    // time-out; only the whole-request deadline ends it, long before the
    // client is done.
    bool cut = false;
    for (int line = 0; line < 300 && !cut; ++line) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cut = !SendAll(fd, "X-Line-" + std::to_string(line) + ": y\r\n") || EndedByServer(fd);
    }
    EXPECT_TRUE(cut);
    ::close(fd);
}

TEST_F(BooksHttpBounds, BodiesPastTheBudgetAreRefusedUnreadUntilTheHeldOnesAreAnswered) {
    // The held bodies wait for one another while they are sent: neither the
    // deadline, the read time-out nor the wait for a request to start may end
    // them first, however slow the machine.
    server::TGuardedHttpServer::Limits limits;
    limits.RequestDeadline = std::chrono::minutes(10);
    limits.ReadTimeout = std::chrono::minutes(10);
    limits.KeepAliveIdle = std::chrono::minutes(10);
    ServeWith(limits);
    const std::size_t bodySize = books::TBooksPackage::kMaxRequestSize;
    const std::size_t held = limits.BytesInFlight / bodySize;
    ASSERT_GT(held, 0u);
    const std::string request = PostHeaders(bodySize) + std::string(bodySize - 1, 'x');
    // Each body all but its last byte: its sending ends only once the server
    // has read most of it, so its bytes are counted in flight.
    std::vector<int> holding;
    // Every way out closes them, so the server's workers end with the test.
    struct TClose {
        std::vector<int>& Fds;
        ~TClose() {
            for (int fd : Fds)
                if (fd >= 0)
                    ::close(fd);
        }
    } close{holding};
    for (std::size_t i = 0; i < held; ++i) {
        holding.push_back(ConnectToLoopback(http_->Port()));
        ASSERT_TRUE(SendAll(holding.back(), request))
            << "body " << i << ": " << std::strerror(errno) << "; answered " << StatusOf(holding.back());
    }
    const int refused = ConnectToLoopback(http_->Port());
    ASSERT_TRUE(SendAll(refused, PostHeaders(bodySize)));
    EXPECT_EQ(StatusOf(refused), "HTTP/1.1 503");
    ::close(refused);

    // The held bodies end and are answered (no user name: 401).
    for (int& fd : holding) {
        ASSERT_TRUE(SendAll(fd, "x"));
        EXPECT_EQ(StatusOf(fd), "HTTP/1.1 401");
        ::close(fd);
        fd = -1;
    }
    // Their bytes are given back as each answer is logged, just after it is sent.
    httplib::Client client("127.0.0.1", http_->Port());
    client.set_basic_auth("Admin", "books-demo");
    client.set_read_timeout(std::chrono::seconds(60));
    client.set_write_timeout(std::chrono::seconds(60));
    // Tries for a minute or more: a busy machine may log an answer late.
    int status = 503;
    for (int attempt = 0; attempt < 3000 && status == 503; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto res = client.Post(kQBXMLPath, std::string(bodySize - 1024, ' '), "application/xml");
        status = res ? res->status : 0;
    }
    EXPECT_EQ(status, 200);
}

} // namespace
} // namespace torvane::test
