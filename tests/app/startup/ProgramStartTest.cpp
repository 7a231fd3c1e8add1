// The program's start-up end to end, offscreen: splash, main window, the
// connection check and the login, as a user meets them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include "StartupFixture.h"
#include "app/core/dmApplication.h"
#include "app/shell/Startup.h"
#include "app/shell/fMain.h"
#include "app/shell/fSplash.h"
#include "content/ContentModule.h"
#include "content/core/dmDataAbstract.h"
#include "remote/users/hvSessionManager.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {
namespace {

class ProgramStartTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        RegisterSchedulingModule();
        RegisterContentModule();
    }
    void TearDown() override {
        RegisterSchedulingDataFactory({});
        UnregisterContentData();
        StartupFixture::TearDown();
    }
};

TEST_F(ProgramStartTest, FirstStartOpensTheLoginDialogAndAGoodLoginCreatesTheMainWindow) {
    QueueLoginAction(TypeAndSubmit("demo", "demo", true));
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    ASSERT_NE(mainForm, nullptr);
    EXPECT_EQ(LoginDialogs(), 1);
    EXPECT_TRUE(mainForm->ShowMainForm());
    ASSERT_NE(ApplicationData, nullptr);
    EXPECT_TRUE(ApplicationData->GetSessionManager()->LoggedIn());
    EXPECT_NE(SchedulingData, nullptr);
    EXPECT_NE(ContentData(), nullptr);
    // The splash goes when the main window is first shown.
    EXPECT_NE(SplashForm, nullptr);
    ShowMainForm(*mainForm);
    EXPECT_EQ(SplashForm, nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible() && qobject_cast<TSplashForm*>(widget) != nullptr);
    mainForm.reset();
    EXPECT_EQ(ApplicationData, nullptr);
    EXPECT_EQ(SchedulingData, nullptr);
}

// While the splash is up the main window is built in steps with the events
// handled between them: a timer of the window's thread fires while the
// window's own parts are being made.
TEST_F(ProgramStartTest, TheWindowsThreadAnswersBetweenTheStepsOfTheMainWindowsBuild) {
    WriteString(kApplicationKey, "LastUser", "demo");
    WriteString(kApplicationKey, "LastPassword", EncryptString("demo"));
    bool windowPartsUnderWay = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&windowPartsUnderWay] {
        if (MainForm != nullptr && MainForm->NavigationBar() == nullptr)
            windowPartsUnderWay = true;
    });
    tick.start(0);
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    tick.stop();
    ASSERT_NE(mainForm, nullptr);
    EXPECT_TRUE(windowPartsUnderWay);
}

// The program's start-up builds only the open group's frame; another group's
// frame is built when the group is first opened, or when something asks for
// it, and is then what a frame built at start-up is: in its group, with its
// content, its settings applied and its commands acting.
TEST_F(ProgramStartTest, AGroupsFrameIsBuiltOnItsFirstUse) {
    WriteString(kApplicationKey, "LastUser", "demo");
    WriteString(kApplicationKey, "LastPassword", EncryptString("demo"));
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    ASSERT_NE(mainForm, nullptr);
    EXPECT_EQ(mainForm->ActiveNavigationGroup(), "TasksGroup");
    for (const char* group : {"SchedulingGroup", "ProductsGroup", "DocumentsGroup"})
        EXPECT_FALSE(mainForm->GroupFrameBuilt(group)) << group;

    // Opened: the frame is in its group with its calendar and its links, and
    // its activation opened the schedule as it does for a frame built ahead.
    mainForm->SetActiveNavigationGroup("SchedulingGroup");
    ASSERT_TRUE(mainForm->GroupFrameBuilt("SchedulingGroup"));
    QWidget* months = mainForm->GroupFrame("SchedulingGroup");
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->objectName(), "SchedulingMonthsFrame");
    EXPECT_EQ(months->parentWidget(), mainForm->NavigationGroup("SchedulingGroup"));
    EXPECT_NE(months->findChild<QWidget*>("month1"), nullptr);
    auto* newLink = months->findChild<QToolButton*>("NewLabel");
    ASSERT_NE(newLink, nullptr);
    ASSERT_NE(newLink->defaultAction(), nullptr);
    EXPECT_TRUE(newLink->defaultAction()->isEnabled());
    ASSERT_NE(mainForm->GetActivePage(), nullptr);
    EXPECT_STREQ(mainForm->GetActivePage()->metaObject()->className(), "torvane::TSchedulePage");

    // Asked for: built at once in its group; opened later, it fills its tree
    // as a frame built at start-up does.
    QWidget* products = mainForm->GroupFrame("ProductsGroup");
    ASSERT_NE(products, nullptr);
    EXPECT_TRUE(mainForm->GroupFrameBuilt("ProductsGroup"));
    EXPECT_EQ(products->parentWidget(), mainForm->NavigationGroup("ProductsGroup"));
    mainForm->SetActiveNavigationGroup("ProductsGroup");
    EXPECT_EQ(mainForm->GroupFrame("ProductsGroup"), products);
    auto* tree = products->findChild<QTreeWidget*>("CategoryTree");
    ASSERT_NE(tree, nullptr);
    EXPECT_GT(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(mainForm->GroupFrameBuilt("DocumentsGroup"));
}

TEST_F(ProgramStartTest, WrongPasswordShowsTheMessageAndKeepsTheDialogOpen) {
    QueueLoginAction([this](TLoginForm& form) {
        TypeAndSubmit("demo", "nope", true)(form);
        EXPECT_TRUE(form.isVisible() || form.result() == 0);
        EXPECT_EQ(form.result(), 0);
        EXPECT_EQ(dialogs_->Contents(), std::vector<std::string>{"Invalid login for user demo"});
        return TypeAndSubmit("demo", "demo", true)(form);
    });
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    EXPECT_NE(mainForm, nullptr);
    EXPECT_EQ(LoginDialogs(), 1);
}

TEST_F(ProgramStartTest, StoredLoginStartsWithoutTheDialog) {
    WriteString(kApplicationKey, "LastUser", "demo");
    WriteString(kApplicationKey, "LastPassword", EncryptString("demo"));
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    EXPECT_NE(mainForm, nullptr);
    EXPECT_EQ(LoginDialogs(), 0);
}

TEST_F(ProgramStartTest, CancelledLoginEndsTheProgramWithoutAMainWindow) {
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    EXPECT_EQ(mainForm, nullptr);
    EXPECT_EQ(LoginDialogs(), 1);
    EXPECT_EQ(ApplicationData, nullptr);
    EXPECT_EQ(SplashForm, nullptr);
}

TEST_F(ProgramStartTest, AbortOnTheProbeEndsTheProgramAndSavesNothing) {
    UseUnreachableContentHost();
    WriteString(kRecentVehiclesKey, "12", "2004 Ford F-150");
    const std::vector<std::string> before = ValueNames(kApplicationKey);
    dialogs_->Answer(mrAbort);
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    EXPECT_EQ(mainForm, nullptr);
    EXPECT_EQ(LoginDialogs(), 0);
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_EQ(dialogs_->Shown()[0].Options.Title, "Internet Connection");
    EXPECT_EQ(ValueNames(kApplicationKey), before);
    EXPECT_TRUE(KeyNames(kApplicationKey + std::string("Position")).empty());
    EXPECT_EQ(ValueNames(kRecentVehiclesKey), std::vector<std::string>{"12"});
    EXPECT_TRUE(ReceivedOperations().empty());
}

TEST_F(ProgramStartTest, NoInternetCheckSkipsTheProbe) {
    UseUnreachableContentHost();
    SetCommandLineParameters({"/NOINTERNETCHECK"});
    // The login then fails to reach the server and the dialog follows; it
    // is cancelled, so the program ends, but no connection dialog came.
    WriteString(kApplicationKey, "LastUser", "demo");
    WriteString(kApplicationKey, "LastPassword", EncryptString("demo"));
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    EXPECT_EQ(mainForm, nullptr);
    for (const auto& shown : dialogs_->Shown())
        EXPECT_NE(shown.Options.Title, "Internet Connection");
    EXPECT_EQ(LoginDialogs(), 1);
    SetCommandLineParameters({});
}

} // namespace
} // namespace torvane::test
