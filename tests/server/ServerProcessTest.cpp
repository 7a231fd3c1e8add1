// torvane-server as a separate process on an ephemeral loopback port: it
// prints its port, seeds its own data folder, answers calls, serves the test
// hooks when asked to, logs refused requests without secrets, and stops on
// SIGTERM.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <httplib.h>

#include "tests/server/ServerTestSupport.h"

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

    // The port from the start line, or 0 when none came within 20 s.
    int WaitForPort() {
        const std::regex line("listening on 127\\.0\\.0\\.1:([0-9]+)");
        for (int i = 0; i < 2000; ++i) {
            std::smatch m;
            const std::string out = ReadAll(folder_ + "out.txt");
            if (std::regex_search(out, m, line))
                return std::stoi(m[1]);
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = 0;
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
    std::string DataFolder() const { return folder_ + "data/"; }

private:
    std::string folder_;
    pid_t pid_ = 0;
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
