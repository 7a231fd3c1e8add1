/*
 * Exercises the registry store through TRegistry: opening and creating keys, typed values, name
 * matching, deletion, separate roots, reopening, recovery and transactions. Each test declares a
 * TestHome first, so the home is set up before a registry object exists and is destroyed after the
 * objects in the same scope. A TRegistry stands on the key it last opened: values go there, and
 * names without a leading backslash are looked up below it. That is why the tests close a key or
 * open it again between steps. registry_store holds the database behind the objects, and closing
 * it forces the next use to read the file again.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "tests/platform/ProgramRegistryKey.h"
#include "tests/support/RegistryFaults.h"
#include "tests/support/TestHome.h"

using namespace torvane;

TEST(Registry, OpenKeyCreatesParentsOnlyWhenAsked) {
    test::TestHome home;
    TRegistry reg;
    // Opening without the create flag must fail and also leave nothing behind, so the check that
    // follows looks at the topmost parent.
    EXPECT_FALSE(reg.OpenKey(kProgramKey, false));
    EXPECT_FALSE(reg.KeyExists("Software"));
    ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
    EXPECT_TRUE(reg.KeyExists("\\Software\\Brenmoor, Inc."));
    // While a key is open, a path with no leading backslash is taken below it, so the lookup that
    // follows would miss without this close.
    reg.CloseKey();
    EXPECT_TRUE(reg.OpenKeyReadOnly("software\\BRENMOOR, INC.\\torvane"));
}

TEST(Registry, TypesAreKeptExactly) {
    test::TestHome home;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
    reg.WriteString("Text", "12");
    reg.WriteExpandString("Expand", "$HOME/x");
    reg.WriteInteger("Number", -7);
    reg.WriteFloat("Float", 2.5);
    // The length is passed because the bytes contain a zero: built from the bare literal, the
    // string would end after \x01.
    reg.WriteBinaryData("Bytes", std::string("\x01\x00\x02", 3));

    EXPECT_EQ(reg.GetDataType("Text"), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("Expand"), TRegDataType::rdExpandString);
    EXPECT_EQ(reg.GetDataType("Number"), TRegDataType::rdInteger);
    // A float is stored as binary data, so its type cannot be told from that of raw bytes.
    EXPECT_EQ(reg.GetDataType("Float"), TRegDataType::rdBinary);
    EXPECT_EQ(reg.ReadString("Expand"), "$HOME/x"); // never expanded
    EXPECT_EQ(reg.ReadInteger("Number"), -7);
    EXPECT_DOUBLE_EQ(reg.ReadFloat("Float"), 2.5);
    EXPECT_EQ(reg.ReadBinaryData("Bytes"), std::string("\x01\x00\x02", 3));
    // "12" would parse as a number, yet it must throw: a value is read only as the kind it was
    // written, with no conversion.
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
    // Both values report rdBinary, so the type alone does not decide here: the three bytes of
    // "Bytes" are not the eight of a double.
    EXPECT_THROW(reg.ReadFloat("Bytes"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
}

TEST(Registry, NamesMatchWithoutCaseAndKeepFirstSpellingAndOrder) {
    test::TestHome home;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
    reg.WriteInteger("Zeta", 1);
    reg.WriteInteger("Alpha", 2);
    reg.WriteInteger("ALPHA", 3); // same value, first spelling stays
    reg.WriteInteger("mid", 4);
    // Values are listed in the order they were first written. Writing "ALPHA" put 3 into the
    // existing "Alpha" and added no fourth name.
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"Zeta", "Alpha", "mid"}));
    EXPECT_EQ(reg.ReadInteger("alpha"), 3);

    // Opening a subkey moves the object onto it, so the program key is opened again before each
    // sibling; otherwise "apple" would be made below "Servers".
    ASSERT_TRUE(reg.OpenKey("Servers", true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
    ASSERT_TRUE(reg.OpenKey("apple", true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
    ASSERT_TRUE(reg.OpenKey("Middle", true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
    // Keys, unlike values, come back sorted without case. Creation order was Servers, apple,
    // Middle, and plain byte order would put "apple" last, since capitals sort before small
    // letters.
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"apple", "Middle", "Servers"}));
}

TEST(Registry, DeleteKeyRemovesSubTreeAndValues) {
    test::TestHome home;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\A\\B\\C", true));
    reg.WriteString("v", "x");
    reg.CloseKey();
    // "B" is deleted by its relative name, so its parent has to be the open key.
    ASSERT_TRUE(reg.OpenKey("\\A", false));
    EXPECT_TRUE(reg.DeleteKey("B"));
    EXPECT_FALSE(reg.KeyExists("\\A\\B\\C"));
    EXPECT_TRUE(reg.KeyExists("\\A"));
    // Deleting what is no longer there returns false and does not throw; the same holds for a
    // missing value.
    EXPECT_FALSE(reg.DeleteKey("B"));
    EXPECT_TRUE(reg.DeleteValue("nothing") == false);
}

TEST(Registry, RootsAreSeparate) {
    test::TestHome home;
    TRegistry user(HKEY_CURRENT_USER), machine(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(user.OpenKey("\\Software\\X", true));
    user.WriteInteger("v", 1);
    // Opened without the create flag, so a key leaking over from the user root would show up as a
    // successful open.
    EXPECT_FALSE(machine.OpenKey("\\Software\\X", false));
}

TEST(Registry, WritesSurviveReopeningTheStore) {
    test::TestHome home;
    {
        // The inner scope ends this object before the database is closed, so the later read can be
        // answered only from what was stored.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        reg.WriteString("Kept", "yes");
    }
    registry_store::CloseDatabase();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
    EXPECT_EQ(reg.ReadString("Kept"), "yes");
}

TEST(Registry, DamagedStoreIsMovedAsideNotOverwritten) {
    test::TestHome home;
    // With the database closed, the next registry use has to open the file anew and so meets the
    // garbage written here.
    registry_store::CloseDatabase();
    const std::string file = paths::RegistryFile();
    // The store's folder may not exist yet, and an ofstream creates no folders: without this the
    // garbage would never be written.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const std::string garbage(4096, 'x');
    std::ofstream(file, std::ios::binary) << garbage;

    TRegistry reg;
    // Opening still succeeds on the damaged file, because a fresh store takes its place; the
    // notice is how a caller learns of it.
    ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
    reg.WriteInteger("Fresh", 1);
    EXPECT_NE(registry_store::LastRecoveryNotice().find("could not be read"), std::string::npos);

    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path())) {
        const std::string name = entry.path().filename().string();
        // SQLite may keep -wal and -shm files beside a database. Those are passed over, so only
        // the main file that was moved aside is counted.
        if (name.find("registry.sqlite.damaged-") == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            ++asideCount;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), {});
            // The moved file must still hold all 4096 original bytes, so nothing of the user's
            // data is lost by the recovery.
            EXPECT_EQ(content, garbage);
        }
    }
    EXPECT_EQ(asideCount, 1);
}

// A transaction's writes are one commit: a refused write or a stop before
// Commit leaves none of them, a stop after Commit keeps all; nested ones
// (a key created inside) commit with the outermost.
TEST(Registry, ATransactionCommitsAllItsWritesOrNone) {
    test::TestHome home;
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        reg.WriteString("First", "old");
    }
    // Set only after "old" is stored, so the starting state is written without interference.
    test::RefuseRegistryValue("Refused");
    {
        // No Commit follows in this scope, so leaving it discards the writes. The transaction is
        // declared before the registry object and therefore outlives it.
        registry_store::TTransaction transaction;
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string(kProgramKey) + "New", true));
        reg.WriteString("First", "new");
        EXPECT_THROW(reg.WriteString("Refused", "x"), ERegistryException);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
    EXPECT_EQ(reg.ReadString("First"), "old") << "the refused write took the others with it";
    // Creating a key is part of the transaction as well, so the key has to vanish along with its
    // values.
    EXPECT_FALSE(reg.KeyExists(std::string(kProgramKey) + "New"));

    // The flag is the only difference between the two runs, so what the store holds afterwards
    // depends on Commit alone.
    const auto writeBoth = [](bool commit) {
        registry_store::TTransaction transaction;
        TRegistry reg;
        reg.OpenKey(std::string(kProgramKey) + "Killed", true);
        reg.WriteString("A", "1");
        reg.WriteString("B", "2");
        if (commit)
            transaction.Commit();
    };
    ASSERT_TRUE(test::RunThenKill([&] { writeBoth(false); }));
    // Both runs use the same key, so its absence has to be checked before the second run creates
    // it.
    EXPECT_FALSE(TRegistry().KeyExists(std::string(kProgramKey) + "Killed")) << "killed before its commit";
    ASSERT_TRUE(test::RunThenKill([&] { writeBoth(true); }));
    TRegistry after;
    ASSERT_TRUE(after.OpenKey(std::string(kProgramKey) + "Killed", false)) << "killed after its commit";
    EXPECT_EQ(after.GetValueNames(), (std::vector<std::string>{"A", "B"}));
}
