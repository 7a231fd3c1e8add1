#include "SelectionFixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <filesystem>

#include "app/fAddFavorite.h"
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
#include "solvers/SolverViews.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {

void SelectionFixture::SetUp() {
    FreeROChannelsAndMessages();
    SetCommandLineParameters({});
    dataFolder_ = MakeTempFolder("torvane-select-server-");
    const std::string password =
        TorvaneConfig::FromText(DefaultTestConfig(1)).Get(TorvaneConfig::kEnvelopePassword);
    auto database = std::make_shared<server::TServerDatabase>(dataFolder_, TORVANE_SERVER_SEED_DIR);
    dispatcher_ = std::make_shared<server::TServerDispatcher>(password, database);
    server::RegisterServerServices(*dispatcher_);
    server_ = std::make_unique<server::TStandInServer>(dispatcher_);
    server::RegisterHomePages(server_->Http());
    const int port = server_->Start({});
    RegisterInProcessServer(dispatcher_);
    home_ = std::make_unique<TestHome>();
    home_->WriteConfig(DefaultTestConfig(port));
    dialogs_ = std::make_unique<TTaskDialogRecorder>();
    SetLoginFormHook([](TLoginForm&) { return static_cast<int>(QDialog::Rejected); });
    RegisterNavigationViews();
    RegisterSolverViews();
    RegisterSchedulingModule();
    RegisterContentModule();
    RegisterSalesModule();
    TRegistry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(std::string("\\") + kApplicationKey, true));
    registry.WriteString("LastUser", "demo");
    registry.WriteString("LastPassword", EncryptString("demo"));
}

void SelectionFixture::TearDown() {
    CloseMainWindow();
    FreeData();
    SetAddFavoriteFormHook({});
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

TApplicationData& SelectionFixture::Data() {
    if (form_)
        return *ApplicationData;
    if (!data_)
        data_ = std::make_unique<TApplicationData>(nullptr);
    return *data_;
}

void SelectionFixture::FreeData() {
    data_.reset();
    QCoreApplication::processEvents();
}

bool SelectionFixture::StartMainWindow(const std::vector<std::string>& parameters) {
    CloseMainWindow();
    SetCommandLineParameters(parameters);
    form_ = std::make_unique<TMainForm>();
    if (!form_->FormCreate()) {
        form_.reset();
        return false;
    }
    return true;
}

void SelectionFixture::CloseMainWindow() {
    if (!form_)
        return;
    form_->close();
    form_.reset();
    QCoreApplication::processEvents();
}

int SelectionFixture::Calls(const std::string& operation) const {
    int count = 0;
    for (const server::TServerLogEntry& entry : dispatcher_->RequestLog())
        if (entry.MessageName == operation)
            ++count;
    return count;
}

void SelectionFixture::ExecuteSql(const std::string& sql) { dispatcher_->Database()->ExecuteFixed(sql); }

bool SelectionFixture::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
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
