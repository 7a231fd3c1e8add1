// The "QBFileName" text turned into the kit's connection string, the password
// of earlier settings taken out of the text, and the package's program found
// over the machine-wide keys of the registry store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Registry.h"
#include "sales/core/ibqConnectionString.h"
#include "sales/core/uQBConnectionText.h"
#include "sales/core/uQBPackage.h"
#include "tests/support/TestHome.h"

namespace torvane::test {
namespace {

// A file path becomes a set of quoted settings in which the password passed in does not appear; a
// URL text is kept as it stands, with the password and the timeout put behind it.
TEST(QBConnectionTextTest, BuildsLocalAndRemoteStrings) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/Shop.qbw", "ApplicationName = \"Torvane\" CompanyFile = \"/data/Shop.qbw\" DelayAfterClose = \"1000\""},
        {"URL='h:2080' User='u'", "URL='h:2080' User='u' Password='p' Timeout = \"60\""},
        // Decided on the upper-cased text.
        {"url='h:2080' User='u'", "url='h:2080' User='u' Password='p' Timeout = \"60\""},
        // A text that carries its own password gets no second one.
        {"URL='h:2080' User='u' Password='old'", "URL='h:2080' User='u' Password='old' Timeout = \"60\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildQBConnectionString(c.text, "Torvane", "p"), c.expected) << c.text;
    // This check of the text is case-sensitive, unlike the builder above, which takes url= as
    // remote too.
    EXPECT_TRUE(IsRemoteQBText("URL='h:1' User='u'"));
    EXPECT_FALSE(IsRemoteQBText("url='h:1' User='u'"));
}

TEST(QBConnectionTextTest, ExtractsThePasswordOfEarlierSettings) {
    // The password holds an equals sign, so its value has to be read up to the closing quote.
    std::string text = "URL='h:2080' User='u' Password='s3cr=t' ";
    std::string password;
    ASSERT_TRUE(ExtractQBTextPassword(text, password));
    EXPECT_EQ(password, "s3cr=t");
    // One of the two spaces around the removed setting stays, so the text still ends with a space.
    EXPECT_EQ(text, "URL='h:2080' User='u' ");
    // The same connection string as before the move.
    EXPECT_EQ(BuildQBConnectionString("URL='h:2080' User='u'", "T", password),
              "URL='h:2080' User='u' Password='s3cr=t' Timeout = \"60\"");

    std::string plain = "URL='h:2080' User='u'";
    EXPECT_FALSE(ExtractQBTextPassword(plain, password));
    EXPECT_EQ(plain, "URL='h:2080' User='u'");
}

TEST(QBConnectionTextTest, AUserNameHoldingPasswordLettersIsNoPasswordSetting) {
    // The end of the user name together with its closing quote spells a password setting, so a
    // plain search for those letters would be misled. Extraction and builder both have to respect
    // the quotes; otherwise the builder would leave out the real password.
    const std::string remote = "URL='h:2080' User='front desk password='";
    std::string text = remote;
    std::string password;
    EXPECT_FALSE(ExtractQBTextPassword(text, password));
    EXPECT_EQ(text, remote);
    EXPECT_EQ(BuildQBConnectionString(remote, "T", "s3cr=t"), remote + " Password='s3cr=t' Timeout = \"60\"");
    const TibqConnectionSettings settings = ParseQBConnectionString(BuildQBConnectionString(remote, "T", "s3cr=t"));
    EXPECT_EQ(settings.User, "front desk password=");
    EXPECT_EQ(settings.Password, "s3cr=t");
}

// googletest builds a new fixture object for each test, so each works with its own TestHome.
class QBPackageTest : public ::testing::Test {
protected:
    // A program file named as the package's under a fresh folder.
    std::string MakeProgram(const std::string& folder, const std::string& name = kQuickBooksProgram) {
        // The folder is joined on without a separator, so home_.Path() has to end in one for the
        // folder to lie under it.
        const std::string dir = home_.Path() + folder + "/";
        std::filesystem::create_directories(dir);
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(dir + name) << "#!/bin/sh\n";
        return dir + name;
    }
    void SetPath(const std::string& key, const std::string& path) {
        TRegistry registry(HKEY_LOCAL_MACHINE);
        // A failed ASSERT leaves SetPath alone; the calling test goes on without the value.
        ASSERT_TRUE(registry.OpenKey(key, true));
        registry.WriteString("path", path);
    }

    TestHome home_;
};

TEST_F(QBPackageTest, TheHighestNumberedVersionWinsAndWordsAreNeverChosen) {
    EXPECT_EQ(GetQuickBooksExecutablePath(), "");
    const std::string v18 = MakeProgram("v18");
    const std::string v19 = MakeProgram("v19");
    const std::string word = MakeProgram("word");
    SetPath("Software\\Intuit\\QuickBooks\\18.0\\", v18);
    // Found in a key below the version's.
    SetPath("Software\\Intuit\\QuickBooks\\19.0\\Install\\", v19);
    // The file exists and has the right name, so the key's name is what keeps it out of the
    // choice; asked for directly, the same key gives its program.
    SetPath("Software\\Intuit\\QuickBooks\\Enterprise\\", word);
    EXPECT_EQ(GetQuickBooksExecutablePath(), v19);
    EXPECT_EQ(FindQuickBooksExecutable("Software\\Intuit\\QuickBooks\\Enterprise\\"), word);
}

TEST_F(QBPackageTest, OnlyAnExistingFileOfThePackagesNameCounts) {
    SetPath("Software\\Intuit\\QuickBooks\\20.0\\", MakeProgram("other", "other-program"));
    SetPath("Software\\Intuit\\QuickBooks\\21.0\\", home_.Path() + "missing/torvane-books");
    const std::string upper = MakeProgram("v17", "TORVANE-BOOKS");
    SetPath("Software\\Intuit\\QuickBooks\\17.0\\", upper);
    // Versions 20 and 21 are higher but fail, one on the file's name and one on a missing file, so
    // 17 wins. Its program is named in capitals, so names compare without case.
    EXPECT_EQ(GetQuickBooksExecutablePath(), upper);
}

} // namespace
} // namespace torvane::test
