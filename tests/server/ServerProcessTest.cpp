// torvane-server as a separate process on an ephemeral loopback port: it
// prints its port, seeds its own data folder, answers calls, serves the test
// hooks when asked to, logs refused requests without secrets, and stops on
// SIGTERM.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <zlib.h>

#include "remote/users/hvUsers_Intf.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/LoopbackSocket.h"

extern char** environ;

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The server program as a child process; killed when the test ends.
class TServerProcess {
public:
    explicit TServerProcess(const std::vector<std::string>& extraArgs) : folder_(MakeTempFolder("torvane-proc-")) {
        const char* stage = std::getenv("TORVANE_STAGE_DIR");
        const std::string program = std::string(stage ? stage : ".") + "/torvane-server";
        std::vector<std::string> args = {program, "--port", "0", "--data-dir", folder_ + "data"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (folder_ + "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, (folder_ + "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            throw std::runtime_error("cannot start " + program);
    }
    ~TServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(folder_);
    }

    // The port from the start line, or 0 when none came within 20 s or the
    // program ended (ExitStatus() then tells how).
    int WaitForPort() {
        const std::regex line("listening on 127\\.0\\.0\\.1:([0-9]+)");
        for (int i = 0; i < 2000; ++i) {
            std::smatch m;
            const std::string out = ReadAll(folder_ + "out.txt");
            if (std::regex_search(out, m, line))
                return std::stoi(m[1]);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    // Sends SIGTERM and returns the exit status (-1 when it did not stop in 10 s).
    int Terminate() {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    std::string Errors() const { return ReadAll(folder_ + "err.txt"); }
    // The process's /proc/<pid>/limits.
    std::string Limits() const { return ReadAll("/proc/" + std::to_string(pid_) + "/limits"); }
    // What the process holds resident now (VmRSS), in KiB.
    long ResidentKiB() const { return StatusKiB("VmRSS:"); }
    std::string DataFolder() const { return folder_ + "data/"; }
    int ExitStatus() const { return exitStatus_; }
    // The most memory the process has held resident (VmHWM), in KiB.
    long PeakKiB() const { return StatusKiB("VmHWM:"); }
    long StatusKiB(const std::string& field) const {
        std::istringstream status(ReadAll("/proc/" + std::to_string(pid_) + "/status"));
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field, 0) == 0)
                return std::stol(line.substr(field.size()));
        return -1;
    }

private:
    std::string folder_;
    pid_t pid_ = 0;
    int exitStatus_ = -1;
};

void CallUnknown(const std::string& url, const std::string& password) {
    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(url);
    auto message = MakeClientMessage(TROMessageFormat::Binary, password);
    message->InitializeRequestMessage(channel.get(), "hvUsers", "hvUserServices", "NoSuchCall");
    message->WriteString("SessionID", "{00000000-0000-0000-0000-000000000000}");
    message->Finalize();
    channel->Dispatch(*message);
}

TEST(ServerProcess, ServesLogsAndStops) {
    TServerProcess server({"--test-hooks"});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Errors();
    EXPECT_TRUE(fs::exists(server.DataFolder() + server::TServerDatabase::kFileName));
    // No core of the serving process: it would hold the envelope key.
    EXPECT_TRUE(std::regex_search(server.Limits(), std::regex("Max core file size +0 +0 "))) << server.Limits();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + server::TStandInServer::kServicePath;

    try {
        CallUnknown(url, TTestServer::Password());
        FAIL() << "answered";
    } catch (const EROUnregisteredServerException& fault) {
        EXPECT_EQ(fault.ServerClassName(), "EROUnknownOperation");
    }

    httplib::Client hooks("127.0.0.1", port);
    auto injected = hooks.Post("/_test/fault", "hvInvalidSession\nSession is invalid", "text/plain");
    ASSERT_TRUE(injected);
    try {
        CallUnknown(url, TTestServer::Password());
        FAIL() << "answered";
    } catch (const EROException& fault) {
        // The fault arrives as its own class where this program has the shared
        // faults registered (any program that links a service unit does),
        // else as an unregistered server fault naming it.
        const auto* unregistered = dynamic_cast<const EROUnregisteredServerException*>(&fault);
        EXPECT_EQ(unregistered ? unregistered->ServerClassName() : fault.GetClassInfo().Name, "hvInvalidSession");
        EXPECT_NE(fault.Message().find("Session is invalid"), std::string::npos) << fault.Message();
    }

    // Losing answers is asked by operation and count (the scheduling core's
    // tests lose them over HTTP); a count that is no number is refused.
    for (const auto& [body, status] : std::vector<std::pair<std::string, int>>{{"AddScheduledInstall4\n2", 200},
                                                                               {"AddScheduledInstall4\n0", 200},
                                                                               {"AddScheduledInstall4\nx", 400},
                                                                               {"\n1", 400}}) {
        auto lose = hooks.Post("/_test/lose-answer", body, "text/plain");
        ASSERT_TRUE(lose);
        EXPECT_EQ(lose->status, status) << body;
    }

    const std::string wrongPassword = "wrong-password-never-logged";
    EXPECT_THROW(CallUnknown(url, wrongPassword), EROEnvelopeError);

    auto log = hooks.Get("/_test/log");
    ASSERT_TRUE(log);
    std::istringstream lines(log->body);
    std::vector<std::string> entries;
    for (std::string l; std::getline(lines, l);)
        entries.push_back(l);
    ASSERT_EQ(entries.size(), 3u) << log->body;
    EXPECT_NE(entries[0].find("hvUserServices\tNoSuchCall"), std::string::npos);
    EXPECT_NE(entries[0].find("EROUnknownOperation"), std::string::npos);
    EXPECT_NE(entries[1].find("hvInvalidSession"), std::string::npos);
    EXPECT_NE(entries[2].find("EROMessageError"), std::string::npos);

    EXPECT_EQ(server.Terminate(), 0);
    const std::string errors = server.Errors();
    EXPECT_NE(errors.find("envelope check failed"), std::string::npos) << errors;
    EXPECT_EQ(errors.find(wrongPassword), std::string::npos);
    EXPECT_EQ(errors.find(TTestServer::Password()), std::string::npos);
}

TEST(ServerProcess, ASecondServerOnAPortInUseFailsToStart) {
    TServerProcess first({});
    const int port = first.WaitForPort();
    ASSERT_GT(port, 0) << first.Errors();
    TServerProcess second({"--port", std::to_string(port)});
    EXPECT_EQ(second.WaitForPort(), 0);
    EXPECT_EQ(second.ExitStatus(), 1);
    EXPECT_NE(second.Errors().find("Cannot listen on 127.0.0.1:" + std::to_string(port) + ": the port is in use"),
              std::string::npos)
        << second.Errors();
    // The first one still has the port to itself.
    httplib::Client client("127.0.0.1", port);
    auto home = client.Get("/_test/log");
    ASSERT_TRUE(home);
    EXPECT_EQ(home->status, 404);
    EXPECT_EQ(first.Terminate(), 0);
}

// 1 GiB of zeros, gzip-compressed (about 1 MiB).
std::string GzipBomb() {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[65536];
    for (int i = 0; i < 1024; ++i) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        zs.avail_in = static_cast<uInt>(zeros.size());
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, i == 1023 ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return out;
}

// The server's memory under compression bombs, measured as the peak resident
// size of its process: it must stay below 160 MiB (the program with its
// database is about 15 MiB; the largest request it reads is 16 MiB, held a
// few times over while it is read).
TEST(ServerProcess, CompressedBodiesStayWithinTheMemoryBound) {
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer's shadow memory and its quarantine of freed blocks
    // triple what the process holds; a body inflated whole would still pass
    // a gibibyte.
    constexpr long kBoundKiB = 3 * 160 * 1024;
#else
    constexpr long kBoundKiB = 160 * 1024;
#endif
    TServerProcess server({});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Errors();
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60, 0);
    client.set_write_timeout(60, 0);

    // HTTP's own compression: refused as soon as the headers are in, before
    // the body is read; the body sent all the same is never inflated.
    const std::string bomb = GzipBomb();
    ASSERT_LT(bomb.size(), 2u << 20);
    for (int i = 0; i < 3; ++i) {
        const int fd = ConnectToLoopback(port);
        const std::string headers = std::string("POST ") + server::TStandInServer::kServicePath +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n"
                                    "Content-Encoding: gzip\r\nContent-Length: " +
                                    std::to_string(bomb.size()) + "\r\n\r\n";
        ASSERT_EQ(::send(fd, headers.data(), headers.size(), MSG_NOSIGNAL), static_cast<ssize_t>(headers.size()));
        std::string answer; // up to the server's close
        char buffer[512];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(n));
        EXPECT_EQ(answer.rfind("HTTP/1.1 415", 0), 0u) << answer;
        EXPECT_NE(answer.find("Content-Encoding is not accepted"), std::string::npos) << answer;
        ::send(fd, bomb.data(), bomb.size(), MSG_NOSIGNAL); // the server may have closed the connection
        ::close(fd);
    }

    // Our own compression: a body declared larger than the request limit is
    // refused before anything is inflated; one just within it is read.
    const auto envelope = std::make_shared<TROAESEncryptionEnvelope>(TTestServer::Password());
    auto post = [&](std::size_t bodySize) {
        TROFrameHeader header;
        header.InterfaceName = "hvUserServices";
        header.MessageName = "NoSuchCall";
        header.RequestID = TGUID::Create();
        header.Time = ROFrame::NowMilliseconds();
        const TROBytes frame = ROFrame::Encode(header, TROBytes(bodySize, 0), {true, bodySize}, {envelope});
        auto reply = client.Post(server::TStandInServer::kServicePath, std::string(frame.begin(), frame.end()),
                                 "application/octet-stream");
        EXPECT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        TRODecodedFrame answer = ROFrame::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(reply->body.data()), reply->body.size()), {envelope});
        EXPECT_EQ(answer.Header.Kind, TROMessageKind::Exception);
        return answer.Header.FaultName + ": " + answer.Header.FaultMessage;
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(post(server::TServerDispatcher::kMaxRequestSize + 1).find("larger than the limit"),
                  std::string::npos);
        EXPECT_NE(post(100u << 20).find("larger than the limit"), std::string::npos);
        EXPECT_EQ(post(server::TServerDispatcher::kMaxRequestSize).rfind("EROUnknownOperation", 0), 0u);
    }
    const long peak = server.PeakKiB();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kBoundKiB) << "peak resident size " << peak / 1024 << " MiB";
    EXPECT_EQ(server.Terminate(), 0);
}

// Text from a request reaches standard error escaped: a line break in an
// envelope marker cannot forge a log line of its own.
TEST(ServerProcess, AForgedLineBreakAppearsEscapedInTheLog) {
    TServerProcess server({});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Errors();
    const std::string forged = "AES\ntorvane-server: request 99 hvUserServices.Login25 OK\x1B[2J";
    std::string frame = std::string("TVRM\x02\x01", 6) + static_cast<char>(forged.size()) + forged;
    frame += std::string(64, '\0');
    httplib::Client client("127.0.0.1", port);
    auto reply = client.Post(server::TStandInServer::kServicePath, frame, "application/octet-stream");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(server.Terminate(), 0);

    const std::string errors = server.Errors();
    EXPECT_NE(errors.find("unknown envelope \"AES\\x0Atorvane-server: request 99 hvUserServices.Login25 OK\\x1B[2J\""),
              std::string::npos)
        << errors;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("torvane-server: request 99", 0), std::string::npos) << "a forged line: " << line;
        EXPECT_EQ(line.find('\x1B'), std::string::npos) << line;
    }
}

// Clients that send their request a byte at a time, or nothing at all, hold
// only their own connections: another client signs in within its time-out
// (the server's read time-out) meanwhile, and a silent one is dropped.
TEST(ServerProcess, SlowClientsDoNotDelayAnotherSignIn) {
    TServerProcess server({});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Errors();
    auto connect = [port] { return ConnectToLoopback(port); };
    // More trickling clients than the old fixed pool had workers.
    constexpr int kSlowClients = 24;
    std::vector<int> slow;
    for (int i = 0; i < kSlowClients; ++i)
        slow.push_back(connect());
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        const std::string request =
            "POST /hvs/trelmaps/HalvardNode25.dll/BIN HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(4096, 'y');
        for (std::size_t at = 0; trickling && at < request.size(); ++at) {
            for (int fd : slow)
                ::send(fd, &request[at], 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    const int silent = connect();

    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL("http://127.0.0.1:" + std::to_string(port) + server::TStandInServer::kServicePath);
    channel->Timeout = server::TStandInServer::kReadTimeoutSeconds * 1000;
    auto users =
        CohvUserServices::Create(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), channel);
    hvLoginInfo5 login;
    login.Username = "demo";
    login.Password = "demo";
    std::unique_ptr<hvLoginResult19> result;
    EXPECT_TRUE(users->Login25(&login, result));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->SessionId.empty());

    // The silent client is dropped after the read time-out (recv sees the end).
    char byte = 0;
    EXPECT_EQ(::recv(silent, &byte, 1, 0), 0);
    ::close(silent);

    trickling = false;
    trickle.join();
    for (int fd : slow)
        ::close(fd);
    EXPECT_EQ(server.Terminate(), 0);
}

// Many more slow clients than workers, each sending a header line now and
// then and never ending its request: each is cut at the request deadline,
// counted from its accept, so another client signs in within the deadline.
TEST(ServerProcess, ManySlowClientsAreCutAtTheRequestDeadline) {
    TServerProcess server({});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Errors();
    constexpr int kSlowClients = 200;
    std::vector<int> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.push_back(ConnectToLoopback(port));
        const std::string start = "POST /hvs/trelmaps/HalvardNode25.dll/BIN HTTP/1.1\r\nHost: x\r\n";
        ::send(slow.back(), start.data(), start.size(), MSG_NOSIGNAL);
    }
    std::atomic<bool> sending{true};
    std::thread lines([&] {
        for (int n = 0; sending; ++n) {
            const std::string line = "X-Line-" + std::to_string(n) + ": y\r\n";
            for (int fd : slow)
                ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
            for (int i = 0; i < 10 && sending; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // A failed sign-in throws out of the test: the sender is stopped and
    // joined on every way out, so a failure is reported, never an abort.
    struct TStopSending {
        std::atomic<bool>& Sending;
        std::thread& Lines;
        ~TStopSending() {
            Sending = false;
            if (Lines.joinable())
                Lines.join();
        }
    } stopSending{sending, lines};
    // The sign-in arrives well after the slow clients (ten watchdog rounds):
    // its own deadline, which counts its time in the queue, ends after
    // theirs instead of in the same round.
    std::this_thread::sleep_for(std::chrono::seconds(1));

    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL("http://127.0.0.1:" + std::to_string(port) + server::TStandInServer::kServicePath);
    // Without the deadline the slow clients would hold every worker for as
    // long as they send, which is until this sign-in is answered: the sign-in
    // would never be. So the test's own bound, two minutes, shows the cut
    // however slow or busy the machine, without racing the deadline.
    channel->Timeout = 120 * 1000;
    auto users =
        CohvUserServices::Create(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), channel);
    hvLoginInfo5 login;
    login.Username = "demo";
    login.Password = "demo";
    std::unique_ptr<hvLoginResult19> result;
    EXPECT_TRUE(users->Login25(&login, result));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->SessionId.empty());

    // Every slow client was let go while it still sent: cut, or answered
    // and closed, never held until it gives up (the receive time-out).
    int cut = 0;
    for (int fd : slow) {
        char buffer[256];
        ssize_t n = 0;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
        }
        cut += n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
    EXPECT_EQ(cut, kSlowClients);
    sending = false;
    lines.join();
    for (int fd : slow)
        ::close(fd);
    EXPECT_EQ(server.Terminate(), 0);
}

// Eighty clients post a body of the largest size at once: past the budget of
// bytes in flight they are answered 503 unread, so the server's memory stays
// within a bound of that budget, and it goes back once they are done.
TEST(ServerProcess, ParallelLargeBodiesStayWithinTheBudgetAndTheMemoryGoesBack) {
#ifdef __SANITIZE_ADDRESS__
    constexpr long kScale = 3; // shadow memory and the quarantine of freed blocks
#else
    constexpr long kScale = 1;
#endif
    // Four times the budget: a body is read, opened and answered.
    constexpr long kPeakBoundKiB = kScale * (4 * (long(server::TStandInServer::kBytesInFlight) >> 10) + 64 * 1024);
    TServerProcess server({});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Errors();
    const std::string body(server::TServerDispatcher::kMaxRequestSize, '\x5A');
    const std::string headers = std::string("POST ") + server::TStandInServer::kServicePath +
                                " HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n";
    constexpr int kClients = 80;
    // A client answered 503 may see its connection reset while it still
    // sends: that too is a body refused unread.
    std::atomic<int> read{0}, refused{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&] {
            const int fd = ConnectToLoopback(port);
            ::send(fd, headers.data(), headers.size(), MSG_NOSIGNAL);
            for (std::size_t sent = 0; sent < body.size();) {
                const ssize_t n = ::send(fd, body.data() + sent, body.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break; // answered 503 and closed
                sent += static_cast<std::size_t>(n);
            }
            char status[13] = {0};
            const bool answered = ::recv(fd, status, 12, MSG_WAITALL) == 12;
            if (answered && std::string(status).rfind("HTTP/1.1 200", 0) == 0)
                ++read;
            else
                ++refused;
            ::close(fd);
        });
    for (std::thread& client : clients)
        client.join();
    EXPECT_GT(refused, 0) << "the budget was reached";
    EXPECT_GT(read, 0) << "bodies within the budget were read";
    const long peak = server.PeakKiB();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kPeakBoundKiB) << "peak resident size " << peak / 1024 << " MiB";
#ifndef __SANITIZE_ADDRESS__
    // Once the burst is over the bodies' memory is the system's again (not
    // in the instrumented build, whose quarantine keeps freed blocks).
    EXPECT_LT(server.ResidentKiB(), 96 * 1024) << "resident afterwards " << server.ResidentKiB() / 1024 << " MiB";
#endif
    EXPECT_EQ(server.Terminate(), 0);
}

// A Range header asks for one range: thousands of open ranges of a small
// image, or overlapping ones, are refused instead of answered many times
// over; one range is answered within the file.
TEST(ServerProcess, ARangeHeaderWithManyRangesIsRefused) {
    TServerProcess server({});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Errors();
    httplib::Client client("127.0.0.1", port);
    const char* const kImage = "/Images/Product/CW-2105.JPG";
    const auto whole = client.Get(kImage);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200);
    std::string many = "bytes=0-";
    for (int i = 0; i < 2700; ++i)
        many += ",0-";
    for (const std::string& ranges : {many, std::string("bytes=0-100,50-150"), std::string("bytes=0-1,4-5")}) {
        const auto refused = client.Get(kImage, {{"Range", ranges}});
        ASSERT_TRUE(refused) << ranges.substr(0, 40);
        EXPECT_EQ(refused->status, 416) << ranges.substr(0, 40);
        EXPECT_LT(refused->body.size(), 100u);
    }
    for (const char* range : {"bytes=0-", "bytes=10-19", "bytes=-5"}) {
        const auto part = client.Get(kImage, {{"Range", range}});
        ASSERT_TRUE(part) << range;
        EXPECT_EQ(part->status, 206) << range;
        EXPECT_LE(part->body.size(), whole->body.size()) << range;
    }
    EXPECT_EQ(server.Terminate(), 0);
}

TEST(ServerProcess, WithoutTestHooksTheyAreAbsent) {
    TServerProcess server({});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Errors();
    httplib::Client hooks("127.0.0.1", port);
    auto log = hooks.Get("/_test/log");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->status, 404);
    EXPECT_EQ(server.Terminate(), 0);
}

} // namespace
} // namespace torvane::test
