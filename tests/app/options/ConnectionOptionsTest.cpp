// The connection page: what it shows of the stored choice, what saving
// stores, the re-login through Reconnect, and Apply following real changes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

#include "OptionsFixture.h"
#include "app/core/dmApplication.h"
#include "app/options/fConnectionOptions.h"
#include "remote/users/hvSessionManager.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {
namespace {

using ConnectionOptionsTest = OptionsFixture;

const std::string kApp = kApplicationKey;
// The trailing backslash lets a user name be appended directly: kBuiltInUsers + "demo" is the key
// that holds what is remembered for that user on the built-in server.
const std::string kBuiltInUsers = kServersKey + std::string("Quillmark Web Service\\");

// Whole names are compared, so counting "Login25" takes in no other login operation. The result is
// an int to match the literals it is checked against.
int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST_F(ConnectionOptionsTest, ShowsTheStoredChoice) {
    LogIn();
    TConnectionOptionsFrame page(nullptr);
    SaveWidgetShot(page, "options-connection-page");
    EXPECT_TRUE(page.BuiltInRadioButton()->isChecked());
    EXPECT_FALSE(page.ServerCombo()->isEnabled());
    EXPECT_FALSE(page.BrowseButton()->isEnabled());
    EXPECT_EQ(page.UserCombo()->currentText().toStdString(), "demo");
    EXPECT_EQ(page.PasswordEdit()->text().toStdString(), "demo");
    EXPECT_EQ(page.ServerPanel()->Text().toStdString(),
              "Below you can customize the server to which Torvane connects for retrieving and exchanging "
              "information.");
    EXPECT_EQ(page.LoginPanel()->Text().toStdString(),
              "Below you can customize the account used to login to the above Torvane server.");
    EXPECT_FALSE(page.IsModified());

    // The page is modified only while its fields differ from what was loaded. With "someone" it
    // is; once user and password are both back at "demo" it is not, although edits took place in
    // between.
    page.UserCombo()->setEditText("someone");
    EXPECT_TRUE(page.IsModified());
    page.UserCombo()->setEditText("demo");
    page.PasswordEdit()->setText("demo");
    EXPECT_FALSE(page.IsModified());
    // A click goes through the same signals as the user's own, so the server combo and the browse
    // button are enabled by the page's handlers. The choice alone counts as a change, with no
    // location typed yet.
    page.OtherRadioButton()->click();
    EXPECT_TRUE(page.ServerCombo()->isEnabled());
    EXPECT_TRUE(page.BrowseButton()->isEnabled());
    EXPECT_TRUE(page.IsModified());
}

TEST_F(ConnectionOptionsTest, SavingWithTheBuiltInServerLogsInAgainAndKeepsAnUnsavedPasswordInMemoryOnly) {
    LogIn();
    // The single Logoff expected further down needs an open session to end, so the test stops here
    // if there is none.
    ASSERT_TRUE(Data().GetSessionManager()->LoggedIn());
    TkbxSettings& settings = *Data().GetSettings();
    // A leftover location beside DefaultService = true: the login has to ignore it, and saving has
    // to leave it as it was. Names under .invalid never resolve, so using it by mistake could not
    // succeed.
    settings.WriteString("ServiceLoc", "http://elsewhere.invalid/BIN");
    settings.WriteBool("DefaultService", true);
    TConnectionOptionsFrame page(nullptr);
    // Shown: the stored password; the user is not in the store, so "Save
    // Password" starts unchecked.
    EXPECT_EQ(page.PasswordEdit()->text().toStdString(), "demo");
    EXPECT_FALSE(page.SavePasswordCheck()->isChecked());

    // The login above has already sent operations. Their number is noted so that only those sent
    // by SaveOptions are counted.
    const std::size_t before = ReceivedOperations().size();
    EXPECT_TRUE(page.SaveOptions());
    EXPECT_FALSE(page.IsModified());

    // Logged off and on again, without a dialog, with the typed password.
    const std::vector<std::string> all = ReceivedOperations();
    // Both iterators come from the one local copy, since a range must lie within a single
    // container.
    const std::vector<std::string> calls(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(Count(calls, "Logoff"), 1);
    EXPECT_EQ(Count(calls, "Login25"), 1);
    EXPECT_TRUE(Data().GetSessionManager()->LoggedIn());
    EXPECT_EQ(LoginDialogs(), 0);
    EXPECT_EQ(Data().GetSessionManager()->Location(), BuiltInServiceLocation());

    EXPECT_TRUE(settings.ReadBool("DefaultService", false));
    EXPECT_EQ(settings.ReadString("ServiceLoc", ""), "http://elsewhere.invalid/BIN");
    EXPECT_EQ(settings.ReadString("LastUser", ""), "demo");
    // The default differs from the expected value, so a LastPassword that was never written fails
    // here too.
    EXPECT_EQ(settings.ReadString("LastPassword", "<none>"), "");
    EXPECT_FALSE(ReadBool(kBuiltInUsers + "demo", "RememberPassword"));
    EXPECT_FALSE(ValueExists(kBuiltInUsers + "demo", "Password"));
}

TEST_F(ConnectionOptionsTest, SavePasswordStoresItEncrypted) {
    TConnectionOptionsFrame page(nullptr);
    page.UserCombo()->setEditText("demo");
    // The blanks around the password are dropped on saving: " demo " is typed, and "demo" is what
    // decrypting gives back below.
    page.PasswordEdit()->setText(" demo ");
    page.SavePasswordCheck()->setChecked(true);
    EXPECT_TRUE(page.SaveOptions());
    TkbxSettings& settings = *Data().GetSettings();
    const std::string stored = settings.ReadString("LastPassword", "");
    // Being different from the plain text proves little, as a missing value would pass too.
    // Decrypting it shows that the password is really there.
    EXPECT_NE(stored, "demo");
    EXPECT_EQ(DecryptString(stored), "demo");
    EXPECT_TRUE(Data().GetSessionManager()->LoggedIn());
    // Checked first, because the comparison after it would also hold for a value that does not
    // exist.
    EXPECT_TRUE(ValueExists(kBuiltInUsers + "demo", "Password"));
    EXPECT_NE(ReadString(kBuiltInUsers + "demo", "Password"), "demo");
}

TEST_F(ConnectionOptionsTest, AnotherServerLocationIsStoredAndRemembered) {
    // The port is known only at run time, so the location is put together here and not kept as a
    // constant.
    const std::string location = "http://localhost:" + std::to_string(Port()) + "/hvs/trelmaps/HalvardNode25.dll/BIN";
    TConnectionOptionsFrame page(nullptr);
    page.OtherRadioButton()->click();
    page.ServerCombo()->setEditText(QString::fromStdString(location));
    page.UserCombo()->setEditText("demo");
    page.PasswordEdit()->setText("demo");
    page.SavePasswordCheck()->setChecked(true);
    EXPECT_TRUE(page.SaveOptions());

    TkbxSettings& settings = *Data().GetSettings();
    // The default is the opposite of what is expected, so the check passes only if saving stored
    // the value.
    EXPECT_FALSE(settings.ReadBool("DefaultService", true));
    EXPECT_EQ(settings.ReadString("ServiceLoc", ""), location);
    EXPECT_EQ(Data().GetSessionManager()->Location(), location);
    EXPECT_TRUE(Data().GetSessionManager()->LoggedIn());
    // Another server is remembered under its own location as the key name, with its users one
    // level below.
    const std::string serverKey = kServersKey + location + "\\";
    EXPECT_EQ(ReadString(serverKey, "Location"), location);
    EXPECT_EQ(ReadString(serverKey, "Description"), "Added by Torvane");
    EXPECT_TRUE(ReadBool(serverKey + "demo\\", "RememberPassword"));

    // Shown again: the other server with its users.
    TConnectionOptionsFrame again(nullptr);
    // This page is built anew after the save, so what it shows comes from the stored values and
    // not from the fields filled in above.
    EXPECT_TRUE(again.OtherRadioButton()->isChecked());
    EXPECT_EQ(again.ServerCombo()->currentText().toStdString(), location);
    EXPECT_EQ(again.UserCombo()->count(), 1);
    EXPECT_TRUE(again.SavePasswordCheck()->isChecked());
}

TEST_F(ConnectionOptionsTest, AFailedLoginAfterSavingShowsTheLoginDialog) {
    TConnectionOptionsFrame page(nullptr);
    page.UserCombo()->setEditText("demo");
    page.PasswordEdit()->setText("wrong password");
    page.SavePasswordCheck()->setChecked(true);
    // SaveOptions answers true even though the login is refused: its result does not tell whether
    // a session is open. That shows in the one dialog counted and in LoggedIn staying false.
    EXPECT_TRUE(page.SaveOptions());
    EXPECT_EQ(LoginDialogs(), 1);
    EXPECT_FALSE(Data().GetSessionManager()->LoggedIn());
}

} // namespace
} // namespace torvane::test
