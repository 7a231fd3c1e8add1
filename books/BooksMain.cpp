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
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksHttpServer.h"
#include "platform/CoreDumps.h"
#include "platform/Registry.h"
#include "server/GuardedHttpServer.h"
#include "utils/LogText.h"
#include "utils/ProgramOptions.h"
#include "utils/StandInProgram.h"

using namespace torvane;
using namespace torvane::books;

namespace {

constexpr const char* kProgram = "torvane-books";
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
    DisableCoreDumps();
    server::GiveLargeBodiesBack();
    TStandInCommandLine line;
    line.Port = kDefaultPort;
    std::string companyFile;
    bool create = false;
    bool registerInstall = false;
    std::vector<TProgramOption> options = StandInOptions(line);
    options.push_back(TextOption("--company", companyFile));
    options.push_back(SwitchOption("--create-company", create));
    options.push_back(SwitchOption("--register", registerInstall));
    if (const std::optional<int> exitCode = ReadProgramOptions(argc, argv, kProgram, kUsage, options, std::cerr))
        return *exitCode;
    if (registerInstall)
        return RunReportingErrors(kProgram, [] {
            RegisterInstall();
            return 0;
        });
    if (companyFile.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (line.SeedFolder.empty())
        line.SeedFolder = DefaultBooksSeedFolder();

    BlockStopSignals();
    return RunReportingErrors(kProgram, [&] {
        if (create) {
            if (CreateCompanyFile(companyFile, line.SeedFolder))
                std::cout << "torvane-books: created " << EscapeForLog(companyFile) << std::endl;
            else
                std::cout << "torvane-books: " << EscapeForLog(companyFile) << " exists; left as it is" << std::endl;
            return 0;
        }
        auto company = OpenCompanyFile(companyFile, line.SeedFolder);
        TBooksHttpServer server(company, std::make_shared<TBooksPackage>());
        server.OnLog = [](const std::string& message) { std::cerr << "torvane-books: " << message << std::endl; };
        ServeUntilStopped(kProgram, server, line);
        return 0;
    });
}
