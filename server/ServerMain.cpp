// torvane-server: the stand-in for the maker's server on loopback.
//
//   torvane-server [--port N] [--data-dir DIR] [--seed-dir DIR] [--test-hooks]
//
// The port defaults to the content host's port in torvane.conf (0: any free
// port); the line "torvane-server: listening on 127.0.0.1:<port>" is printed
// once it serves. SIGINT or SIGTERM stops it.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <pthread.h>

#include "content/tables/ContentTableRules.h"
#include "platform/Paths.h"
#include "platform/TorvaneConfig.h"
#include "server/DocumentsHost.h"
#include "server/HomePages.h"
#include "server/LogThrottle.h"
#include "server/SeedFolders.h"
#include "server/ServerServices.h"
#include "server/StandInServer.h"
#include "server/TranslationService.h"
#include "server/UpdateDownloads.h"
#include "utils/LogText.h"
#include "utils/ProgramOptions.h"

using namespace torvane;
using namespace torvane::server;

namespace {

constexpr const char* kUsage = "usage: torvane-server [--port N] [--data-dir DIR] [--seed-dir DIR] [--test-hooks]\n";

// SessionIdleMinutes of torvane.conf: 1 to 10080 (a week), 30 when absent.
std::chrono::minutes SessionIdleTimeout(const TorvaneConfig& config) {
    const std::string text = Trim(config.GetOr(TorvaneConfig::kSessionIdleMinutes, ""));
    if (text.empty())
        return TServerSessions::kDefaultIdleTimeout;
    if (text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1 ||
        std::stoi(text) > 10080)
        throw EConfigError(Format("%s in \"%s\" must be a number of minutes from 1 to 10080.",
                                  TorvaneConfig::kSessionIdleMinutes, config.Path().c_str()));
    return std::chrono::minutes(std::stoi(text));
}

} // namespace

int main(int argc, char** argv) {
    int port = -1;
    std::string dataFolder;
    std::string seedFolder;
    bool testHooks = false;
    const std::vector<TProgramOption> options = {
        PortOption("--port", port),
        TextOption("--data-dir", dataFolder),
        TextOption("--seed-dir", seedFolder),
        SwitchOption("--test-hooks", testHooks),
    };
    if (const std::optional<int> exitCode =
            ReadProgramOptions(argc, argv, "torvane-server", kUsage, options, std::cerr))
        return *exitCode;

    // Signals are taken by sigwait below, on this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        // The content tables' rules classes, before any table or business
        // processor asks for them.
        RegisterContentTableRules();
        const TorvaneConfig& config = TorvaneConfig::Current();
        if (port < 0) {
            port = SplitHostPort(config.GetOr(TorvaneConfig::kContentHost, "")).Port;
            if (port == 0)
                port = 80;
        }
        if (dataFolder.empty())
            dataFolder = paths::DataHome() + "torvane-server/";
        if (seedFolder.empty())
            seedFolder = StandInSeedFolder();

        const std::chrono::minutes idleTimeout = SessionIdleTimeout(config);

        auto database = std::make_shared<TServerDatabase>(dataFolder, seedFolder);
        auto dispatcher = std::make_shared<TServerDispatcher>(config.Get(TorvaneConfig::kEnvelopePassword), database);
        // A flood of bad requests must not flood the error output.
        auto log = std::make_shared<TLogThrottle>(
            [](const std::string& line) { std::cerr << "torvane-server: " << line << std::endl; });
        dispatcher->OnLog = [log](const std::string& line) { log->Log(line); };
        RegisterServerServices(*dispatcher)->SetIdleTimeout(idleTimeout);

        TStandInServer server(dispatcher);
        RegisterHomePages(server.Http());
        RegisterTranslationService(server.Http());
        RegisterSampleUpdateDownloads(server.Http(), seedFolder);
        if (testHooks) {
            RegisterDocumentsHostTestFiles(server.Http());
            RegisterForumSiteTestFiles(server.Http());
        }
        RegisterSampleDocumentsHost(server.Http(), seedFolder);
        RegisterForumSite(server.Http(), seedFolder);
        TStandInServer::Options options;
        options.Port = port;
        options.TestHooks = testHooks;
        const int bound = server.Start(options);
        std::cout << "torvane-server: listening on " << options.Host << ":" << bound << std::endl;

        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "torvane-server: " << EscapeForLog(error.what()) << std::endl;
        return 1;
    }
}
