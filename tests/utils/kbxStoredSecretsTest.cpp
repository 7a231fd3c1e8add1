// Secrets stored for the user: sealed with the user's own key in a private
// file, older values still read and sealed again in their place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Paths.h"
#include "platform/TorvaneConfig.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"
#include "utils/kbxUserSecretKey.h"

using namespace torvane;

namespace {

const char* kKey = "Software\\Brenmoor, Inc.\\Torvane\\";

// Gives the permission bits without the file type, and 0 when stat fails, so an expected mode of 0
// below means that there is no such file yet.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Opens the key without creating it and gives an empty text when the key is missing. Each call
// uses a registry object of its own, so it sees what has reached the registry and not what a
// settings object still holds.
std::string StoredText(const std::string& name) {
    TRegistry registry;
    return registry.OpenKey(kKey, false) ? registry.ReadString(name) : std::string();
}

// A home with the test configuration, so older values can be made.
class StoredSecretsTest : public ::testing::Test {
protected:
    StoredSecretsTest() { home_.WriteConfig(test::DefaultTestConfig()); }
    // Passing a key explicitly gives the unsealed form. The key here has to match the one in the
    // test configuration, because DecryptString without a key opens such values with the
    // configured one.
    std::string OlderForm(const std::string& text) const { return EncryptString(text, "test-cipher-key"); }
    test::TestHome home_;
};

} // namespace

TEST_F(StoredSecretsTest, TheKeyIsTheUsersAloneAndMadeOnce) {
    const std::string file = UserSecretKeyFile();
    EXPECT_EQ(file.rfind(paths::ApplicationConfigFolder(), 0), 0u);
    // Asking for the path makes nothing: the file appears with the first EncryptString that needs
    // the key, and the checks after it rely on that order.
    EXPECT_EQ(ModeOf(file), 0u);
    EXPECT_EQ(DecryptString(EncryptString("pw")), "pw");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(paths::ApplicationConfigFolder()), 0700u);

    // A key file others may read is tightened when it is read.
    ::chmod(file.c_str(), 0644);
    // Sealing has to read the key file, and that read is what brings 0644 back to 0600. The key
    // itself stays the same, so the new text still opens.
    const std::string sealed = EncryptString("pw");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(DecryptString(sealed), "pw");

    // Processes starting at once agree on one key.
    ::unlink(file.c_str());
    // With the key file gone, the four children compete to create it. Each sends one sealed line
    // through the pipe, and the parent then opens all of them with the key that remained on disk.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The line goes out in a single short write, so lines of different children cannot mix
            // in the pipe. _exit ends the child without running the destructors and exit handlers
            // it inherited from the test process.
            const std::string text = EncryptString("child " + std::to_string(i)) + "\n";
            ::_exit(::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(fds[1]);
    // The parent's own write end has to be closed by now, or the read loop below would wait for an
    // end of file that cannot come. Waiting before reading works because four short lines fit into
    // the pipe's buffer.
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string output;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int opened = 0;
    // A line sealed with a different key comes back from DecryptString unchanged and so does not
    // start with "child ". The count reaches 4 only if every child used the key the parent reads.
    for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        opened += DecryptString(output.substr(start, end - start)).rfind("child ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(opened, 4);
}

TEST_F(StoredSecretsTest, ASealedValueOpensOnlyUnchangedAndWithTheSameUsersKey) {
    const std::string sealed = EncryptString("s3cret");
    ASSERT_TRUE(IsSealedString(sealed));
    std::string tampered = sealed;
    // Index 12 lies behind the eight characters of "sealed1:", so the content changes and the text
    // still counts as sealed. Choosing between 'A' and 'B' makes sure that the character really
    // differs.
    tampered[12] = tampered[12] == 'A' ? 'B' : 'A';
    // Changed, cut short, without content and lengthened: each text comes back exactly as it was
    // passed in.
    for (const std::string& text : {tampered, sealed.substr(0, 20), std::string("sealed1:"), sealed + "AAAA"})
        EXPECT_EQ(DecryptString(text), text) << text;

    // Another user (another home) has another key; a copied store is no use.
    test::TestHome other;
    // From here on the key is looked up in the other home, where the one that sealed this text
    // does not exist.
    other.WriteConfig(test::DefaultTestConfig());
    EXPECT_EQ(DecryptString(sealed), sealed);
}

TEST_F(StoredSecretsTest, AnUnusableKeyFileIsReportedAndNothingIsLost) {
    // This first call makes the key file, which is then overwritten with five bytes.
    const std::string sealed = EncryptString("s3cret");
    const std::string file = UserSecretKeyFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "short";
    try {
        (void)EncryptString("x");
        FAIL() << "a damaged key was used";
    } catch (const EConfigError& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("holds no key"), std::string::npos) << e.what();
    }
    // Sealing throws on a damaged key, but opening gives its input back, so a caller keeps the
    // stored text and can open it once the right key is there again.
    EXPECT_EQ(DecryptString(sealed), sealed);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "short"); // kept as it was
}

// A key file is read only when it is a plain file of the user's of a key's
// size: whatever else stands at its path is refused at once, naming the
// file, and left as it is. A pipe would hold the read until some program
// wrote to it, a link could name a device.
TEST_F(StoredSecretsTest, WhatIsNoPlainFileOfAKeysSizeAtAKeysPathIsRefusedAtOnce) {
    // Sealed with the real key before that is moved away; it serves in each round to show that no
    // other key took its place.
    const std::string sealed = EncryptString("s3cret");
    const struct {
        const char* Case;
        // Puts the object at the given path and tells whether that worked, so that a failed setup
        // is not mistaken for a refusal.
        std::function<bool(const std::string& file)> Make;
        const char* Reason;
    } cases[] = {
        {"a pipe", [](const std::string& file) { return ::mkfifo(file.c_str(), 0600) == 0; }, "is no regular file"},
        {"a link to /dev/zero", [](const std::string& file) { return ::symlink("/dev/zero", file.c_str()) == 0; },
         "is a link"},
        {"a folder", [](const std::string& file) { return ::mkdir(file.c_str(), 0700) == 0; }, "is no regular file"},
        {"a longer file",
         [](const std::string& file) {
             // This is a regular file, so it gets past the checks on the kind of file and is
             // refused for its size.
             std::ofstream(file, std::ios::binary) << std::string(33, 'k');
             return true;
         },
         "holds no key"},
    };
    const struct {
        const char* Name;
        std::string File;
        std::function<void()> Use;
    } keys[] = {
        {"the user's key", UserSecretKeyFile(), [] { (void)UserSecretKey(); }},
        {"a program's own key", paths::ApplicationConfigFolder() + "message-sets.key",
         [] { (void)NamedSecretKey("message-sets.key"); }},
    };
    // The real key is moved aside so that its path is free for the cases, and it is moved back at
    // the end to show that the sealed value still opens.
    const std::string userKey = paths::ApplicationConfigFolder() + "kept.key";
    ASSERT_EQ(::rename(UserSecretKeyFile().c_str(), userKey.c_str()), 0);
    for (const auto& key : keys)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(key.Name) + ", " + c.Case);
            // Removes a link itself and not its target, and does nothing when the path is empty,
            // as it is in the first round.
            std::filesystem::remove(key.File);
            ASSERT_TRUE(c.Make(key.File));
            try {
                key.Use();
                // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave
                // the test with the real key still moved away.
                ADD_FAILURE() << "used";
            } catch (const EConfigError& e) {
                const std::string text = e.what();
                EXPECT_NE(text.find("\"" + key.File + "\""), std::string::npos) << text;
                EXPECT_NE(text.find(c.Reason), std::string::npos) << text;
            }
            EXPECT_EQ(DecryptString(sealed), sealed) << "not opened with another key";
            // symlink_status looks at the entry itself. Following the link would find /dev/zero
            // and say nothing about the link.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(key.File))) << "left as it is";
            std::filesystem::remove(key.File);
        }
    ASSERT_EQ(::rename(userKey.c_str(), UserSecretKeyFile().c_str()), 0);
    EXPECT_EQ(DecryptString(sealed), "s3cret");
}

TEST_F(StoredSecretsTest, OlderValuesAreReadAndSealedInTheirPlace) {
    // Stored is the text put into the registry beforehand, Plain is what reading it has to give.
    struct TRow {
        const char* Name;
        std::string Stored;
        std::string Plain;
    };
    const TRow rows[] = {
        {"LastPassword", OlderForm("demo"), "demo"},                  // the shared default key
        {"QBPassword", "  " + OlderForm("qb pass") + " ", "qb pass"}, // blanks around it
        {"NPDPassword", "typed in the clear", "typed in the clear"},  // never enciphered
        {"NPDUsername", "", ""},
    };
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kKey, true));
        for (const TRow& row : rows)
            registry.WriteString(row.Name, row.Stored);
    }
    {
        TkbxSettings settings;
        settings.SetPath(kKey);
        for (const TRow& row : rows)
            EXPECT_EQ(ReadStoredSecret(settings, row.Name), row.Plain) << row.Name;
    } // saved here
    for (const TRow& row : rows) {
        const std::string stored = StoredText(row.Name);
        // An empty value stays empty and unsealed; the other three rows must be sealed by now,
        // including the one that was stored in the clear.
        EXPECT_EQ(IsSealedString(stored), !row.Plain.empty()) << row.Name << ": " << stored;
        EXPECT_EQ(DecryptString(stored), row.Plain) << row.Name;
    }
    // A sealed value is read as it stands, not sealed again.
    const std::string sealed = StoredText("LastPassword");
    {
        TkbxSettings settings;
        settings.SetPath(kKey);
        EXPECT_EQ(ReadStoredSecret(settings, "LastPassword"), "demo");
    }
    // Each sealing uses a fresh nonce, so sealing "demo" again would have given another text.
    // Equality therefore shows that the value was not rewritten.
    EXPECT_EQ(StoredText("LastPassword"), sealed);

    // The same through an open registry key (the remembered server logins).
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(std::string(kKey) + "Servers\\Local\\demo", true));
    registry.WriteString("Password", OlderForm("remembered"));
    // With a registry key the sealed text is written back during the call, so the next line can
    // read it through the same object without a save.
    EXPECT_EQ(ReadStoredSecret(registry, "Password"), "remembered");
    EXPECT_TRUE(IsSealedString(registry.ReadString("Password")));
    EXPECT_EQ(DecryptString(registry.ReadString("Password")), "remembered");
}

// DecryptString gives such a text back unchanged, but ReadStoredSecret gives an empty one, so that
// a sealed text is not taken for the password itself.
TEST_F(StoredSecretsTest, ASealedValueThatDoesNotOpenIsNoSecret) {
    const std::string sealed = EncryptString("demo");
    std::string tampered = sealed;
    tampered[12] = tampered[12] == 'A' ? 'B' : 'A';
    std::string otherUsers;
    {
        test::TestHome other;
        other.WriteConfig(test::DefaultTestConfig());
        otherUsers = EncryptString("demo");
    }
    // Written again because the other home's configuration was in use in between.
    home_.WriteConfig(test::DefaultTestConfig());
    const std::string cases[] = {tampered, sealed.substr(0, 24), std::string("sealed1:"), otherUsers};
    for (const std::string& stored : cases) {
        {
            TRegistry registry;
            ASSERT_TRUE(registry.OpenKey(kKey, true));
            registry.WriteString("LastPassword", stored);
        }
        {
            // Both overloads are tried on the same value. The settings object is destroyed first,
            // so the last check of the round also covers what its saving might have changed.
            TkbxSettings settings;
            settings.SetPath(kKey);
            EXPECT_EQ(ReadStoredSecret(settings, "LastPassword"), "") << stored;
        }
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kKey, false));
        EXPECT_EQ(ReadStoredSecret(registry, "LastPassword"), "") << stored;
        // Left as it is: a later save replaces it.
        EXPECT_EQ(registry.ReadString("LastPassword"), stored);
    }
    std::string opened;
    EXPECT_TRUE(OpenSealedString(sealed, opened));
    EXPECT_EQ(opened, "demo");
    // The variable still holds "demo" from the call before, so this shows that a failed opening
    // clears the result as well as returning false.
    EXPECT_FALSE(OpenSealedString(tampered, opened));
    EXPECT_EQ(opened, "");
}
