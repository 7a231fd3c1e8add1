// torvane-books as a process on an ephemeral loopback port: it creates the
// sample company file, serves the kit over a remote connection, takes its
// test hooks over HTTP and stops on SIGTERM, promptly during a burst too.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksPackage.h"
#include "platform/Base64.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/uQBPackage.h"
#include "server/ServerDatabase.h"
#include "tests/books/BooksRequestTexts.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/support/TestHome.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child runs
// in the test's own environment.
extern char** environ;

namespace torvane::test {
namespace {

// The program is looked for in the stage folder, or in the current folder when the variable is not
// set, so the path may be relative.
std::string Program() {
    const char* stage = std::getenv("TORVANE_STAGE_DIR");
    return std::string(stage ? stage : ".") + "/torvane-books";
}

// Runs the program with the arguments, its output in folder/out.txt; returns
// the process id.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& folder) {
    // The strings are complete before pointers into them are taken: adding to args afterwards
    // could move them and leave argv dangling. They live until posix_spawn has returned, which is
    // as long as they are needed.
    std::vector<std::string> args = {Program()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads nothing and writes to two files of its own. The folder must end with a
    // slash, because the file names are simply appended. Both files are emptied at each start, so
    // ListeningPort does not find the line of an earlier run in the same folder.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and pid means something only when that is 0.
    // The actions are released before the check, so the throwing path releases them too.
    const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

// A file that does not exist reads as an empty text, which lets callers poll for output that has
// not been written yet.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The port the program started in folder says it listens on; 0 when it
// says none within 20 s.
int ListeningPort(const std::string& folder) {
    const std::regex line("listening on 127\\.0\\.0\\.1:([0-9]+)");
    // 400 rounds of 50 ms make the 20 s. The file is read from its start each time, so a line that
    // was incomplete in one round is found in a later one.
    for (int i = 0; i < 400; ++i) {
        std::smatch match;
        const std::string out = ReadAll(folder + "out.txt");
        if (std::regex_search(out, match, line))
            return std::stoi(match[1].str());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// Waits for the process to end and reaps it, so it can be called once for a process id. A process
// ended by a signal gives -1, which keeps a crash from passing for exit status 0.
int ExitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BooksProcess, CreatesServesTakesHooksAndStops) {
    TestHome home;
    home.WriteConfig(DefaultTestConfig());
    const std::string company = home.Path() + "Shop.qbw";
    ASSERT_EQ(ExitStatus(Spawn({"--company", company, "--create-company"}, home.Path())), 0);
    EXPECT_TRUE(std::filesystem::exists(company));
    EXPECT_EQ(ExitStatus(Spawn({"--company", company, "--create-company"}, home.Path())), 0) << "left as it is";
    // Without --create-company a company file that does not exist is an error, not a reason to
    // make one.
    EXPECT_NE(ExitStatus(Spawn({"--company", home.Path() + "None.qbw", "--port", "0"}, home.Path())), 0);

    // Port 0 lets the system choose a free port, so tests running side by side do not collide; the
    // port chosen is then read from the program's output.
    const pid_t server = Spawn({"--company", company, "--port", "0", "--test-hooks"}, home.Path());
    const int port = ListeningPort(home.Path());
    ASSERT_NE(port, 0) << ReadAll(home.Path() + "err.txt");
    // No core of the serving process: it would hold card numbers in full.
    const std::string proc = "/proc/" + std::to_string(server) + "/";
    EXPECT_TRUE(std::regex_search(ReadAll(proc + "limits"), std::regex("Max core file size +0 +0 ")))
        << ReadAll(proc + "limits");
    struct stat status {};
    // Root is left out because its processes' files belong to user 0 in any case, so the check
    // would prove nothing.
    if (::geteuid() != 0 && ::stat((proc + "status").c_str(), &status) == 0) {
        EXPECT_EQ(status.st_uid, 0u) << "a dumpable process's files are its owner's";
    }
    const std::string connection = "URL='127.0.0.1:" + std::to_string(port) + "' User='Admin' Password='books-demo'";

    TibqCompany shop;
    shop.QBConnectionString = connection;
    shop.GetCompanyInfo();
    EXPECT_EQ(shop.CompanyName, "Demo Mobile Electronics");

    httplib::Client hooks("127.0.0.1", port);
    // The hook takes the request's name, the status code and the message, one on each line.
    ASSERT_EQ(hooks.Post("/_test/error", "CompanyQueryRq\n611\nFirst access.", "text/plain")->status, 200);
    try {
        shop.GetCompanyInfo();
        ADD_FAILURE() << "no injected error";
    } catch (const EibqCompany& error) {
        EXPECT_EQ(std::string(error.what()), "611: First access.");
    }
    // The package now speaks 3.0 at most, so the same query sent as 4.1 must come back with code
    // 751.
    ASSERT_EQ(hooks.Post("/_test/version", "3.0", "text/plain")->status, 200);
    shop.QBXMLVersion = "4.1";
    try {
        shop.GetCompanyInfo();
        ADD_FAILURE() << "4.1 accepted";
    } catch (const EibqCompany& error) {
        EXPECT_EQ(error.Code(), 751);
    }
    EXPECT_EQ(hooks.Post("/_test/version", "x", "text/plain")->status, 400);
    // An add's answer lost after its commit: the kit takes the kept answer.
    ASSERT_EQ(hooks.Post("/_test/lose-answer", "CustomerAddRq\n1", "text/plain")->status, 200);
    EXPECT_EQ(hooks.Post("/_test/lose-answer", "CustomerAddRq\nx", "text/plain")->status, 400);
    TibqCustomer added;
    added.QBConnectionString = connection;
    added.CustomerName = "Answer Lost Once";
    ASSERT_NO_THROW(added.Add());
    // The id comes only from an answer, so having one shows that the kit got hold of the add's
    // answer after all.
    EXPECT_FALSE(added.CustomerId.empty());
    const auto log = hooks.Get("/_test/log");
    ASSERT_TRUE(log);
    std::istringstream lines(log->body);
    std::string first;
    std::getline(lines, first);
    // The last tab splits the entry: the request's text in Base64 follows it, the readable fields
    // stand before it. The first entry is the company query made before QBXMLVersion was set to
    // 4.1, hence its 2.1.
    EXPECT_EQ(first.substr(0, first.rfind('\t')), "1\t2.1\tCompanyQueryRq\t0");
    std::string text;
    ASSERT_TRUE(Base64Decode(first.substr(first.rfind('\t') + 1), text));
    EXPECT_NE(text.find("<CompanyQueryRq></CompanyQueryRq>"), std::string::npos);
    EXPECT_EQ(log->body.find("books-demo"), std::string::npos);

    // A refused password is logged by user name only.
    TibqCompany intruder;
    intruder.QBConnectionString = "URL='127.0.0.1:" + std::to_string(port) + "' User='Admin' Password='guess-1234'";
    EXPECT_THROW(intruder.GetCompanyInfo(), EibqCompany);

    kill(server, SIGTERM);
    EXPECT_EQ(ExitStatus(server), 0);
    // Read after the process has ended, so that whatever it wrote is in the file.
    const std::string errors = ReadAll(home.Path() + "err.txt");
    EXPECT_NE(errors.find("refused a request for user \"Admin\""), std::string::npos) << errors;
    EXPECT_EQ(errors.find("guess-1234"), std::string::npos);
}

// SIGTERM during a burst of long query sets, one user's write set in
// flight: the program ends promptly (its waiting sets turned away, its
// running ones stopped, its connections ended), and the company file it
// leaves is whole, the write set in it whole or not at all.
TEST(BooksProcess, StopsPromptlyDuringABurstLeavingTheCompanyFileWhole) {
    TestHome home;
    home.WriteConfig(DefaultTestConfig());
    const std::string company = home.Path() + "Shop.qbw";
    ASSERT_EQ(ExitStatus(Spawn({"--company", company, "--create-company"}, home.Path())), 0);
    {
        // The block closes the company file before the program opens it. The 100000 invoices make
        // each scanning query slow, and Clerk gives the write set an owner of its own, outside
        // Admin's share.
        const auto file = books::OpenCompanyFile(company);
        AddInvoices(*file, 100000);
        AddRemoteUser(*file, "Clerk");
    }
    const pid_t server = Spawn({"--company", company, "--port", "0"}, home.Path());
    const int port = ListeningPort(home.Path());
    ASSERT_NE(port, 0) << ReadAll(home.Path() + "err.txt");

    // Two of Admin's sets run, eight wait; the rest are turned away.
    constexpr std::size_t kBurst = 32;
    // Admin's sets that can be held at once, running or waiting: 2 + 8 = 10. Of the burst's 32,
    // the other 22 must be answered early.
    constexpr std::size_t kInWork =
        books::TBooksPackage::kSetsAtOncePerOwner + books::TBooksPackage::kWaitingSetsPerOwner;
    const std::string longSet = ContinuingSetText(ManyTimes(kQueryScanningInvoices, 500));
    std::vector<std::unique_ptr<TRawBooksClient>> burst;
    for (std::size_t i = 0; i < kBurst; ++i)
        burst.push_back(std::make_unique<TRawBooksClient>(port, "Admin", longSet));
    // The 400 adds travel as one message set with one id, and their common name prefix is what the
    // count at the end looks for.
    std::string adds;
    for (int i = 0; i < 400; ++i)
        adds += CustomerAddText("Stopped Buyer " + std::to_string(i));
    TRawBooksClient writer(port, "Clerk", WithQBMessageSetID(QBXMLRequestText("2.1", adds), NewQBMessageSetID()));
    const auto answered = [&] {
        return std::count_if(burst.begin(), burst.end(), [](const auto& client) { return client->Answered(); });
    };
    // Waits up to 30 s (3000 rounds of 10 ms) for the 22 sets turned away. Once they are answered,
    // the ten left are running or waiting, which is the state the signal is meant to meet.
    for (int i = 0; i < 3000 && answered() < static_cast<std::ptrdiff_t>(kBurst - kInWork); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(answered(), static_cast<std::ptrdiff_t>(kBurst - kInWork)) << "the burst is in work";

    kill(server, SIGTERM);
    // Half a minute at most, however busy the machine: it ends at once.
    int status = 0;
    pid_t ended = 0;
    // WNOHANG makes waitpid return 0 while the program still runs, so a program that does not stop
    // fails the test instead of hanging it.
    for (int i = 0; i < 3000 && ended == 0; ++i) {
        ended = waitpid(server, &status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        ADD_FAILURE() << "still running after SIGTERM";
        // The process is ended and reaped even on failure, so that it no longer holds the company
        // file when that is opened below.
        kill(server, SIGKILL);
        waitpid(server, &status, 0);
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(home.Path() + "err.txt");
    }
    // The clients are kept until here so that their connections were still open while the program
    // stopped.
    burst.clear();

    server::TServerDatabase file(home.Path(), books::DefaultBooksSeedFolder(), "Shop.qbw", server::TOpenCheck::None);
    EXPECT_EQ(file.IntegrityProblems(), "");
    server::TSqlStatement stopped = file.Prepare("SELECT count(*) FROM customers WHERE name LIKE 'Stopped Buyer %'");
    ASSERT_TRUE(stopped.Step());
    // Whether the set was committed before the signal is a matter of timing, so both ends are
    // right; a number in between would be a set written in part.
    EXPECT_TRUE(stopped.Int(0) == 0 || stopped.Int(0) == 400) << stopped.Int(0) << " of the set's 400 adds";
}

TEST(BooksProcess, RegistersItselfAsTheInstalledPackage) {
    TestHome home;
    // Nothing is registered in the new home, so the path found below can only come from the
    // program's own run.
    EXPECT_EQ(GetQuickBooksExecutablePath(), "");
    EXPECT_EQ(ExitStatus(Spawn({"--register"}, home.Path())), 0) << ReadAll(home.Path() + "err.txt");
    // Program() may be relative or lead through a link, while the registered path is absolute and
    // resolved, so the expected one is made canonical first.
    EXPECT_EQ(GetQuickBooksExecutablePath(), std::filesystem::canonical(Program()).string());
}

} // namespace
} // namespace torvane::test
