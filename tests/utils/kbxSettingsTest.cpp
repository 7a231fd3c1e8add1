/*
 * Tests the settings store as a cache in front of a registry key. Reads and writes go to one list
 * per kind of value, and the registry is written on Save or when the settings object is destroyed.
 * Many tests therefore put the store in an inner block, let it end, and then inspect the key
 * through a separate TRegistry or Stored. The rest cover name matching, blank names, dropping the
 * cache, and Save as a single commit.
 */
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "tests/support/RegistryFaults.h"
#include "tests/support/TestHome.h"
#include "tests/utils/ProgramKeyValues.h"
#include "utils/kbxSettings.h"

using namespace torvane;

namespace {

// Leaving scope destroys settings and so saves the cache; a test that wants nothing saved must
// call Clear(false) first.
struct Store {
    TkbxSettings settings;
    Store() { settings.SetPath(kPath); }
};
} // namespace

TEST(kbxSettings, FirstRunReadsDefaultWithoutCreatingKeyThenSaves) {
    test::TestHome home;
    {
        Store s;
        EXPECT_TRUE(s.settings.ReadBool("AdvancedGrids", true));
        EXPECT_EQ(s.settings.Booleans().Count(), 0); // no key: nothing cached
        EXPECT_FALSE(TRegistry().KeyExists(kPath));
        // Unlike the read, this write is cached without a key, and saving at the end of the block
        // creates the key.
        s.settings.WriteBool("AdvancedGrids", false);
    }
    const auto v = Stored("AdvancedGrids");
    EXPECT_EQ(v.Type, REG_DWORD);
    EXPECT_EQ(v.Data, std::string(4, '\0'));
}

TEST(kbxSettings, DefaultOfFirstReadIsCachedAndSaved) {
    test::TestHome home;
    // The key has to exist beforehand: with no key a read returns its default without caching it,
    // and the second read would then give 9.
    TRegistry().OpenKey(kPath, true);
    {
        Store s;
        EXPECT_EQ(s.settings.ReadInteger("BaysPerPage", 5), 5);
        EXPECT_EQ(s.settings.ReadInteger("BaysPerPage", 9), 5); // second default ignored
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kPath, false));
    EXPECT_EQ(reg.ReadInteger("BaysPerPage"), 5);
}

TEST(kbxSettings, NamesIgnoreCaseButNotBlanks) {
    test::TestHome home;
    Store s;
    s.settings.WriteInteger("NavBarWidth", 200);
    EXPECT_EQ(s.settings.ReadInteger("NAVBARWIDTH", 1), 200);
    s.settings.WriteInteger(" NavBarWidth", 7);
    EXPECT_EQ(s.settings.Integers().Count(), 2);
    s.settings.Save();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kPath, false));
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"NavBarWidth", " NavBarWidth"}));
}

TEST(kbxSettings, BlankNamesRaiseTheKindsMessage) {
    test::TestHome home;
    Store s;
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // The wording differs between reading and writing a float: ReadFloat says DoubleSetting,
    // WriteFloat says FloatSetting.
    const Case cases[] = {
        {[&] { s.settings.ReadBool(" ", false); }, "No BooleanSetting name specified."},
        {[&] { s.settings.WriteBool("", false); }, "No BooleanSetting name specified."},
        {[&] { s.settings.ReadInteger("\t", 0); }, "No IntegerSetting name specified."},
        {[&] { s.settings.WriteInteger("", 0); }, "No IntegerSetting name specified."},
        {[&] { s.settings.ReadString("", ""); }, "No StringSetting name specified."},
        {[&] { s.settings.WriteString(" ", ""); }, "No StringSetting name specified."},
        {[&] { s.settings.ReadFloat("", 0); }, "No DoubleSetting name specified."},
        {[&] { s.settings.WriteFloat("", 0); }, "No FloatSetting name specified."},
        {[&] { s.settings.WriteCardinal("", 0); }, "No CardinalSetting name specified."},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw, so a missing exception fails the test too.
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // A rejected name must leave no item behind in any of the four lists.
    EXPECT_EQ(s.settings.Booleans().Count() + s.settings.Integers().Count() + s.settings.Strings().Count() +
                  s.settings.Floats().Count(),
              0);
}

TEST(kbxSettings, WrongTypeInRegistryGivesDefaultAndIsReplacedOnSave) {
    test::TestHome home;
    {
        TRegistry reg;
        reg.OpenKey(kPath, true);
        reg.WriteString("Count", "12");
        reg.WriteBinaryData("Ratio", std::string(4, '\0'));
    }
    {
        Store s;
        EXPECT_EQ(s.settings.ReadInteger("Count", 3), 3);
        EXPECT_DOUBLE_EQ(s.settings.ReadFloat("Ratio", 0.5), 0.5);
    }
    // The failed reads cached their defaults, so the save replaced the string "12" with a DWORD
    // and the 4-byte blob with an 8-byte float.
    EXPECT_EQ(Stored("Count").Type, REG_DWORD);
    EXPECT_EQ(Stored("Ratio").Data.size(), 8u);
}

TEST(kbxSettings, CardinalIsAnIntegerSetting) {
    test::TestHome home;
    {
        Store s;
        s.settings.WriteCardinal("PrimaryTimeOut", 1800000);
        EXPECT_EQ(s.settings.ReadInteger("PrimaryTimeOut", 3600000), 1800000);
        s.settings.WriteCardinal("Big", 0xFFFFFFFFu);
        // The cardinal shares the integer list and keeps its 32 bits, so 0xFFFFFFFF comes back as
        // -1.
        EXPECT_EQ(s.settings.ReadInteger("Big", 0), -1);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kPath, false));
    EXPECT_EQ(reg.ReadInteger("PrimaryTimeOut"), 1800000);
}

TEST(kbxSettings, SaveOrderMakesBooleanWinOverInteger) {
    test::TestHome home;
    {
        Store s;
        // One name may sit in several lists at once, and all of them save to the same registry
        // value. The string is written last here, yet the boolean survives: the order of kinds
        // within Save decides, not the order of the calls.
        s.settings.WriteInteger("Shared", 5);
        s.settings.WriteBool("Shared", true);
        s.settings.WriteString("Shared", "text");
    }
    const auto v = Stored("Shared");
    EXPECT_EQ(v.Type, REG_DWORD);
    EXPECT_EQ(v.Data, std::string("\x01\0\0\0", 4));
}

TEST(kbxSettings, FloatIsEightBytesBitForBit) {
    test::TestHome home;
    // The sum is not exactly the double nearest 0.3, so storing it as shortened text would lose
    // its last bits; memcmp catches that.
    const double value = 0.1 + 0.2;
    {
        Store s;
        s.settings.WriteFloat("Zoom", value);
    }
    Store s;
    const double read = s.settings.ReadFloat("Zoom", 0);
    EXPECT_EQ(std::memcmp(&read, &value, 8), 0);
}

TEST(kbxSettings, ClearWithoutSavingDropsWritesAndRereads) {
    test::TestHome home;
    {
        TRegistry reg;
        reg.OpenKey(kPath, true);
        reg.WriteInteger("Rank", 4);
    }
    Store s;
    s.settings.WriteInteger("Rank", 99);
    // Dropping the cache discards the 99, and the next read goes back to the registry for 4.
    s.settings.Clear(false);
    EXPECT_EQ(s.settings.ReadInteger("Rank", 0), 4);
    EXPECT_EQ(Stored("Rank").Data, std::string("\x04\0\0\0", 4));
}

TEST(kbxSettings, BlankPathSavesNothingOnDestruction) {
    test::TestHome home;
    {
        TkbxSettings s;
        s.SetPath("  ");
        s.WriteInteger("X", 1);
    }
    // Looks for the key that the blank path would name if it were used as it stands.
    EXPECT_FALSE(TRegistry().KeyExists("\\  "));
}

TEST(kbxSettings, ListLookUpFindsTheFirstNameWithoutCaseAmongThousands) {
    TIntegerSettingList list;
    // Item i gets the name with number i, so the expected index of 4321 can be read off the name.
    for (int i = 0; i < 5000; ++i)
        list.Add()->Name = "Column" + std::to_string(i) + "Width";
    EXPECT_EQ(list.IndexOf("column4321WIDTH"), 4321);
    EXPECT_EQ(list.IndexOf("Column5000Width"), -1);
    EXPECT_EQ(list.IndexOf("Column4321Widt"), -1);
    // Names given after the last look-up, a second item of an existing name
    // and non-ASCII bytes, which compare exactly.
    list.Add()->Name = "COLUMN7WIDTH";
    list.Add()->Name = "Größe";
    list.Add()->Name = "Late";
    EXPECT_EQ(list.IndexOf("column7width"), 7) << "the first of equal names";
    // ASCII letters fold while the bytes of "ö" and "ß" match exactly; "GRÖSSE" fails because its
    // non-ASCII bytes differ.
    EXPECT_EQ(list.IndexOf("GRößE"), 5001);
    EXPECT_EQ(list.IndexOf("GRÖSSE"), -1);
    EXPECT_EQ(list.IndexOf("late"), 5002);
    // An item renamed after it was indexed is never found by its old name.
    list.Items(5002)->Name = "Later";
    EXPECT_EQ(list.IndexOf("late"), -1);
    EXPECT_EQ(list.IndexOf("LATER"), 5002);
    list.Clear();
    EXPECT_EQ(list.IndexOf("Column1Width"), -1);
    // After Clear, positions start again at 0, so nothing of the old index may survive.
    list.Add()->Name = "Column1Width";
    EXPECT_EQ(list.IndexOf("COLUMN1WIDTH"), 0);
}

// One Save is one commit: a value the store refuses part-way leaves the store
// as the previous Save left it (not the values before the refused one beside
// the old ones after it), and a process killed right after a Save, without a
// clean exit, keeps every value of it.
TEST(kbxSettings, OneSaveIsOneCommitAllValuesOrNone) {
    test::TestHome home;
    {
        Store s;
        s.settings.WriteString("QBFileName", "/old/company.qbw");
        s.settings.WriteInteger("QBPort", 2080);
        s.settings.Save();
        // Makes the store refuse one of the two values, so the coming Save fails with both changes
        // pending.
        test::RefuseRegistryValue("QBPort");
        s.settings.WriteString("QBFileName", "URL='books:9000' User='admin'");
        s.settings.WriteInteger("QBPort", 9000);
        EXPECT_THROW(s.settings.Save(), Exception);
        EXPECT_EQ(Stored("QBFileName").Data, "/old/company.qbw") << "half a Save reached the store";
        EXPECT_EQ(s.settings.ReadInteger("QBPort", 0), 9000) << "the cache keeps what was written";
        // Empties the cache so that the destructor does not try to save the refused values again.
        s.settings.Clear(false);
    }
    // A second home keeps the values of the first half out of the count of 30 below.
    test::TestHome fresh;
    // The settings object is never deleted, so no destructor saves on its behalf and whatever
    // survives the kill came from the explicit Save.
    ASSERT_TRUE(test::RunThenKill([] {
        // Alive when the process dies, as the program's own store is.
        auto& settings = *new TkbxSettings;
        settings.SetPath(kPath);
        for (int i = 0; i < 30; ++i)
            settings.WriteInteger("Value" + std::to_string(i), i);
        settings.Save();
        settings.WriteInteger("Value0", 100); // after the Save: lost with the process
    }));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kPath, false));
    EXPECT_EQ(reg.GetValueNames().size(), 30u);
    // The value is 0, not 100: a write after Save stays in the cache and does not reach the
    // registry by itself.
    EXPECT_EQ(reg.ReadInteger("Value0"), 0);
    EXPECT_EQ(reg.ReadInteger("Value29"), 29);
}
