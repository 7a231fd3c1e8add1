// Login through the session manager with stored or entered credentials, the
// login dialog's choices, the call timing and the log-off at the end.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "StartupFixture.h"
#include "app/core/dmApplication.h"
#include "app/core/hvServerManager.h"
#include "app/shell/ShellApplicationUi.h"
#include "platform/Registry.h"
#include "platform/TorvaneConfig.h"
#include "remote/users/hvSessionManager.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {
namespace {

using LoginTest = StartupFixture;

// Users remembered for the built-in server are subkeys of this key. The closing backslash lets a
// user's name be appended directly.
const std::string kBuiltInUsers = kServersKey + std::string("Quillmark Web Service\\");

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

std::string StoredString(const std::string& key, const std::string& name) {
    TRegistry registry(HKEY_CURRENT_USER);
    // The marker keeps a missing value apart from an empty one. The test of the unsaved password
    // relies on this: LastPassword is stored empty, while the user's Password is not stored at
    // all.
    if (!registry.OpenKey("\\" + key, false) || !registry.ValueExists(name))
        return "<absent>";
    return registry.ReadString(name);
}

TEST_F(LoginTest, FirstStartAsksAndRemembersTheChoice) {
    // Queued before the login is asked for, because the action drives the dialog while
    // LoginWithMessage is still running. The last argument is the choice to remember the password.
    QueueLoginAction(TypeAndSubmit("demo", "demo", true));
    std::vector<std::string> calls;
    {
        TMainWindowServices services;
        // The callback refers to the list above, which is declared outside the block and so
        // outlives the module that calls it.
        services.LogMethodCall = [&calls](const std::string& name, std::int32_t size, std::int32_t) {
            EXPECT_GT(size, 0);
            calls.push_back(name);
        };
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui, services);
        EXPECT_TRUE(data.LoginWithMessage());
        EXPECT_EQ(LoginDialogs(), 1);
        EXPECT_TRUE(data.GetSessionManager()->LoggedIn());
        EXPECT_EQ(data.GetSessionManager()->Location(), BuiltInServiceLocation());
        EXPECT_EQ(data.GetSessionManager()->Location(),
                  "http://" + ContentHost() + "/hvs/trelmaps/HalvardNode25.dll/BIN");
    }
    // Only the login is logged here. The log-off made during destruction does reach the server, as
    // counted below, but does not appear in this list.
    EXPECT_EQ(calls, std::vector<std::string>{"hvUserServices:Login25"});
    EXPECT_EQ(StoredString(kApp, "LastUser"), "demo");
    // The two checks belong together: the stored text must decipher to the password and must not
    // be the password itself.
    EXPECT_EQ(DecryptString(StoredString(kApp, "LastPassword")), "demo");
    EXPECT_NE(StoredString(kApp, "LastPassword"), "demo");
    EXPECT_NE(StoredString(kBuiltInUsers + "demo", "Password"), "<absent>");
    // Destruction logged off.
    const auto operations = ReceivedOperations();
    EXPECT_EQ(Count(operations, "Login25"), 1);
    EXPECT_EQ(Count(operations, "Logoff"), 1);
}

TEST_F(LoginTest, WrongPasswordIsReportedAndTheDialogStaysOpen) {
    QueueLoginAction([this](TLoginForm& form) {
        form.UserCombo()->setEditText("demo");
        form.PasswordEdit()->setText("wrong");
        // A refused login returns false and leaves the result at 0, which means that the dialog
        // has not been closed.
        EXPECT_FALSE(form.OkButtonClick());
        EXPECT_EQ(dialogs_->Contents(), std::vector<std::string>{"Invalid login for user demo"});
        EXPECT_EQ(form.result(), 0);
        // The wrong password is selected, so typing replaces it.
        EXPECT_EQ(form.PasswordEdit()->selectedText().toStdString(), "wrong");
        // Same dialog, second try.
        form.PasswordEdit()->setText("demo");
        EXPECT_TRUE(form.OkButtonClick());
        // After the successful second try this is the accepted result, and it is handed back as
        // the outcome of the dialog.
        return form.result();
    });
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    EXPECT_TRUE(data.LoginWithMessage());
    // Both tries took place in one dialog, so only one is counted.
    EXPECT_EQ(LoginDialogs(), 1);
}

TEST_F(LoginTest, StoredCredentialsLogInWithoutTheDialog) {
    // The blanks around the stored name do not keep the login from succeeding.
    WriteString(kApp, "LastUser", " demo ");
    WriteString(kApp, "LastPassword", EncryptString("demo"));
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    EXPECT_TRUE(data.LoginWithMessage());
    EXPECT_EQ(LoginDialogs(), 0);
}

TEST_F(LoginTest, AStoredPasswordThatIsNoCipherTextIsUsedAsItStands) {
    WriteString(kApp, "LastUser", "demo");
    // Stored without enciphering. Text that cannot be deciphered is tried as the password itself,
    // so the login needs no dialog.
    WriteString(kApp, "LastPassword", "demo");
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    EXPECT_TRUE(data.LoginWithMessage());
    EXPECT_EQ(LoginDialogs(), 0);
}

TEST_F(LoginTest, AnOlderStoredPasswordLogsInAndIsStoredSealed) {
    // Enciphered with the shared configured key, as before each user had a key.
    const std::string older = EncryptString("demo", TorvaneConfig::Current().Get(TorvaneConfig::kDefaultCipherKey));
    WriteString(kApp, "LastUser", "demo");
    WriteString(kApp, "LastPassword", older);
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        EXPECT_TRUE(data.LoginWithMessage());
        EXPECT_EQ(LoginDialogs(), 0);
    }
    const std::string stored = StoredString(kApp, "LastPassword");
    // A successful login writes the password back in the sealed form, so the older form is
    // replaced after one start.
    EXPECT_TRUE(IsSealedString(stored)) << stored;
    EXPECT_EQ(DecryptString(stored), "demo");
}

TEST_F(LoginTest, AUserWithoutPasswordGetsTheDialogWithoutAnAttempt) {
    WriteString(kApp, "LastUser", "demo");
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    // No action was queued for the dialog, and it then ends as cancelled.
    EXPECT_FALSE(data.LoginWithMessage()); // the dialog is cancelled
    EXPECT_EQ(LoginDialogs(), 1);
    // With no password stored, the server must not be called at all before the dialog appears.
    EXPECT_EQ(Count(ReceivedOperations(), "Login25"), 0);
}

TEST_F(LoginTest, AFailedStartUpLoginWritesNothingBack) {
    WriteString(kRecentVehiclesKey, "12", "2004 Ford F-150");
    WriteString(kApp, "PrinterRevision", "{00000000-0000-0000-0000-000000000004}");
    WriteString(kApp, "LastUser", "demo");
    WriteString(kApp, "LastPassword", EncryptString("not the password"));
    // A record of the value names before the start, to be compared with those left after it.
    const std::vector<std::string> before = ValueNames(kApp);
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        // The list was loaded as usual, so its survival below is not explained by loading having
        // been skipped.
        EXPECT_EQ(data.VehicleHistory().RecentVehicles().size(), 1u);
        EXPECT_FALSE(data.LoginWithMessage()); // stored login refused, dialog cancelled
        EXPECT_TRUE(data.StartupFailed());
        // Both changes would show in the registry if the destructor saved: the recent vehicle
        // would vanish and NavBarWidth would appear.
        data.VehicleHistory().RecentVehiclesList().clear();
        data.GetSettings()->WriteInteger("NavBarWidth", 260);
    }
    EXPECT_EQ(LoginDialogs(), 1);
    EXPECT_EQ(ValueNames(kRecentVehiclesKey), std::vector<std::string>{"12"});
    EXPECT_EQ(ValueNames(kApp), before);
    EXPECT_EQ(StoredString(kApp, "PrinterRevision"), "{00000000-0000-0000-0000-000000000004}");
    // No login succeeded, so there is no session to end.
    EXPECT_EQ(Count(ReceivedOperations(), "Logoff"), 0);
}

TEST_F(LoginTest, UnsavedPasswordIsNotStoredButReconnectStillWorks) {
    QueueLoginAction(TypeAndSubmit("demo", "demo", false));
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        ASSERT_TRUE(data.LoginWithMessage());
        // Logs off and in again with the credentials kept in memory, as the password was not
        // stored. Together with the first login and the log-off at destruction, this gives the two
        // of each counted below.
        data.Reconnect();
        EXPECT_TRUE(data.GetSessionManager()->LoggedIn());
        EXPECT_EQ(LoginDialogs(), 1); // no second dialog
    }
    const auto operations = ReceivedOperations();
    EXPECT_EQ(Count(operations, "Login25"), 2);
    EXPECT_EQ(Count(operations, "Logoff"), 2);
    EXPECT_EQ(StoredString(kApp, "LastUser"), "demo");
    EXPECT_EQ(StoredString(kApp, "LastPassword"), "");
    EXPECT_EQ(StoredString(kBuiltInUsers + "demo", "Password"), "<absent>");
    // The next start asks again.
    QueueLoginAction(TypeAndSubmit("demo", "demo", false));
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    EXPECT_TRUE(data.LoginWithMessage());
    // The count runs over the whole test, so the second start adds one dialog to the first.
    EXPECT_EQ(LoginDialogs(), 2);
}

TEST_F(LoginTest, BuiltInLocationInOtherCapitalsBecomesTheDefaultService) {
    std::string location = BuiltInServiceLocation();
    for (char& c : location)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    WriteString(kApp, "ServiceLoc", location);
    // Set to false so that the stored location is the one in force. It differs from the built-in
    // one only in capitals, and the login turns it back into the default service with an empty
    // ServiceLoc.
    WriteBool(kApp, "DefaultService", false);
    WriteString(kApp, "LastUser", "demo");
    WriteString(kApp, "LastPassword", EncryptString("demo"));
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        EXPECT_TRUE(data.LoginWithMessage());
        EXPECT_EQ(data.GetSessionManager()->Location(), BuiltInServiceLocation());
    }
    EXPECT_EQ(StoredString(kApp, "ServiceLoc"), "");
    TRegistry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + kApp, false));
    EXPECT_TRUE(registry.ReadBool("DefaultService"));
}

TEST_F(LoginTest, AnotherServerIsRememberedUnderItsNameWithSlashes) {
    // The server text names the same stand-in by another spelling of the URL,
    // so it is not the built-in entry.
    const std::string other = "http://localhost:" + std::to_string(Port()) + "/hvs/trelmaps/HalvardNode25.dll/BIN";
    QueueLoginAction([&](TLoginForm& form) {
        // The server is entered first, because the helper called next submits the form.
        form.ServerCombo()->setEditText(QString::fromStdString(other));
        return TypeAndSubmit("demo", "demo", true)(form);
    });
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        EXPECT_TRUE(data.LoginWithMessage());
        EXPECT_EQ(data.GetSessionManager()->Location(), other);
    }
    EXPECT_EQ(StoredString(kApp, "ServiceLoc"), other);
    const std::string name = other; // no backslashes to replace in a URL
    // The address can serve as a single key name because the registry separates keys with
    // backslashes, not with forward slashes.
    EXPECT_EQ(StoredString(kServersKey + name, "Location"), other);
    EXPECT_EQ(StoredString(kServersKey + name, "Description"), "Added by Torvane");

    // The next dialog shows that server and its user.
    QueueLoginAction([&](TLoginForm& form) {
        EXPECT_EQ(form.ServerCombo()->currentText().toStdString(), other);
        EXPECT_EQ(form.UserCombo()->currentText().toStdString(), "demo");
        // LastPassword is emptied below before this dialog opens, so the password shown here does
        // not come from that value.
        EXPECT_EQ(form.PasswordEdit()->text().toStdString(), "demo");
        return static_cast<int>(QDialog::Rejected);
    });
    WriteString(kApp, "LastPassword", ""); // force the dialog
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    EXPECT_FALSE(data.LoginWithMessage());
    EXPECT_EQ(LoginDialogs(), 2);
}

TEST_F(LoginTest, LocalLibraryIsRememberedAndASecondLocationOfTheSameNameRefused) {
    // A local service library whose file name holds a backslash: its stored
    // name has "/" in its place, which is the name of another server.
    const std::string folder = MakeTempFolder("torvane-startup-dll-");
    // The backslash is an ordinary character in a file name here, so this is one file directly in
    // the folder and no subfolder named shop is needed.
    const std::string library = folder + "shop\\Service.dll";
    { std::ofstream(library) << "library"; }
    const std::string name = folder + "shop/Service.dll";
    ThvServerManager store;
    store.AddBuiltInServer();
    // Takes the slashed name for a different location. It is saved before the module is built, so
    // that the dialog meets the clash when it tries to add the library.
    store.Servers().AddServer(name, "", "http://elsewhere/BIN", false);
    store.Save(HKEY_CURRENT_USER, kServersKey);
    QueueLoginAction([&](TLoginForm& form) {
        form.ServerCombo()->setEditText(QString::fromStdString(library));
        form.UserCombo()->setEditText("demo");
        form.PasswordEdit()->setText("demo");
        // The dialog refuses because of the name, not because of the credentials.
        EXPECT_FALSE(form.OkButtonClick());
        return form.result();
    });
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        data.LoginWithMessage(); // the login itself succeeded in-process
        EXPECT_EQ(data.GetSessionManager()->Location(), library);
    }
    EXPECT_EQ(dialogs_->Contents(), std::vector<std::string>{"A server named '" + name + "' already exists"});
    ThvServerManager reloaded;
    reloaded.AddBuiltInServer();
    reloaded.Load(HKEY_CURRENT_USER, kServersKey);
    // The built-in server and the one added above. The built-in entry is at index 0, so the other
    // is read at index 1 and must still have its own location.
    ASSERT_EQ(reloaded.Servers().Count(), 2); // nothing half-made was stored
    EXPECT_EQ(reloaded.Servers().GetItem(1)->Location(), "http://elsewhere/BIN");

    // Without the clash the library is stored under its slashed name.
    std::filesystem::remove_all(folder);
    const std::string folder2 = MakeTempFolder("torvane-startup-dll-");
    const std::string library2 = folder2 + "shop\\Service.dll";
    { std::ofstream(library2) << "library"; }
    QueueLoginAction([&](TLoginForm& form) {
        form.ServerCombo()->setEditText(QString::fromStdString(library2));
        return TypeAndSubmit("demo", "demo", true)(form);
    });
    // The user is remembered from the first part. Without a password no stored login is tried, and
    // the dialog opens.
    WriteString(kApp, "LastPassword", "");
    {
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        EXPECT_TRUE(data.LoginWithMessage());
    }
    EXPECT_EQ(StoredString(kServersKey + folder2 + "shop/Service.dll", "Location"), library2);
    // The backslash is replaced only in the key name. The location itself keeps it, as it has to
    // lead to the actual file.
    EXPECT_EQ(StoredString(kApp, "ServiceLoc"), library2);
    std::filesystem::remove_all(folder2);
}

TEST_F(LoginTest, LoginDialogPicture) {
    TShellApplicationUi ui(nullptr);
    TApplicationData data(&ui);
    // The form is created directly and not through LoginWithMessage, so no login is attempted.
    TLoginForm form(data, nullptr);
    form.UserCombo()->setEditText("demo");
    form.PasswordEdit()->setText("demo");
    // The form takes its preferred size before the picture is taken, since nothing here shows it
    // and has it laid out.
    form.resize(form.sizeHint());
    const std::string file = SaveWidgetShot(form, "login-dialog");
    EXPECT_FALSE(file.empty());
    EXPECT_EQ(form.windowTitle(), "Login");
    EXPECT_EQ(form.ServerCombo()->itemText(0), "Quillmark Web Service");
}

} // namespace
} // namespace torvane::test
