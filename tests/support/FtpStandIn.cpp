/*
 * Runs a Python FTP server as a child process for as long as the object lives. The constructor
 * makes a temporary folder, starts the script with its output on a pipe, and returns only once the
 * script has named its port, so the URL can be used at once. Commands are read back from a log
 * file in that folder. The destructor stops the child and then removes the folder.
 */
#include "tests/support/FtpStandIn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tests/support/TestHome.h"

// POSIX leaves this declaration to the program; passing it on gives the child the same
// environment.
extern char** environ;

namespace torvane::test {

namespace {

std::string ScriptPath() {
    const char* source = std::getenv("TORVANE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tools/ftp_standin.py";
}

} // namespace

TFtpStandIn::TFtpStandIn(const std::string& user, const std::string& password, bool refuseDelete, bool tls) {
    folder_ = MakeTempFolder("torvane-ftp-");
    const std::string& folder = folder_;
    root_ = folder + "root/";
    log_ = folder + "commands.log";
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("No pipe for the FTP stand-in.");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy onto standard output must come before both pipe ends are closed, as the actions run
    // in the order they were added.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "server.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> args = {"/usr/bin/python3", ScriptPath(), "--root", root_, "--user", user,
                                     "--password",       password,     "--log",  log_};
    if (refuseDelete)
        args.push_back("--refuse-delete");
    if (tls) {
        certificate_ = folder + "tls/cert.pem";
        args.insert(args.end(), {"--tls-cert", certificate_, "--tls-key", folder + "tls/key.pem"});
    }
    // These pointers go into the strings of args, so args must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this end left open, a child that died early would never give end of file, and the read
    // loop would sit out its whole wait.
    close(out[1]);
    // A constructor that throws gets no destructor call, so the pipe and the folder are cleaned up
    // by hand.
    if (spawned != 0) {
        close(out[0]);
        pid_ = -1;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw std::runtime_error("The FTP stand-in could not be started.");
    }
    // Its first line names the port once it listens.
    std::string line;
    pollfd wait{out[0], POLLIN, 0};
    // The line may arrive in pieces. The 15 seconds apply to each wait, not to the whole start.
    while (line.find('\n') == std::string::npos && poll(&wait, 1, 15000) > 0) {
        char buffer[64];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    // "PORT 2121" gives 2121: the number starts after five characters.
    if (line.rfind("PORT ", 0) == 0)
        port_ = std::atoi(line.c_str() + 5);
    if (port_ <= 0) {
        // The error text is read before the folder that holds it is removed.
        std::ifstream err(folder + "server.err");
        std::stringstream text;
        text << err.rdbuf();
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw std::runtime_error("The FTP stand-in did not start: " + text.str());
    }
}

TFtpStandIn::~TFtpStandIn() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waiting reaps the child and keeps the folder in place until it has ended.
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string TFtpStandIn::Url() const { return "ftp://127.0.0.1:" + std::to_string(port_) + "/"; }

// The file is read afresh on each call; one that can't be opened gives an empty string.
std::string TFtpStandIn::Log() const {
    std::ifstream file(log_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace torvane::test
