// The application data module's creation and destruction: the content host
// probe and its dialog, the command line, what is loaded and what is saved,
// the prompt reset, the old server key, folders and getters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "StartupFixture.h"
#include "app/core/AppFolders.h"
#include "app/core/PostStartRound.h"
#include "app/core/PromptOverrides.h"
#include "app/core/dmApplication.h"
#include "app/shell/ShellApplicationUi.h"
#include "community/core/ForumWebSite.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumStructure.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"
#include "sales/core/AccountingSession.h"
#include "scheduling/core/DeskPromptDefaults.h"
#include "scheduling/core/SchedulingModule.h"
#include "utils/kbxHistory.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/uPromptOverrides.h"

namespace torvane::test {
namespace {

// The tests share one pattern. Registry values, dialog answers and command line are set first,
// because the constructor of TApplicationData reads them. The module is then built on the stack,
// in many tests inside an inner block, so that leaving the block runs its destructor. The registry
// is read after that to see what was written back. The user interface object is declared before
// the module that is given its address, so it is destroyed after it.
class ApplicationDataTest : public StartupFixture {
protected:
    // The desk's prompts, which the module's list takes once the data
    // settings are loaded.
    void SetUp() override {
        // The base set-up comes first. The desk's defaults must be contributed before a test
        // builds its module, or the prompt count of 11 expected below would not be reached.
        StartupFixture::SetUp();
        ContributeDeskPromptDefaults();
    }
};

const std::string kRecent = kRecentVehiclesKey;

TEST_F(ApplicationDataTest, ReachableContentHostPassesWithoutADialog) {
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        // The constructor sets the global pointer, and the destructor clears it again, as the
        // check after the block shows.
        EXPECT_EQ(ApplicationData, &data);
        EXPECT_TRUE(data.InternetReady());
        EXPECT_TRUE(data.Ready());
        EXPECT_FALSE(data.Aborted());
        EXPECT_TRUE(dialogs_->Shown().empty());
        // Getters create once and keep.
        EXPECT_EQ(data.GetSettings(), data.GetSettings());
        EXPECT_EQ(data.GetSessionManager(), data.GetSessionManager());
        EXPECT_EQ(data.VehicleHistory().GetHistory(), data.VehicleHistory().GetHistory());
        EXPECT_EQ(data.VehicleHistory().GetFavorites(), data.VehicleHistory().GetFavorites());
        EXPECT_EQ(data.ContentStructures().GetAttributeStructure(), data.ContentStructures().GetAttributeStructure());
        EXPECT_EQ(data.GetVehicleList(), data.GetVehicleList());
        // The comparison above would also hold if both calls returned null, so null is ruled out
        // separately.
        EXPECT_NE(data.GetVehicleList(), nullptr);
        // An id of -1 marks a vehicle record for which nothing has been chosen yet.
        EXPECT_EQ(data.GetCurrentVehicle()->VehicleID, -1);
        EXPECT_EQ(data.GetSelectedVehicle()->VehicleID, -1);
        // The accounting package is not configured (or no scheduling module
        // was made, when no factory was registered).
        ISchedulingModule* scheduling = SchedulingModule();
        EXPECT_TRUE(scheduling == nullptr || !scheduling->IsQuickBooksConfigured());
        // The list is filled during construction. An aborted start leaves it at 0, as a later test
        // checks.
        EXPECT_EQ(PromptOverrides().List().GetCount(), 11);
    }
    EXPECT_EQ(ApplicationData, nullptr);
}

// A scheduling module that notes whether the accounting session was still
// there when it was freed.
class TWatchedSchedulingModule : public ISchedulingModule {
public:
    // The flag belongs to the test and must outlive this object, because the destructor writes to
    // it.
    explicit TWatchedSchedulingModule(bool& sessionAliveWhenFreed) : sessionAliveWhenFreed_(sessionAliveWhenFreed) {}
    ~TWatchedSchedulingModule() override {
        // The global pointer is tested before it is used, since it is null once the module is
        // gone. FindFeatureState only looks and creates nothing, so asking here cannot bring a
        // session into being and falsify the answer.
        sessionAliveWhenFreed_ = ApplicationData && ApplicationData->FindFeatureState<TAccountingSession>() != nullptr;
    }

private:
    bool& sessionAliveWhenFreed_;
};

TEST_F(ApplicationDataTest, SchedulingModuleIsMadeAtStartAndFreedBeforeTheAccountingSession) {
    // With the host unreachable, construction has to ask a question. That gives a fixed point
    // against which the moment of the factory call can be measured.
    UseUnreachableContentHost();
    dialogs_->Answer(mrIgnore);
    // Neither 0 nor 1, the counts that can occur here, so a factory that is never called fails the
    // check for 0 below.
    std::size_t dialogsWhenMade = 99;
    int made = 0;
    bool sessionAliveWhenFreed = false;
    // The factory is called by the module's constructor, so it must be registered first. It holds
    // references to locals of this test, and the empty factory registered further down replaces it
    // before they go.
    RegisterSchedulingDataFactory([&] {
        dialogsWhenMade = dialogs_->Shown().size();
        ++made;
        return std::make_unique<TWatchedSchedulingModule>(sessionAliveWhenFreed);
    });
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        // Made before the Internet check asked, once.
        EXPECT_EQ(dialogsWhenMade, 0u);
        EXPECT_EQ(dialogs_->Shown().size(), 1u);
        ISchedulingModule* module = SchedulingModule();
        ASSERT_NE(module, nullptr);
        // The free function and the feature state lookup give the same object: the scheduling
        // module is kept as a feature state of the data module.
        EXPECT_EQ(data.FindFeatureState<ISchedulingModule>(), module);
        // The accounting session comes later, on first use.
        EXPECT_EQ(data.FindFeatureState<TAccountingSession>(), nullptr);
        // This call creates the session, after the scheduling module. The scheduling module must
        // nevertheless be freed first, so the order of destruction is not simply the reverse of
        // the order of creation.
        TAccountingSession* session = &AccountingSession();
        EXPECT_EQ(data.FindFeatureState<TAccountingSession>(), session);
        EXPECT_EQ(made, 1);
    }
    // The flag starts as false and is written only by the destructor that ran at the end of the
    // block.
    EXPECT_TRUE(sessionAliveWhenFreed);
    // An empty factory withdraws the module: none is made.
    RegisterSchedulingDataFactory({});
    // The first answer was used up by the first start, and the host is still unreachable, so the
    // second start needs one of its own.
    dialogs_->Answer(mrIgnore);
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        EXPECT_EQ(SchedulingModule(), nullptr);
    }
    // Still 1, so the second start did not call the earlier factory.
    EXPECT_EQ(made, 1);
}

TEST_F(ApplicationDataTest, NoInternetCheckSkipsTheProbeWrittenInAnyCase) {
    // The unreachable host makes the skipped probe visible: had it run, a dialog would have been
    // shown.
    UseUnreachableContentHost();
    // Set before the module is built, as the switches take effect during construction. Case does
    // not matter for them, and /ShowVehicle with its value 12 adds no bit to the flags compared
    // below.
    SetCommandLineParameters({"/nointernetCHECK", "/DEBUG", "/ShowVehicle", "12"});
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    EXPECT_TRUE(data.Ready());
    EXPECT_EQ(data.CommandLineFlags(), kSwitchNoInternetCheck | kSwitchDebug);
    EXPECT_TRUE(dialogs_->Shown().empty());
    // Emptied so that the switches do not carry over to a module built later.
    SetCommandLineParameters({});
}

TEST_F(ApplicationDataTest, UnreachableContentHostAsksUntilIgnored) {
    UseUnreachableContentHost();
    // Answers are used in the order they are queued, one for each dialog. Retry probes again and
    // fails, Cancel does the same, and Ignore ends the loop, which makes three dialogs.
    dialogs_->Answer(mrRetry);
    dialogs_->Answer(mrCancel); // any other answer probes again
    dialogs_->Answer(mrIgnore);
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    // Ignore lets the start go on although the host never answered, so the module counts as ready.
    EXPECT_TRUE(data.Ready());
    EXPECT_FALSE(data.Aborted());
    // A fatal check, because the first element is used right after it.
    ASSERT_EQ(dialogs_->Shown().size(), 3u);
    const TTaskDialogOptions& dialog = dialogs_->Shown()[0].Options;
    EXPECT_EQ(dialog.Title, "Internet Connection");
    EXPECT_EQ(dialog.MainInstruction, "An Internet Connection is Required");
    ASSERT_EQ(dialog.Buttons.size(), 3u);
    EXPECT_EQ(dialog.Buttons[0].Caption, "Abort");
    EXPECT_TRUE(dialog.Buttons[0].Default);
}

TEST_F(ApplicationDataTest, AbortLoadsNothingAndSavesNothing) {
    UseUnreachableContentHost();
    // These three values are ones a completed start would touch: the recent vehicle would be
    // loaded, RestoreDefaults cleared and PrintPrices set to -1. Each must come through the
    // aborted start unchanged.
    WriteString(kRecent, "12", "2004 Ford F-150");
    WriteBool(kApp, "RestoreDefaults", true);
    WriteInteger(kApp, "PrintPrices", 0);
    dialogs_->Answer(mrAbort);
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        EXPECT_TRUE(data.Aborted());
        EXPECT_FALSE(data.Ready());
        EXPECT_TRUE(data.VehicleHistory().RecentVehicles().empty());
        EXPECT_EQ(PromptOverrides().List().GetCount(), 0);
        // What the rest of the start-up might still write is not kept.
        data.GetSettings()->WriteString("NavBarWidth", "233");
        // Changes the list in memory only. A normal destruction would write it out as a value
        // named 7, but after an abort only 12 is found.
        data.VehicleHistory().RecentVehiclesList().push_back({"1999 Honda Civic", 7});
    }
    EXPECT_EQ(ValueNames(kRecent), std::vector<std::string>{"12"});
    EXPECT_FALSE(ValueExists(kApp, "NavBarWidth"));
    std::string data;
    unsigned type = 0;
    ASSERT_TRUE(ReadValue(kApp, "RestoreDefaults", data, type));
    // ReadValue gives the raw bytes, here four for an integer. The count and character constructor
    // is needed for the comparison, because a literal would end at its first zero byte.
    EXPECT_NE(data, std::string(4, '\0')); // still true
    ASSERT_TRUE(ReadValue(kApp, "PrintPrices", data, type));
    EXPECT_EQ(data, std::string(4, '\0')); // not reset
}

TEST_F(ApplicationDataTest, RecentVehiclesRoundTripSkippingNamesThatAreNoNumbers) {
    // The value name is the vehicle id and its data is the title, so a name such as abc gives no
    // id and is left out on loading.
    WriteString(kRecent, "12", "2004 Ford F-150");
    WriteString(kRecent, "abc", "not a vehicle");
    WriteString(kRecent, "7", "1999 Honda Civic");
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        ASSERT_EQ(data.VehicleHistory().RecentVehicles().size(), 2u);
        // The order is 12 before 7, so the list is not sorted by number.
        EXPECT_EQ(data.VehicleHistory().RecentVehicles()[0].VehicleId, 12);
        EXPECT_EQ(data.VehicleHistory().RecentVehicles()[0].Title, "2004 Ford F-150");
        EXPECT_EQ(data.VehicleHistory().RecentVehicles()[1].VehicleId, 7);
        // Two lines with one id leave one value, the later title.
        data.VehicleHistory().RecentVehiclesList().push_back({"2004 Ford F-150 XL", 12});
    }
    // The list held 12, 7 and again 12. Writing it in order leaves two values, the second title
    // for 12 replacing the first. The value abc is gone too, so the key ends up holding just what
    // the list holds.
    EXPECT_EQ(ValueNames(kRecent), (std::vector<std::string>{"12", "7"}));
    std::string title;
    unsigned type = 0;
    ASSERT_TRUE(ReadValue(kRecent, "12", title, type));
    EXPECT_EQ(title, "2004 Ford F-150 XL");
    EXPECT_EQ(type, static_cast<unsigned>(REG_SZ));
}

TEST_F(ApplicationDataTest, RestoreDefaultsResetsEveryPromptAndClearsItself) {
    WriteBool(kApp, "RestoreDefaults", true);
    WriteInteger(kApp, "DeleteAppointment", 1);
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        EXPECT_TRUE(data.DefaultsRestored());
        EXPECT_EQ(PromptOverrides().List().GetCount(), 11);
    }
    // Opened after the module is destroyed, so that the values are read as they were finally
    // stored.
    TRegistry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + kApp, false));
    // The request is cleared once carried out, otherwise the next start would reset the prompts
    // again.
    EXPECT_FALSE(registry.ReadBool("RestoreDefaults"));
    // The value -1 stands for a prompt without a remembered answer. DeleteAppointment goes from 1
    // to -1, while the other three were not written by this test and receive the value from the
    // reset.
    for (const char* name : {"UpdateAddress", "PrintPrices", "DeleteAppointment", "ChangeInstallers"})
        EXPECT_EQ(registry.ReadInteger(name), -1) << name;
}

TEST_F(ApplicationDataTest, ResetReachesAPromptAlsoReadAsABoolean) {
    WriteInteger(kApp, "PrintPrices", 0);
    WriteInteger(kApp, "PrintPayment", 0);
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        // Read as a Boolean in this run: cached false.
        EXPECT_FALSE(data.GetSettings()->ReadBool("PrintPrices", false));
        // Reset is called directly here, without the RestoreDefaults flag and after the settings
        // have cached a value. A stale false must not be written over the reset when the module is
        // destroyed.
        PromptOverrides().Reset();
    }
    TRegistry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + kApp, false));
    // Read as a Boolean, this accepts any non-zero number. PrintPayment was never read as a
    // Boolean in this run, so its exact -1 can be checked.
    EXPECT_TRUE(registry.ReadBool("PrintPrices"));
    EXPECT_EQ(registry.ReadInteger("PrintPayment"), -1);
}

TEST_F(ApplicationDataTest, OldServerKeyIsCopiedOnlyWhenTheNewOneIsMissing) {
    // Both paths end in a backslash, so a user's name can be appended directly to reach that
    // user's subkey.
    const std::string oldKey = kServersKey + std::string("Brenmoor Web Service\\");
    const std::string newKey = kServersKey + std::string("Quillmark Web Service\\");
    // Two values of different types in a subkey show that the copy takes subkeys along with their
    // contents.
    WriteBool(oldKey + "demo", "RememberPassword", true);
    WriteString(oldKey + "demo", "Password", "cipher");
    { TApplicationData data(nullptr); }
    EXPECT_EQ(KeyNames(newKey), std::vector<std::string>{"demo"});
    EXPECT_EQ(ValueNames(newKey + "demo"), (std::vector<std::string>{"RememberPassword", "Password"}));
    EXPECT_EQ(KeyNames(oldKey), std::vector<std::string>{"demo"}); // the old key stays

    // Added to the old key only. If the start merged the two keys, this name would turn up in the
    // new one.
    WriteString(oldKey + "other", "Password", "x");
    { TApplicationData data(nullptr); }
    EXPECT_EQ(KeyNames(newKey), std::vector<std::string>{"demo"}); // both present: nothing changes
}

TEST_F(ApplicationDataTest, FoldersLieBelowTheHomeAndAvoidTheProgramFilesFolder) {
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    const std::string appData = AppDataFolder();
    const char* home = std::getenv("TORVANE_HOME");
    ASSERT_NE(home, nullptr);
    // Searching backwards from position 0 can match only at the very beginning, so a result of 0
    // means that the path starts with the home folder.
    EXPECT_EQ(appData.rfind(home, 0), 0u) << appData;
    EXPECT_TRUE(appData.ends_with("Brenmoor, Inc./Torvane/")) << appData;
    EXPECT_TRUE(std::filesystem::is_directory(AppCacheFolder()));
    EXPECT_EQ(AppCacheFolder(), appData + "Cache/");
    // With no CommonFolder set, the data folder takes its place.
    EXPECT_EQ(AppCommonFolder(), appData);
    // A usable setting is returned with a slash added at its end. The two that follow point into a
    // program folder, one in each path style, and are passed over in favour of the data folder.
    data.GetSettings()->WriteString("CommonFolder", "/srv/content");
    EXPECT_EQ(AppCommonFolder(), "/srv/content/");
    data.GetSettings()->WriteString("CommonFolder", "/opt/Torvane/content");
    EXPECT_EQ(AppCommonFolder(), appData);
    data.GetSettings()->WriteString("CommonFolder", "C:\\Program Files\\Torvane\\");
    EXPECT_EQ(AppCommonFolder(), appData);
}

// The entries of a folder, one level deep.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no particular order, so they are sorted.
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(ApplicationDataTest, DefaultFoldersFollowTheUserFoldersAndNeverTheProgramsFolder) {
    // The home path has to end in a slash, since folder names are appended to it directly.
    const std::string home = std::getenv("TORVANE_HOME");
    const std::string programFolder = GetProgramFolder();
    // Taken before any module is built, so that entries already there are not blamed on it.
    const std::vector<std::string> besideProgram = FolderEntries(programFolder);
    struct TCase {
        std::string UserDirs; // user-dirs.dirs text; empty: no file
        std::string Documents;
    } cases[] = {
        {"", "Documents/"},
        {"# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "Dokumente/"},
        // Home itself means "no such folder"; a path outside home is not
        // followed while TORVANE_HOME stands for the home.
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "Documents/"},
        {"XDG_DOCUMENTS_DIR=\"/srv/shared\"\n", "Documents/"},
    };
    for (const TCase& c : cases) {
        // Both possible documents folders are removed, so finding one later proves that this case
        // created it.
        std::filesystem::remove_all(home + "Documents");
        std::filesystem::remove_all(home + "Dokumente");
        std::filesystem::create_directories(home + ".config");
        if (c.UserDirs.empty())
            std::filesystem::remove(home + ".config/user-dirs.dirs");
        else
            std::ofstream(home + ".config/user-dirs.dirs") << c.UserDirs;
        {
            // The default is stored once used: each case starts without it.
            TRegistry registry(HKEY_CURRENT_USER);
            // The key is not created when it is missing, and then there is nothing to delete.
            if (registry.OpenKey(kApp, false))
                registry.DeleteValue("InstallsPath");
        }
        {
            TShellApplicationUi ui(nullptr);
            TApplicationData data(&ui);
            // The folder and the documents folder above it are created.
            EXPECT_EQ(AppInstallsPath(), home + c.Documents + "Custom Installs/") << c.UserDirs;
            EXPECT_TRUE(std::filesystem::is_directory(home + c.Documents + "Custom Installs")) << c.UserDirs;
            for (const std::string& folder :
                 {AppDataFolder(), AppCacheFolder(), AppPrintingFolder(), AppCommonFolder()})
                EXPECT_EQ(folder.rfind(home, 0), 0u) << folder;
            // This lookup must agree with the installs path about which documents folder is in
            // use.
            EXPECT_EQ(GetShellFolder(15), home + c.Documents);
        }
        // Other tests may share the program's folder, so only what this
        // module could have made there is looked for.
        for (const std::string& name : FolderEntries(programFolder))
            if (std::find(besideProgram.begin(), besideProgram.end(), name) == besideProgram.end()) {
                for (const char* ours : {"Custom Installs", "Cache", "Printing", "Brenmoor, Inc.", "Torvane"})
                    EXPECT_NE(name, ours) << c.UserDirs;
            }
    }
}

TEST_F(ApplicationDataTest, SupportMailBodyIsOneEncodedParameter) {
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    // The name contains blanks and an ampersand, which would split or end the parameter if they
    // were left as they are.
    data.GetSettings()->WriteString("RegCompany", "Sound & Vision");
    data.GetSettings()->WriteString("RegFax", "555-0100");
    std::string body;
    data.GetSupportMailBody(body);
    // None of the characters that separate or end parts of a mail link may appear unencoded.
    EXPECT_EQ(body.find_first_of(" &\r\n?#="), std::string::npos) << body;
    // Decoded, this is a blank line, "Sincerely," and another blank line, then "Your Name" and
    // "Sound & Vision" on lines of their own. Line ends are written as %0D%0A and the ampersand as
    // %26.
    EXPECT_NE(body.find("%0D%0A%0D%0ASincerely%2C%0D%0A%0D%0AYour%20Name%0D%0ASound%20%26%20Vision%0D%0A"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("Fax%3A%20555-0100"), std::string::npos);
    EXPECT_NE(body.find("Application%3A%20Torvane%0D%0AApplication%20Version%3A%20"), std::string::npos);
}

// The forum tree is the community's own, bound to the session once; the
// forum alert the community contributes is set up with the module's own and
// opens the forum site that torvane.conf names.
TEST_F(ApplicationDataTest, TheForumTreeIsBoundAndTheForumAlertOpensTheConfiguredSite) {
    struct TUrlUi : IApplicationUi {
        std::vector<std::string> Urls;
        std::vector<int> Alerts;
        std::string ForumCaption;
        void OpenUrl(const std::string& url) override { Urls.push_back(url); }
        // Called while the module is being constructed, so the alerts are already recorded when
        // the first check runs.
        void SetUpDesktopAlert(TPostStartRound&, const std::vector<TDesktopAlertEntry>& entries) override {
            for (const TDesktopAlertEntry& entry : entries) {
                Alerts.push_back(entry.Index);
                if (entry.Index == 2)
                    ForumCaption = entry.Caption;
            }
        }
    } ui;
    // Must come before the module is built, because the contributed alert is set up in the
    // constructor.
    RegisterCommunityData();
    TApplicationData data(&ui);
    // The community's alert has index 2 and arrives in one list with the others.
    EXPECT_EQ(ui.Alerts, (std::vector<int>{2, 3, 5, 6, 9}));
    EXPECT_EQ(ui.ForumCaption, kForumWebSiteName);
    ThvForumStructure* forum = CommunityData().GetForumStructure();
    ASSERT_NE(forum, nullptr);
    EXPECT_EQ(CommunityData().GetForumStructure(), forum);
    // The structure, its categories and the search results must all use the module's one session
    // manager, so that a login there serves them all.
    EXPECT_EQ(forum->SessionManager(), data.GetSessionManager());
    EXPECT_EQ(forum->Categories().SessionManager(), data.GetSessionManager());
    EXPECT_EQ(CommunityData().GetTopicSearchResults()->SessionManager(), data.GetSessionManager());
    // Acts as a click on the forum alert, whose index is 2. The address is then passed to OpenUrl
    // above, where it is recorded.
    data.PostStartRound().DesktopAlertClicked(2);
    EXPECT_EQ(ui.Urls, (std::vector<std::string>{"http://127.0.0.1:" + std::to_string(Port()) + "/forum"}));
}

} // namespace
} // namespace torvane::test
