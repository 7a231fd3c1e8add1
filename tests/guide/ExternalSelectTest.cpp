// Vehicle requests of other programs on the local socket: the parser, a
// request end to end, malformed requests, another user and a second
// instance.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>

#include "app/core/dmApplication.h"
#include "guide/ExternalSelect.h"
#include "tests/app/commands/CommandsFixture.h"

namespace torvane::test {
namespace {

// A connection to the socket at Path; -1 when it failed.
int Connect(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and one byte is left over, so the path is always terminated; a path
    // too long for the field is cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends the bytes on a connection of its own (then closes its sending side
// when asked) and answers the reply (empty when the connection failed).
// Runs on another thread while this one serves the socket.
std::string Ask(const std::string& path, const std::string& bytes, bool closeSending = false) {
    const int fd = Connect(path);
    if (fd < 0)
        return std::string();
    (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Closing only the sending side ends the server's input while the reply can still be read.
    if (closeSending)
        ::shutdown(fd, SHUT_WR);
    std::string reply;
    char buffer[256];
    // Reading goes on until the server closes the connection or the read fails, so a reply that
    // arrives in pieces is put together.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof(buffer))) > 0;)
        reply.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return reply;
}

// Talks to the main window's own server object, found by its object name, and collects its log
// lines for comparing. Requests take the full way over the socket, with the client on another
// thread and the server on this one.
class ExternalSelectTest : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        ASSERT_TRUE(StartMainWindow());
        server_ = form_->findChild<TExternalSelectServer*>("ExternalSelectServer");
        ASSERT_NE(server_, nullptr);
        ASSERT_TRUE(server_->IsListening());
        server_->OnLog = [this](const std::string& line) { log_.push_back(line); };
    }

    std::string Request(const std::string& bytes, bool closeSending = false) {
        // The server answers from this thread's event loop, so asking here directly would block
        // the loop and wait for ever. The async policy forces a thread of its own; a deferred call
        // would run only in get, on this thread. The socket path is read before that thread
        // starts.
        auto reply = std::async(std::launch::async, Ask, server_->ServerPath(), bytes, closeSending);
        WaitFor([&reply] { return reply.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
        ProcessEvents();
        return reply.get();
    }

    TExternalSelectServer* server_ = nullptr;
    std::vector<std::string> log_;
};

TEST(ExternalSelectRequestTest, AcceptsOnlyTheSelectLineWithDecimalIds) {
    struct TRow {
        const char* Line;
        bool Valid;
        std::int32_t WParam;
        std::int32_t LParam;
    };
    // A missing second number becomes 0. 2147483647 is the largest signed 32-bit value; one more
    // is refused and not wrapped round. Signs, hexadecimal and anything after the digits are
    // refused even where a number could be read from the start.
    const TRow rows[] = {
        {"SELECT 409", true, 409, 0},
        {"select 10045 1", true, 10045, 1},
        {"  Select\t917  ", true, 917, 0},
        {"SELECT 0", true, 0, 0},
        {"SELECT 2147483647 2147483647", true, 2147483647, 2147483647},
        {"SELECT 2147483648", false, 0, 0},
        {"SELECT 99999999999", false, 0, 0},
        {"SELECT -1", false, 0, 0},
        {"SELECT +5", false, 0, 0},
        {"SELECT 0x10", false, 0, 0},
        {"SELECT 12abc", false, 0, 0},
        {"SELECT", false, 0, 0},
        {"SELECT 1 2 3", false, 0, 0},
        {"SELECT 1; rm -rf /", false, 0, 0},
        {"SHOW 409", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const TRow& row : rows) {
        std::string error;
        const auto request = ParseExternalSelectRequest(row.Line, &error);
        ASSERT_EQ(request.has_value(), row.Valid) << row.Line;
        if (request) {
            EXPECT_EQ(request->WParam, row.WParam) << row.Line;
            EXPECT_EQ(request->LParam, row.LParam) << row.Line;
        } else {
            EXPECT_FALSE(error.empty()) << row.Line;
        }
    }
}

TEST_F(ExternalSelectTest, TheSocketIsTheUsersAloneInItsRuntimeFolder) {
    const std::string path = server_->ServerPath();
    EXPECT_EQ(path, TExternalSelectServer::SocketPath());
    EXPECT_NE(path.find(std::string(std::getenv("TORVANE_HOME"))), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask 077 covers the rights of group and others: 0600 gives 0, while 0640 would give 040.
    // The folder is checked the same way, since its rights decide who can get to the socket at
    // all.
    EXPECT_EQ(info.st_mode & 077, 0u);
    ASSERT_EQ(::stat(path.substr(0, path.rfind('/')).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST_F(ExternalSelectTest, ARequestSelectsTheVehicleByIdOrByACompanysKey) {
    EXPECT_EQ(Request("SELECT 409\n"), "OK\n");
    EXPECT_TRUE(WaitFor([] { return ApplicationData->CurrentVehicleId() == 409; }));
    // Company 1 knows vehicle 917 by its key 10046.
    EXPECT_EQ(Request("select 10046 1\r\n"), "OK\n");
    EXPECT_TRUE(WaitFor([] { return ApplicationData->CurrentVehicleId() == 917; }));
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ExternalSelectTest, MalformedRequestsAreIgnoredAndLogged) {
    // A known vehicle is set first, so that the last check would show a request that got through
    // in spite of its error.
    ApplicationData->SelectVehicle(kVehicleA);
    // The last request has 400 characters, no line end and an open sending side, so the server has
    // to answer without waiting for more. A bare line end is an error too, unlike a connection
    // that sends nothing.
    const std::string requests[] = {
        "SELECT abc\n",   "SELECT -5\n", "SELECT 99999999999\n",       "DELETE 409\n",
        "SELECT 1 2 3\n", "\n",          std::string(300, '7') + "\n", std::string(400, 'x'),
    };
    for (const std::string& request : requests) {
        log_.clear();
        const std::string reply = Request(request);
        EXPECT_EQ(reply.rfind("ERROR ", 0), 0u) << request.substr(0, 40) << " -> " << reply;
        ASSERT_EQ(log_.size(), 1u) << request.substr(0, 40);
        EXPECT_LT(log_[0].size(), 200u); // an excerpt, not the request
    }
    ProcessEvents();
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), kVehicleA);
}

TEST_F(ExternalSelectTest, AnUnknownVehicleIsReportedAndTheWindowStillComesForward) {
    form_->showMinimized();
    ProcessEvents();
    // OK means that the line was accepted, not that a vehicle was found; the failure is told to
    // the user in a dialog.
    EXPECT_EQ(Request("SELECT 10999 1\n"), "OK\n"); // company 1 has no such key
    ProcessEvents();
    EXPECT_FALSE(form_->isMinimized());
    const auto contents = dialogs_->Contents();
    EXPECT_NE(std::find(contents.begin(), contents.end(), "The specified vehicle was not found."), contents.end());
}

TEST_F(ExternalSelectTest, ASecondInstanceLeavesTheSocketToTheFirst) {
    TExternalSelectServer second([](const TExternalSelectRequest&) {});
    std::vector<std::string> log;
    second.OnLog = [&log](const std::string& line) { log.push_back(line); };
    EXPECT_FALSE(second.Listen());
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(server_->IsListening());
    EXPECT_EQ(Request("SELECT 409\n"), "OK\n");
}

TEST_F(ExternalSelectTest, AnotherUserCannotReachTheSocket) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to act as another user";
    const std::string path = server_->ServerPath();
    // A child process turns into another user and tries to ask.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit, which skips the cleanup of the copied Qt and test
    // state. Its codes are 0 for a refused connection, 1 for a reply starting with O as in OK, 2
    // for any other end, and 3 when it could not change user.
    if (child == 0) {
        // The group is changed first: once the process is no longer root, it may not change its
        // group this way.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            ::_exit(0); // refused, as it should be
        const char request[] = "SELECT 917\n";
        (void)!::write(fd, request, sizeof(request) - 1);
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        ::_exit(n > 0 && buffer[0] == 'O' ? 1 : 2);
    }
    int status = 0;
    // WNOHANG keeps this thread free for its events while the child runs: a blocking wait would
    // stop the server that the child may be waiting for.
    ASSERT_TRUE(WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1);
    ProcessEvents();
    EXPECT_NE(ApplicationData->CurrentVehicleId(), 917);
}

TEST_F(ExternalSelectTest, ALineClosedWithoutItsEndIsAnsweredAndAnEmptyProbeIsNot) {
    ApplicationData->SelectVehicle(kVehicleA);
    // The sending side is closed right after the digits. Without a line end the server cannot tell
    // a whole request from a cut one, as 409 might be the start of 4091, so the line must not be
    // acted on.
    EXPECT_EQ(Request("SELECT 409", true), "ERROR request without a line end\n");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "external select: a request without a line end was ignored: SELECT 409");
    // Connecting and leaving without a word (how a second instance looks
    // for a first one) is neither answered nor logged.
    log_.clear();
    EXPECT_EQ(Request("", true), "");
    EXPECT_TRUE(log_.empty());
    ProcessEvents();
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), kVehicleA);
    EXPECT_EQ(server_->ConnectionCount(), 0);
}

TEST_F(ExternalSelectTest, ConnectionsBeyondTheCapAreAnsweredBusy) {
    std::vector<int> idle;
    for (int i = 0; i < kExternalSelectMaxConnections; ++i) {
        idle.push_back(Connect(server_->ServerPath()));
        ASSERT_GE(idle.back(), 0);
        // The wait after each connection matters because connect succeeds as soon as the kernel
        // has queued it, before the server has accepted it.
        ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == i + 1; }));
    }
    EXPECT_EQ(Request("SELECT 409\n"), "ERROR busy\n");
    // The second refusal adds no log line, as the comparison below with a single entry shows.
    EXPECT_EQ(Request("SELECT 409\n"), "ERROR busy\n");
    EXPECT_EQ(log_,
              std::vector<std::string>{"external select: too many connections at once, further ones are refused"});
    for (const int fd : idle)
        ::close(fd);
    ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 0; }));
    EXPECT_EQ(Request("SELECT 409\n"), "OK\n");
}

TEST_F(ExternalSelectTest, TheListenerComesBackAfterRunningOutOfDescriptors) {
    // The listener alone runs out of descriptors: its accept fails as the
    // kernel's does with none left, leaving the connection queued. The rest
    // of the process keeps its own (a thread starting meanwhile needs them).
    bool outOfDescriptors = true;
    int failedAccepts = 0;
    server_->AcceptConnection = [&](int listenFd) {
        if (outOfDescriptors) {
            ++failedAccepts;
            errno = EMFILE;
            return -1;
        }
        return ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    };
    // Connecting and sending both succeed without an accept: the kernel queues the connection and
    // keeps the bytes. Ask is not used, because this client has to stay open while the test
    // switches outOfDescriptors.
    const int client = Connect(server_->ServerPath());
    ASSERT_GE(client, 0);
    const std::string request = "SELECT 409\n";
    ASSERT_EQ(::send(client, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    ASSERT_TRUE(WaitFor([&] { return !log_.empty(); }));
    EXPECT_EQ(log_[0], "external select: cannot accept a connection (Too many open files), trying again in 1 s");
    EXPECT_TRUE(server_->IsListening());
    // Still out when it is taken up again: it pauses again, without another
    // line and without taking the request.
    ASSERT_TRUE(WaitFor([&] { return failedAccepts >= 2; }));
    EXPECT_EQ(log_.size(), 1u);
    char early[8];
    // With nothing to read, MSG_DONTWAIT gives -1 at once. A reply would give a positive count and
    // a closed connection 0, so this shows that the client is still waiting.
    EXPECT_EQ(::recv(client, early, sizeof early, MSG_DONTWAIT), -1);

    // Descriptors free again: the waiting request is served.
    outOfDescriptors = false;
    std::string reply;
    // The read must not block, since the server runs on this same thread and gets its turn only
    // between these checks.
    EXPECT_TRUE(WaitFor([&] {
        char buffer[64];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            reply.append(buffer, static_cast<std::size_t>(n));
        return reply.find('\n') != std::string::npos;
    }));
    ::close(client);
    EXPECT_EQ(reply, "OK\n");
    // Two lines for the whole outage, though accept failed at least twice: one at its start and
    // one when requests are taken again.
    EXPECT_EQ(log_, (std::vector<std::string>{
                        "external select: cannot accept a connection (Too many open files), trying again in 1 s",
                        "external select: accepting requests again"}));
    EXPECT_TRUE(WaitFor([] { return ApplicationData->CurrentVehicleId() == 409; }));
    EXPECT_EQ(Request("SELECT 917\n"), "OK\n");
}

} // namespace
} // namespace torvane::test
