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

#include <pthread.h>

#include "books/BooksCompanyFile.h"
#include "books/BooksHttpServer.h"
#include "platform/Registry.h"
#include "utils/LogText.h"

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

void Usage() {
    std::cerr << "usage: torvane-books --company FILE [--port N] [--test-hooks] [--seed-dir DIR]\n"
                 "       torvane-books --company FILE --create-company [--seed-dir DIR]\n"
                 "       torvane-books --register\n";
}

bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(text);
    return port <= 65535;
}

} // namespace

int main(int argc, char** argv) {
    int port = kDefaultPort;
    std::string companyFile;
    std::string seedFolder;
    bool create = false;
    bool testHooks = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            if (!ParsePort(argv[++i], port)) {
                std::cerr << "torvane-books: invalid port \"" << EscapeForLog(argv[i]) << "\"\n";
                return 2;
            }
        } else if (arg == "--company" && hasValue) {
            companyFile = argv[++i];
        } else if (arg == "--seed-dir" && hasValue) {
            seedFolder = argv[++i];
        } else if (arg == "--create-company") {
            create = true;
        } else if (arg == "--register") {
            try {
                RegisterInstall();
                return 0;
            } catch (const std::exception& error) {
                std::cerr << "torvane-books: " << EscapeForLog(error.what()) << std::endl;
                return 1;
            }
        } else if (arg == "--test-hooks") {
            testHooks = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    if (companyFile.empty()) {
        Usage();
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
