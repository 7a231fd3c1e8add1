#include "MainWindowFixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <filesystem>

#include "app/dmApplication.h"
#include "app/fLogin.h"
#include "content/dmDataAbstract.h"
#include "navigation/NavigationViews.h"
#include "platform/Registry.h"
#include "platform/TorvaneConfig.h"
#include "platform/remoting/RODLLChannel.h"
#include "remote/users/kbxROFuncs.h"
#include "sales/SalesModule.h"
#include "scheduling/dmScheduling.h"
#include "server/HomePages.h"
#include "server/ServerDatabase.h"
#include "server/ServerServices.h"
#include "server/TranslationService.h"
#include "solvers/SolverViews.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {

void MainWindowFixture::SetUp() {
    FreeROChannelsAndMessages();
    SetCommandLineParameters({});
    dataFolder_ = MakeTempFolder("torvane-main-server-");
    const std::string password =
        TorvaneConfig::FromText(DefaultTestConfig(1)).Get(TorvaneConfig::kEnvelopePassword);
    auto database = std::make_shared<server::TServerDatabase>(dataFolder_, TORVANE_SERVER_SEED_DIR);
    dispatcher_ = std::make_shared<server::TServerDispatcher>(password, database);
    server::RegisterServerServices(*dispatcher_);
    server_ = std::make_unique<server::TStandInServer>(dispatcher_);
    server::RegisterHomePages(server_->Http());
    server::RegisterTranslationService(server_->Http());
    port_ = server_->Start({});
    RegisterInProcessServer(dispatcher_);
    home_ = std::make_unique<TestHome>();
    home_->WriteConfig(DefaultTestConfig(port_));
    dialogs_ = std::make_unique<TTaskDialogRecorder>();
    // No login dialog is ever shown: the stored login is used, and a dialog
    // that would appear is cancelled.
    SetLoginFormHook([](TLoginForm&) { return static_cast<int>(QDialog::Rejected); });
    RegisterNavigationViews();
    RegisterSolverViews();
    RegisterSchedulingModule();
    RegisterContentModule();
    RegisterSalesModule();
    StoreLogin("demo", "demo");
}

void MainWindowFixture::TearDown() {
    CloseMainWindow();
    RegisterSchedulingDataFactory({});
    RegisterDataAbstractDataFactory({});
    RegisterForumStructureFactory({});
    SetLoginFormHook({});
    dialogs_.reset();
    FreeROChannelsAndMessages();
    UnregisterInProcessServer(dispatcher_.get());
    server_->Stop();
    server_.reset();
    dispatcher_.reset();
    home_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
}

bool MainWindowFixture::StartMainWindow(const std::vector<std::string>& parameters) {
    CloseMainWindow();
    SetCommandLineParameters(parameters);
    form_ = std::make_unique<TMainForm>();
    if (!form_->FormCreate()) {
        form_.reset();
        return false;
    }
    return true;
}

void MainWindowFixture::CloseMainWindow() {
    if (!form_)
        return;
    form_->close();
    form_.reset();
    QCoreApplication::processEvents();
}

void MainWindowFixture::StoreLogin(const std::string& user, const std::string& password) {
    WriteString(kApplicationKey, "LastUser", user);
    WriteString(kApplicationKey, "LastPassword", EncryptString(password));
}

namespace {
TRegistry& Open(TRegistry& registry, const std::string& key) {
    if (!registry.OpenKey("\\" + key, true))
        throw Exception("cannot open " + key);
    return registry;
}
} // namespace

void MainWindowFixture::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    TRegistry registry(HKEY_CURRENT_USER);
    Open(registry, key).WriteString(name, value);
}

void MainWindowFixture::WriteInteger(const std::string& key, const std::string& name, int value) {
    TRegistry registry(HKEY_CURRENT_USER);
    Open(registry, key).WriteInteger(name, value);
}

std::string MainWindowFixture::ReadString(const std::string& key, const std::string& name) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false) || !registry.ValueExists(name))
        return std::string();
    return registry.ReadString(name);
}

int MainWindowFixture::ReadInteger(const std::string& key, const std::string& name, int fallback) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + key, false) || !registry.ValueExists(name))
        return fallback;
    return registry.ReadInteger(name);
}

bool MainWindowFixture::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace torvane::test
