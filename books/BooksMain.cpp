// torvane-books: the stand-in accounting package on loopback.
//
//   torvane-books --company FILE [--port N] [--test-hooks] [--seed-dir DIR]
//   torvane-books --company FILE --create-company [--seed-dir DIR]
//   torvane-books --register
//
// Serves qbXML for the company file on 127.0.0.1 (port 8472 unless given; 0:
// any free port) and prints "torvane-books: listening on 127.0.0.1:<port>"
// once it serves; SIGINT or SIGTERM stops it. --create-company builds the
// sample company file from the seeds when it does not exist, then exits.
// --register records this program as the installed package (the machine-wide
// root of the user's registry store, where an installer would), then exits.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <pthread.h>

#include "books/BooksCompanyFile.h"
#include "books/BooksHttpServer.h"
#include "platform/Registry.h"
#include "utils/LogText.h"
#include "utils/ProgramOptions.h"

using namespace torvane;
using namespace torvane::books;

namespace {

constexpr int kDefaultPort = 8472;
// The key of this version of the package, as its installer writes it.
constexpr const char* kInstallKey = "Software\\Intuit\\QuickBooks\\1.0\\";

void RegisterInstall() {
    TRegistry registry(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kInstallKey, true))
        throw Exception("cannot open the package's registry key");
    registry.WriteString("path", std::filesystem::canonical("/proc/self/exe").string());
}

constexpr const char* kUsage = "usage: torvane-books --company FILE [--port N] [--test-hooks] [--seed-dir DIR]\n"
                               "       torvane-books --company FILE --create-company [--seed-dir DIR]\n"
                               "       torvane-books --register\n";

} // namespace

int main(int argc, char** argv) {
    int port = kDefaultPort;
    std::string companyFile;
    std::string seedFolder;
    bool create = false;
    bool testHooks = false;
    bool registerInstall = false;
    const std::vector<TProgramOption> options = {
        PortOption("--port", port),
        TextOption("--company", companyFile),
        TextOption("--seed-dir", seedFolder),
        SwitchOption("--create-company", create),
        SwitchOption("--register", registerInstall),
        SwitchOption("--test-hooks", testHooks),
    };
    if (const std::optional<int> exitCode = ReadProgramOptions(argc, argv, "torvane-books", kUsage, options, std::cerr))
        return *exitCode;
    if (registerInstall) {
        try {
            RegisterInstall();
            return 0;
        } catch (const std::exception& error) {
            std::cerr << "torvane-books: " << EscapeForLog(error.what()) << std::endl;
            return 1;
        }
    }
    if (companyFile.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (seedFolder.empty())
        seedFolder = DefaultBooksSeedFolder();

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        if (create) {
            if (CreateCompanyFile(companyFile, seedFolder))
                std::cout << "torvane-books: created " << EscapeForLog(companyFile) << std::endl;
            else
                std::cout << "torvane-books: " << EscapeForLog(companyFile) << " exists; left as it is" << std::endl;
            return 0;
        }
        auto company = OpenCompanyFile(companyFile, seedFolder);
        TBooksHttpServer server(company, std::make_shared<TBooksPackage>());
        server.OnLog = [](const std::string& line) { std::cerr << "torvane-books: " << line << std::endl; };
        TBooksHttpServer::Options options;
        options.Port = port;
        options.TestHooks = testHooks;
        const int bound = server.Start(options);
        std::cout << "torvane-books: listening on " << options.Host << ":" << bound << std::endl;
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "torvane-books: " << EscapeForLog(error.what()) << std::endl;
        return 1;
    }
}
