#include "platform/net/NetClient.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/TestHome.h"

extern char** environ;

namespace torvane {
namespace {

constexpr std::size_t kBigSize = 64 * 1024;

// A port on loopback that nothing listens on: bound once to learn a free
// number, then closed again.
int ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

// The server the client talks to: plain answers, an echo, error statuses,
// redirects, large bodies and a body that stops half-way until released.
class NetClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/hello",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Seen-Test", req.get_header_value("X-Test"));
            res.set_content(req.body, req.get_header_value("Content-Type").c_str());
        });
        server_.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.remote_port), "text/plain");
        });
        server_.Get("/teapot", [](const httplib::Request&, httplib::Response& res) {
            res.status = 418;
            res.set_content("no coffee", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBigSize, 'b'), "application/octet-stream");
        });
        // The same body without a stated length: only the bytes tell.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                const std::string piece(1024, 'c');
                for (std::size_t i = 0; i < kBigSize / piece.size(); ++i)
                    if (!sink.write(piece.data(), piece.size()))
                        return false;
                sink.done();
                return true;
            });
        });
        // Headers and one byte, then nothing until the test ends or the client leaves.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                if (!sink.write("x", 1))
                    return false;
                while (!release_ && sink.is_writable())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                sink.done();
                return true;
            });
        });
        auto redirect = [this](const std::string& from, const std::string& to) {
            server_.Get(from, [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to); });
        };
        redirect("/to-hello", "/hello");
        redirect("/to-ftp", "ftp://127.0.0.1/file");
        redirect("/to-file", "file:///etc/hostname");
        redirect("/loop", "/loop");

        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 1000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(server_.is_running());
    }

    void TearDown() override {
        release_ = true;
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> release_{false};
};

// Runs the call and gives the failure it raised (none: a failed expectation).
ENetError CatchNetError(const std::function<void()>& call) {
    try {
        call();
    } catch (const ENetError& error) {
        return error;
    }
    ADD_FAILURE() << "the call did not fail";
    return ENetError(TNetErrorKind::Other, "no failure");
}

TEST_F(NetClientTest, GetAndPostDeliverBodyStatusAndHeaders) {
    TNetClient client;
    TNetStringSink page;
    const TNetResponse got = client.Get(Url("/hello"), page);
    EXPECT_EQ(got.Status, 200);
    EXPECT_EQ(page.Text(), "hello");
    EXPECT_EQ(got.ContentType, "text/plain");
    EXPECT_EQ(got.BodySize, 5u);

    // Bodies travel byte for byte, an empty one included; extra headers arrive.
    for (const std::string& body : {std::string("a\0b\xff\r\n", 6), std::string()}) {
        TNetStringSink echo;
        const TNetResponse posted =
            client.Post(Url("/echo"), body, {{"Content-Type", "application/x-test"}, {"X-Test", "seen"}}, echo);
        EXPECT_EQ(posted.Status, 200);
        EXPECT_EQ(echo.Text(), body);
        EXPECT_EQ(posted.ContentType, "application/x-test");
    }
}

TEST_F(NetClientTest, StreamsIntoAFile) {
    test::TestHome home;
    const std::string fileName = home.Path() + "download.bin";
    TNetClient client;
    {
        TNetFileSink file(fileName);
        client.Get(Url("/big-chunked"), file);
        file.Close();
    }
    std::ifstream in(fileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::string(kBigSize, 'c'));

    EXPECT_THROW(TNetFileSink(home.Path() + "no-such-folder/file"), Exception);
}

TEST_F(NetClientTest, RedirectsAreFollowedOnlyWhenAllowed) {
    TNetClient client;
    TNetStringSink unfollowed;
    const TNetResponse answered = client.Get(Url("/to-hello"), unfollowed);
    EXPECT_EQ(answered.Status, 302);
    // Where it leads, for a caller that follows it itself.
    EXPECT_EQ(answered.RedirectUrl, Url("/hello"));

    client.MaxRedirects = 3;
    TNetStringSink followed;
    const TNetResponse response = client.Get(Url("/to-hello"), followed);
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(followed.Text(), "hello");
    EXPECT_EQ(response.EffectiveUrl, Url("/hello"));
    EXPECT_EQ(response.RedirectUrl, "");
}

TEST_F(NetClientTest, PublicAddressesOnlyRefusesThisMachineAndPrivateNetworks) {
    std::atomic<int> seen{0};
    server_.set_logger([&seen](const httplib::Request&, const httplib::Response&) { ++seen; });
    TNetClient client;
    client.PublicAddressesOnly = true;
    client.ConnectTimeoutMs = 500;
    const std::string port = std::to_string(port_);
    for (const std::string& url :
         {Url("/hello"), "http://localhost:" + port + "/hello", "http://[::ffff:127.0.0.1]:" + port + "/hello",
          std::string("http://10.0.0.1/"), std::string("http://172.16.0.1/"), std::string("http://192.168.1.1/"),
          std::string("http://169.254.169.254/"), std::string("http://[fe80::1]/"), std::string("http://[fd00::1]/"),
          std::string("http://100.64.0.1/")}) {
        TNetStringSink page;
        const ENetError error = CatchNetError([&] { client.Get(url, page); });
        EXPECT_EQ(error.Kind(), TNetErrorKind::HostUnreachable) << url;
    }
    EXPECT_EQ(seen, 0);
    // Off (the default), the same client reaches the local server again.
    client.PublicAddressesOnly = false;
    TNetStringSink page;
    client.Get(Url("/hello"), page);
    EXPECT_EQ(page.Text(), "hello");
    // The server logs a request only after its answer is sent.
    for (int wait = 0; wait < 1000 && seen == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(seen, 1);
    // On again, the connection that call kept open is not reused.
    client.PublicAddressesOnly = true;
    TNetStringSink again;
    EXPECT_EQ(CatchNetError([&] { client.Get(Url("/hello"), again); }).Kind(), TNetErrorKind::HostUnreachable);
    EXPECT_EQ(seen, 1);
}

TEST_F(NetClientTest, FailuresCarryTheirKind) {
    const int closedPort = ClosedLoopbackPort();
    ASSERT_GT(closedPort, 0);
    struct Case {
        const char* Name;
        std::string Url;
        std::function<void(TNetClient&)> Setup;
        TNetErrorKind Kind;
        long Status;
        // The request went out before the failure.
        bool Sent;
    };
    const Case cases[] = {
        {"error status", Url("/teapot"), {}, TNetErrorKind::HttpStatus, 418, true},
        {"unknown path", Url("/nowhere"), {}, TNetErrorKind::HttpStatus, 404, true},
        {"nothing listens",
         "http://127.0.0.1:" + std::to_string(closedPort) + "/",
         {},
         TNetErrorKind::HostUnreachable,
         0,
         false},
        {"stalled body", Url("/stall"), [](TNetClient& c) { c.StallTimeoutSeconds = 1; }, TNetErrorKind::TimedOut, 0,
         true},
        {"whole call too long", Url("/stall"), [](TNetClient& c) { c.TimeoutMs = 300; }, TNetErrorKind::TimedOut, 0,
         true},
        {"stated length over the limit", Url("/big"), [](TNetClient& c) { c.MaxBodySize = 1000; },
         TNetErrorKind::TooLarge, 0, true},
        {"streamed body over the limit", Url("/big-chunked"), [](TNetClient& c) { c.MaxBodySize = 1000; },
         TNetErrorKind::TooLarge, 0, true},
        {"redirect to ftp", Url("/to-ftp"), [](TNetClient& c) { c.MaxRedirects = 5; }, TNetErrorKind::Protocol, 0,
         true},
        {"redirect to a local file", Url("/to-file"), [](TNetClient& c) { c.MaxRedirects = 5; },
         TNetErrorKind::Protocol, 0, true},
        {"endless redirects", Url("/loop"), [](TNetClient& c) { c.MaxRedirects = 5; }, TNetErrorKind::Protocol, 0,
         true},
        {"not an http address", "file:///etc/hostname", {}, TNetErrorKind::Protocol, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TNetClient client;
        if (c.Setup)
            c.Setup(client);
        TNetStringSink sink;
        const ENetError error = CatchNetError([&] { client.Get(c.Url, sink); });
        EXPECT_EQ(NetErrorKindName(error.Kind()), std::string(NetErrorKindName(c.Kind))) << error.what();
        EXPECT_EQ(error.HttpStatus(), c.Status);
        EXPECT_EQ(error.RequestSent(), c.Sent);
        EXPECT_EQ(NetFailureKind(error), c.Kind);
        // Nothing beyond the limit, nothing of an error page, nothing of a refused target.
        EXPECT_LE(sink.Text().size(), 1000u);
        EXPECT_EQ(sink.Text().find("no coffee"), std::string::npos);
    }
    EXPECT_EQ(NetFailureKind(std::runtime_error("not a network failure")), std::nullopt);
}

TEST_F(NetClientTest, AnErrorStatusCanBeReadLikeAnyAnswer) {
    TNetClient client;
    client.FailOnHttpError = false;
    TNetStringSink sink;
    EXPECT_EQ(client.Get(Url("/teapot"), sink).Status, 418);
    EXPECT_EQ(sink.Text(), "no coffee");
}

TEST_F(NetClientTest, TheCallerStopsATransferFromItsCallbacks) {
    // A cancel query that turns true once the first byte came.
    {
        TNetClient client;
        std::int64_t downloaded = 0;
        client.OnProgress = [&](const TNetProgress& progress) { downloaded = progress.Downloaded; };
        client.CancelRequested = [&] { return downloaded > 0; };
        TNetStringSink sink;
        const ENetError error = CatchNetError([&] { client.Get(Url("/stall"), sink); });
        EXPECT_EQ(error.Kind(), TNetErrorKind::Cancelled);
        EXPECT_EQ(sink.Text(), "x");
    }
    // An exception of a callback or of the sink reaches the caller as it is.
    {
        TNetClient client;
        client.OnProgress = [](const TNetProgress& progress) {
            if (progress.Downloaded > 0)
                throw std::runtime_error("stopped by the window");
        };
        TNetStringSink sink;
        try {
            client.Get(Url("/stall"), sink);
            FAIL() << "no failure";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "stopped by the window");
        }
    }
    {
        struct FullDisk : INetSink {
            void Write(std::string_view) override { throw Exception("Cannot write file \"x\"."); }
        } sink;
        TNetClient client;
        try {
            client.Get(Url("/hello"), sink);
            FAIL() << "no failure";
        } catch (const ENetError&) {
            FAIL() << "the sink's failure was replaced";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "Cannot write file \"x\".");
        }
    }
}

TEST_F(NetClientTest, OneClientKeepsItsConnectionAndRefusesANestedCall) {
    TNetClient client;
    TNetStringSink first;
    TNetStringSink second;
    client.Get(Url("/port"), first);
    // An error answer and a POST in between do not cost the connection.
    EXPECT_THROW(client.Get(Url("/nowhere"), second), ENetError);
    TNetStringSink posted;
    client.Post(Url("/echo"), "ping", {}, posted);
    client.Get(Url("/port"), second);
    EXPECT_FALSE(first.Text().empty());
    EXPECT_EQ(first.Text(), second.Text()) << "the second call opened a new connection";

    TNetClient other;
    TNetStringSink third;
    other.Get(Url("/port"), third);
    EXPECT_NE(third.Text(), first.Text());

    // A call from inside a running one would share its handle: refused.
    TNetStringSink inner;
    client.OnProgress = [&](const TNetProgress&) { client.Get(Url("/hello"), inner); };
    const ENetError error = CatchNetError([&] { client.Get(Url("/hello"), second); });
    EXPECT_EQ(error.Kind(), TNetErrorKind::Other);
    EXPECT_TRUE(inner.Text().empty());
}

TEST_F(NetClientTest, RequestHeadersCannotSmuggleLines) {
    TNetClient client;
    TNetStringSink sink;
    for (const TNetHeaders& headers : {TNetHeaders{{"X-Test", "a\r\nX-Other: b"}}, TNetHeaders{{"X-Bad\nName", "v"}},
                                       TNetHeaders{{"", "v"}}, TNetHeaders{{"X-Colon:", "v"}}}) {
        const ENetError error = CatchNetError([&] { client.Post(Url("/echo"), "body", headers, sink); });
        EXPECT_EQ(error.Kind(), TNetErrorKind::Other);
    }
    EXPECT_TRUE(sink.Text().empty());
}

// A certificate made for the test (openssl, run with an argument list), in
// folder/cert.pem and folder/key.pem; false when it could not be made.
bool MakeCertificate(const std::string& folder) {
    std::vector<std::string> args = {"openssl",
                                     "req",
                                     "-x509",
                                     "-newkey",
                                     "ec",
                                     "-pkeyopt",
                                     "ec_paramgen_curve:prime256v1",
                                     "-nodes",
                                     "-keyout",
                                     folder + "key.pem",
                                     "-out",
                                     folder + "cert.pem",
                                     "-days",
                                     "2",
                                     "-subj",
                                     "/CN=127.0.0.1",
                                     "-addext",
                                     "subjectAltName=IP:127.0.0.1"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(NetClientTls, CertificatesAreVerifiedAgainstTheSystemsOrTheGivenAuthorities) {
    const std::string folder = test::MakeTempFolder("torvane-net-tls-");
    if (!MakeCertificate(folder))
        GTEST_SKIP() << "openssl could not make a test certificate";
    httplib::SSLServer server((folder + "cert.pem").c_str(), (folder + "key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    // Refused handshakes and the kept-alive connection end soon, so Stop does not wait.
    server.set_read_timeout(1, 0);
    server.set_keep_alive_timeout(1);
    server.Get("/hello",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/hello";

    TNetClient client;
    TNetStringSink untrusted;
    EXPECT_EQ(CatchNetError([&] { client.Get(url, untrusted); }).Kind(), TNetErrorKind::Protocol)
        << "a certificate no system authority signed";
    client.CAFile = folder + "missing.pem";
    EXPECT_EQ(CatchNetError([&] { client.Get(url, untrusted); }).Kind(), TNetErrorKind::Protocol);
    EXPECT_TRUE(untrusted.Text().empty());
    client.CAFile = folder + "cert.pem";
    TNetStringSink trusted;
    EXPECT_EQ(client.Get(url, trusted).Status, 200);
    EXPECT_EQ(trusted.Text(), "hello");

    server.stop();
    serving.join();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace torvane
