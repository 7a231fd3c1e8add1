// The program's start-up end to end, offscreen: splash, main window, the
// connection check and the login, as a user meets them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <filesystem>
#include <map>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StartupFixture.h"
#include "app/core/ProfileHold.h"
#include "app/core/dmApplication.h"
#include "app/shell/Startup.h"
#include "app/shell/fMain.h"
#include "app/shell/fSplash.h"
#include "content/ContentModule.h"
#include "content/core/dmDataAbstract.h"
#include "platform/Paths.h"
#include "platform/TorvaneConfig.h"
#include "remote/users/hvSessionManager.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxStringCipher.h"
#include "utils/widgets/QtText.h"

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

// Whether every group in the navigation bar has its page in one of the bar's
// scroll areas, and in no other.
testing::AssertionResult OneScrollAreaPerPage(const QToolBox& bar) {
    std::map<QWidget*, int> holders;
    for (const QScrollArea* area : bar.findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly))
        if (area->widget())
            ++holders[area->widget()];
    for (int i = 0; i < bar.count(); ++i)
        if (const int held = holders[bar.widget(i)]; held != 1)
            return testing::AssertionFailure()
                   << S(bar.widget(i)->objectName()) << " is in " << held << " scroll areas of the bar";
    return testing::AssertionSuccess();
}

// The navigation bar shows each group's page in a scroll area of its own,
// also after the start-up moved the group or a setting took it away and put
// it back. The area a moved page had before lived on until the event loop
// next ran, and the two areas sized the page in turn: when the start-up took
// longer than the splash's pause (whose wait ran the loop), the Schedule
// command, building its group's frame on first use in the shown window,
// overflowed the stack.
TEST_F(ProgramStartTest, TheScheduleCommandOpensItsGroupInTheShownWindow) {
    WriteString(kApplicationKey, "LastUser", "demo");
    WriteString(kApplicationKey, "LastPassword", EncryptString("demo"));
    const int splashPause = TMainForm::SplashPauseMilliseconds;
    TMainForm::SplashPauseMilliseconds = 0;
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    TMainForm::SplashPauseMilliseconds = splashPause;
    ASSERT_NE(mainForm, nullptr);
    ShowMainForm(*mainForm);
    mainForm->resize(1280, 800);
    QApplication::processEvents();
    QToolBox& bar = *mainForm->NavigationBar();
    ASSERT_TRUE(OneScrollAreaPerPage(bar));
    ASSERT_FALSE(mainForm->GroupFrameBuilt("SchedulingGroup"));

    mainForm->ExecuteAction("SchedulingAction");
    QApplication::processEvents();
    EXPECT_EQ(mainForm->ActiveNavigationGroup(), "SchedulingGroup");
    ASSERT_NE(mainForm->GetActivePage(), nullptr);
    EXPECT_STREQ(mainForm->GetActivePage()->metaObject()->className(), "torvane::TSchedulePage");
    // The group's page fills its area's view, and the frame the page.
    QWidget* page = mainForm->NavigationGroup("SchedulingGroup");
    QWidget* months = mainForm->GroupFrame("SchedulingGroup");
    ASSERT_NE(months, nullptr);
    EXPECT_TRUE(months->isVisible());
    EXPECT_EQ(page->size(), page->parentWidget()->size());
    EXPECT_EQ(months->size(), page->size());

    // The settings' ways of taking a group out of the bar and back.
    mainForm->SetNavigationGroupVisible("DocumentsGroup", false);
    mainForm->SetNavigationGroupVisible("DocumentsGroup", true);
    mainForm->SetNavigationGroupPresent("ProductsGroup", false);
    mainForm->SetNavigationGroupPresent("ProductsGroup", true);
    EXPECT_TRUE(OneScrollAreaPerPage(bar));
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

// One program a profile: a start on a profile another program holds is
// refused before anything is read or shown, and goes once that program has
// ended, however it ended.
TEST_F(ProgramStartTest, ASecondProgramOnTheSameProfileIsRefusedUntilTheFirstEnds) {
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::close(held[0]);
        try {
            HoldProfile();
        } catch (...) {
            ::_exit(1);
        }
        (void)!::write(held[1], "h", 1);
        ::pause(); // until killed
        ::_exit(0);
    }
    ::close(held[1]);
    char answer = 0;
    ASSERT_EQ(::read(held[0], &answer, 1), 1) << "the first program holds the profile";
    ::close(held[0]);

    std::string refusal;
    try {
        StartApplication();
    } catch (const EConfigError& error) {
        refusal = error.what();
    }
    EXPECT_NE(refusal.find(kProfileInUse), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(paths::ApplicationConfigFolder()), std::string::npos) << refusal;
    EXPECT_EQ(LoginDialogs(), 0);
    EXPECT_EQ(ApplicationData, nullptr);
    EXPECT_EQ(SplashForm, nullptr);
    EXPECT_TRUE(ReceivedOperations().empty()) << "nothing asked of the server";

    // The first program ends without a word (killed): the next start goes.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    QueueLoginAction(TypeAndSubmit("demo", "demo", false));
    std::unique_ptr<TMainForm> mainForm = StartApplication();
    EXPECT_NE(mainForm, nullptr);
    EXPECT_NO_THROW(HoldProfile()) << "the program's own hold is kept";
}

// The lock file is the user's own plain file: a link in its place is
// refused, naming it, and left as it is.
TEST_F(ProgramStartTest, ALinkAtTheProfilesLockFileIsRefused) {
    const std::string lock = ProfileLockFile();
    const std::string target = Home().Path() + "elsewhere";
    std::filesystem::create_directories(paths::ApplicationConfigFolder());
    ASSERT_EQ(::symlink(target.c_str(), lock.c_str()), 0);
    std::string refusal;
    try {
        StartApplication();
    } catch (const EConfigError& error) {
        refusal = error.what();
    }
    EXPECT_NE(refusal.find("\"" + lock + "\" is a link"), std::string::npos) << refusal;
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing made through the link";
    EXPECT_EQ(LoginDialogs(), 0);
    std::filesystem::remove(lock);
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
