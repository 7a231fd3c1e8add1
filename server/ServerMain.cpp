// torvane-server: the stand-in for the maker's server on loopback.
//
//   torvane-server [--port N] [--data-dir DIR] [--seed-dir DIR] [--test-hooks]
//
// The port defaults to the content host's port in torvane.conf (0: any free
// port); the line "torvane-server: listening on 127.0.0.1:<port>" is printed
// once it serves. SIGINT or SIGTERM stops it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "content/tables/ContentTableRules.h"
#include "platform/CoreDumps.h"
#include "platform/Paths.h"
#include "platform/TorvaneConfig.h"
#include "server/DocumentsHost.h"
#include "server/GuardedHttpServer.h"
#include "server/HomePages.h"
#include "server/LogThrottle.h"
#include "server/SeedFolders.h"
#include "server/ServerServices.h"
#include "server/StandInServer.h"
#include "server/TranslationService.h"
#include "server/UpdateDownloads.h"
#include "utils/LogText.h"
#include "utils/ProgramOptions.h"
#include "utils/StandInProgram.h"

using namespace torvane;
using namespace torvane::server;

namespace {

constexpr const char* kProgram = "torvane-server";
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
    // A core of this process would hold the envelope key and the sessions.
    DisableCoreDumps();
    GiveLargeBodiesBack();
    // -1: the content host's port in torvane.conf.
    TStandInCommandLine line;
    line.Port = -1;
    std::string dataFolder;
    std::vector<TProgramOption> options = StandInOptions(line);
    options.push_back(TextOption("--data-dir", dataFolder));
    if (const std::optional<int> exitCode = ReadProgramOptions(argc, argv, kProgram, kUsage, options, std::cerr))
        return *exitCode;

    BlockStopSignals();
    return RunReportingErrors(kProgram, [&] {
        // The content tables' rules classes, before any table or business
        // processor asks for them.
        RegisterContentTableRules();
        const TorvaneConfig& config = TorvaneConfig::Current();
        if (line.Port < 0) {
            line.Port = SplitHostPort(config.GetOr(TorvaneConfig::kContentHost, "")).Port;
            if (line.Port == 0)
                line.Port = 80;
        }
        if (dataFolder.empty())
            dataFolder = paths::DataHome() + "torvane-server/";
        if (line.SeedFolder.empty())
            line.SeedFolder = StandInSeedFolder();

        const std::chrono::minutes idleTimeout = SessionIdleTimeout(config);

        auto database = std::make_shared<TServerDatabase>(dataFolder, line.SeedFolder);
        auto dispatcher = std::make_shared<TServerDispatcher>(config.Get(TorvaneConfig::kEnvelopePassword), database);
        // A flood of bad requests must not flood the error output.
        auto log = std::make_shared<TLogThrottle>(
            [](const std::string& message) { std::cerr << "torvane-server: " << message << std::endl; });
        dispatcher->OnLog = [log](const std::string& message) { log->Log(message); };
        RegisterServerServices(*dispatcher, line.SeedFolder)->SetIdleTimeout(idleTimeout);

        TStandInServer server(dispatcher);
        RegisterHomePages(server.Http());
        RegisterTranslationService(server.Http());
        RegisterSampleUpdateDownloads(server.Http(), line.SeedFolder);
        if (line.TestHooks) {
            RegisterDocumentsHostTestFiles(server.Http());
            RegisterForumSiteTestFiles(server.Http());
        }
        RegisterSampleDocumentsHost(server.Http(), line.SeedFolder);
        RegisterForumSite(server.Http(), line.SeedFolder);
        ServeUntilStopped(kProgram, server, line);
        return 0;
    });
}
