// A program ended from outside keeps what the user added: the program runs
// in a process of its own (this test program, running the child test below),
// adds a favourite and a recent vehicle, and is ended by SIGKILL (nothing of
// its own runs) or by SIGTERM (a logout or shutdown: it closes as at a
// normal exit); its store is then read as the next start reads it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "StartupFixture.h"
#include "app/core/dmApplication.h"
#include "app/shell/Startup.h"
#include "app/shell/fMain.h"
#include "content/ContentModule.h"
#include "guide/core/hvVehicleFavorites.h"
#include "scheduling/dmScheduling.h"
#include "tests/support/TestHome.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {
namespace {

// Set in the child's environment: the child test runs only there.
constexpr const char* kChildVariable = "TORVANE_ENDED_PROGRAM_CHILD";

class EndedProgramChild : public StartupFixture {
protected:
    void SetUp() override {
        if (!std::getenv(kChildVariable))
            GTEST_SKIP() << "run by EndedProgramTest in a process of its own";
        StartupFixture::SetUp();
        RegisterSchedulingModule();
        RegisterContentModule();
    }
};

// The program of the tests below: starts, adds a favourite as the Add
// Favorite dialog's OK does and a recent vehicle as a selection does, says
// where its home is, and runs until it is ended. Its home is left for the
// parent to read (the process ends without the fixture's clean-up).
TEST_F(EndedProgramChild, RunsUntilEnded) {
    WriteString(kApplicationKey, "LastUser", "demo");
    WriteString(kApplicationKey, "LastPassword", EncryptString("demo"));
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    ASSERT_NE(mainForm, nullptr);
    ApplicationData->VehicleHistory().AddToHistory(12, "2004 Ford F-150");
    ApplicationData->VehicleHistory().AddFavorite(12, "2004 Ford F-150", [](std::string& name) {
        name = "Shop truck";
        return true;
    });
    // Ready once the window's loop runs (and the program listens for the
    // end asked from outside).
    const std::string home = Home().Path();
    QTimer::singleShot(0, [home] {
        std::printf("home %s\nready\n", home.c_str());
        std::fflush(stdout);
    });
    const int result = RunMainForm(std::move(mainForm));
    std::printf("ended %d\n", result);
    std::fflush(stdout);
    ::_exit(result);
}

// Points the registry at another home while it lives.
class OtherHome {
public:
    explicit OtherHome(const std::string& home) : old_(std::getenv("TORVANE_HOME") ? std::getenv("TORVANE_HOME") : "") {
        setenv("TORVANE_HOME", home.c_str(), 1);
    }
    ~OtherHome() { setenv("TORVANE_HOME", old_.c_str(), 1); }
    OtherHome(const OtherHome&) = delete;
    OtherHome& operator=(const OtherHome&) = delete;

private:
    std::string old_;
};

struct TEndedProgram {
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int ExitCode = -1;
    std::string Home;
    std::string Output;
};

// Runs the child until it is ready, ends it with Signal and waits for it.
// Its home and the stand-in server's data go into Temporary.
TEndedProgram RunAndEnd(int signal, const std::string& temporary) {
    TEndedProgram ended;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, "1");
    environment.insert("TMPDIR", QString::fromStdString(temporary));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=EndedProgramChild.RunsUntilEnded"});
    if (!child.waitForStarted(20000))
        return ended;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ended.Output.find("ready\n") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        ended.Output += child.readAllStandardOutput().toStdString();
    }
    if (const std::size_t at = ended.Output.find("home "); at != std::string::npos)
        ended.Home = ended.Output.substr(at + 5, ended.Output.find('\n', at) - at - 5);
    if (child.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(child.processId()), signal);
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished(10000);
    }
    ended.Output += child.readAllStandardOutput().toStdString();
    ended.Status = child.exitStatus();
    ended.ExitCode = child.exitCode();
    return ended;
}

std::vector<std::string> ValueNamesIn(const std::string& key) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false))
        return {};
    return registry.GetValueNames();
}

TEST(EndedProgramTest, AFavouriteAndARecentVehicleAreKeptWhenTheProgramIsKilledOrTerminated) {
    struct TCase {
        const char* Name;
        int Signal;
        // SIGTERM ends the program as a normal exit does: the loop left,
        // the window closed and freed (its settings written back).
        bool NormalExit;
    };
    const TCase cases[] = {{"SIGKILL", SIGKILL, false}, {"SIGTERM", SIGTERM, true}};
    for (const TCase& c : cases) {
        const TempFolder temporary("torvane-ended-program-");
        const TEndedProgram ended = RunAndEnd(c.Signal, temporary.Path());
        ASSERT_FALSE(ended.Home.empty()) << c.Name << ": the program did not start:\n" << ended.Output;
        {
            const OtherHome home(ended.Home);
            EXPECT_EQ(ValueNamesIn(kFavoritesKey), std::vector<std::string>{"Shop truck"}) << c.Name;
            EXPECT_EQ(ValueNamesIn(kRecentVehiclesKey), std::vector<std::string>{"12"}) << c.Name;
            if (c.NormalExit) {
                TRegistry registry(HKEY_CURRENT_USER);
                ASSERT_TRUE(registry.OpenKey("\\" + std::string(kApplicationKey), false));
                EXPECT_TRUE(registry.ValueExists("NavBarWidth")) << "the window's settings written as at an exit";
            }
        }
        if (c.NormalExit) {
            EXPECT_EQ(ended.Status, QProcess::NormalExit) << c.Name;
            EXPECT_EQ(ended.ExitCode, 0) << c.Name;
            EXPECT_NE(ended.Output.find("ended 0"), std::string::npos) << ended.Output;
        }
    }
}

} // namespace
} // namespace torvane::test
