// The server store: unique names, the registry layout it keeps, what a load
// takes from the registry and what a save replaces.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "app/core/dmApplication.h"
#include "app/core/hvServerManager.h"
#include "platform/Registry.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {
namespace {

using ServerStoreTest = StartupFixture;

const std::string kServers = kServersKey;

// Indexes follow the order of adding, so the built-in server is item 0 and "Shop" item 1. Each
// refusal is paired with a check that the old name stayed.
TEST_F(ServerStoreTest, NamesAreUniqueWithoutCaseExceptAnItemsOwnName) {
    ThvServerManager store;
    store.AddBuiltInServer();
    ThvServer* other = store.Servers().AddServer("Shop", "", "http://shop/BIN", false);
    // The inner catch checks the message and throws again. Without the rethrow EXPECT_THROW would
    // see no exception and fail.
    EXPECT_THROW(
        {
            try {
                other->SetName("quillmark web service");
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), "A server named 'quillmark web service' already exists");
                throw;
            }
        },
        Exception);
    EXPECT_EQ(other->Name(), "Shop");
    // A change of case alone passes, because an item is not compared with itself. The server is
    // now "SHOP", so adding "shop" on the next line collides only if case is ignored.
    EXPECT_NO_THROW(other->SetName("SHOP"));
    EXPECT_THROW(store.Servers().AddServer("shop", "", "x", false), Exception);

    ThvUser* alice = other->Users().Add();
    alice->SetUserName("alice");
    ThvUser* bob = other->Users().Add();
    bob->SetUserName("bob");
    try {
        bob->SetUserName("ALICE");
        // Needed because no EXPECT_THROW surrounds this block: if the rename were accepted, the
        // catch would never run and the message would go unchecked.
        FAIL() << "duplicate user name accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "A user named 'ALICE' already exists");
    }
    EXPECT_EQ(bob->UserName(), "bob");
    EXPECT_NO_THROW(alice->SetUserName("Alice"));
    // The same user name under another server is no conflict.
    EXPECT_NO_THROW(store.Servers().GetItem(0)->Users().Add()->SetUserName("alice"));
}

TEST_F(ServerStoreTest, FindServerTriesLocationsBeforeNames) {
    ThvServerManager store;
    store.AddBuiltInServer();
    // The name of this server (index 1) is deliberately the location of the next one (index 2), so
    // a single search text matches both.
    store.Servers().AddServer("http://b/BIN", "", "http://a/BIN", false);
    store.Servers().AddServer("other", "", "http://b/BIN", false);
    // The padding and the changed case also show that the search text is trimmed and compared
    // without case.
    EXPECT_EQ(FindServer(store.Servers(), "  HTTP://B/bin "), 2); // location of the third beats name of the second
    EXPECT_EQ(FindServer(store.Servers(), "http://a/BIN"), 1);
    EXPECT_EQ(FindServer(store.Servers(), "quillmark web service"), 0);
    EXPECT_EQ(FindServer(store.Servers(), BuiltInServiceLocation()), 0);
    EXPECT_EQ(FindServer(store.Servers(), "nowhere"), -1);
}

// Saves one user with a remembered password and one without, looks at the raw registry values,
// then loads them into a second store.
TEST_F(ServerStoreTest, SaveWritesTheLayoutAndLoadReadsItBack) {
    {
        // This store lives only inside the block, so what is checked below can come only from the
        // registry.
        ThvServerManager store;
        ThvServer* builtIn = store.AddBuiltInServer();
        ThvUser* demo = builtIn->Users().Add();
        demo->SetUserName("demo");
        demo->SetPassword("s3cret");
        demo->SetRememberPassword(true);
        ThvServer* shop =
            store.Servers().AddServer("/opt/shop/Service.dll", "Added by Torvane", "/opt/shop/Service.dll", false);
        ThvUser* clerk = shop->Users().Add();
        clerk->SetUserName("clerk");
        clerk->SetPassword("typed");
        clerk->SetRememberPassword(false);
        store.Save(HKEY_CURRENT_USER, kServers);
    }
    // The built-in server has no values of its own; passwords are encrypted.
    EXPECT_TRUE(ValueNames(kServers + "Quillmark Web Service").empty());
    std::string data;
    // ReadValue fills this in along with the data; the test does not look at it.
    unsigned type = 0;
    ASSERT_TRUE(ReadValue(kServers + "Quillmark Web Service\\demo", "Password", data, type));
    EXPECT_NE(data, "s3cret");
    // Decrypting has to give the typed text back; the check before it only shows that the stored
    // text differs.
    EXPECT_EQ(DecryptString(data), "s3cret");
    EXPECT_TRUE(ValueExists(kServers + "Quillmark Web Service\\demo", "RememberPassword"));
    // The clerk typed a password but did not ask to have it remembered, so his key is written
    // without that value.
    EXPECT_FALSE(ValueExists(kServers + "/opt/shop/Service.dll\\clerk", "Password"));
    ASSERT_TRUE(ReadValue(kServers + "/opt/shop/Service.dll", "Location", data, type));
    EXPECT_EQ(data, "/opt/shop/Service.dll");

    ThvServerManager loaded;
    loaded.AddBuiltInServer();
    loaded.Load(HKEY_CURRENT_USER, kServers);
    // The built-in server was added before the load and also has a key in the registry. A count of
    // 2, not 3, shows that the load merged that key into the existing entry by name.
    ASSERT_EQ(loaded.Servers().Count(), 2);
    const ThvServer* builtIn = loaded.Servers().GetItem(0);
    EXPECT_TRUE(builtIn->BuiltIn());
    ASSERT_EQ(builtIn->Users().Count(), 1);
    EXPECT_EQ(builtIn->Users().GetItem(0)->Password(), "s3cret");
    EXPECT_TRUE(builtIn->Users().GetItem(0)->RememberPassword());
    const ThvServer* shop = loaded.Servers().GetItem(1);
    EXPECT_EQ(shop->Description(), "Added by Torvane");
    ASSERT_EQ(shop->Users().Count(), 1);
    EXPECT_EQ(shop->Users().GetItem(0)->UserName(), "clerk");
    EXPECT_EQ(shop->Users().GetItem(0)->Password(), ""); // not remembered: never stored
}

TEST_F(ServerStoreTest, LoadKeepsTheBuiltInServerAndDropsKeysWithoutLocation) {
    // A stored key of the built-in server's name with a location of its own
    // does not change the built-in entry.
    WriteString(kServers + "Quillmark Web Service", "Location", "http://elsewhere/BIN");
    // The foreign location above is ignored, but users under the built-in server's key are still
    // loaded: "demo" turns up in item 0 below.
    WriteBool(kServers + "Quillmark Web Service\\demo", "RememberPassword", false);
    // A key without "Location" adds no server, and its users go with it.
    WriteString(kServers + "Orphan", "Description", "no location");
    WriteBool(kServers + "Orphan\\someone", "RememberPassword", true);
    // A password that is no cipher text is used as stored.
    WriteString(kServers + "  Spaced  ", "Location", "  http://spaced/BIN ");
    WriteBool(kServers + "  Spaced  \\ carol ", "RememberPassword", true);
    WriteString(kServers + "  Spaced  \\ carol ", "Password", "plain");

    ThvServerManager store;
    store.AddBuiltInServer();
    store.Load(HKEY_CURRENT_USER, kServers);
    // Three keys were stored, but only two servers result: the built-in one and "Spaced". "Orphan"
    // was dropped.
    ASSERT_EQ(store.Servers().Count(), 2);
    EXPECT_EQ(store.Servers().GetItem(0)->Location(), BuiltInServiceLocation());
    EXPECT_EQ(store.Servers().GetItem(0)->Users().GetItem(0)->UserName(), "demo");
    const ThvServer* spaced = store.Servers().GetItem(1);
    EXPECT_EQ(spaced->Name(), "Spaced");
    EXPECT_EQ(spaced->Location(), "http://spaced/BIN");
    ASSERT_EQ(spaced->Users().Count(), 1);
    EXPECT_EQ(spaced->Users().GetItem(0)->UserName(), "carol");
    EXPECT_EQ(spaced->Users().GetItem(0)->Password(), "plain");

    // Saving replaces what was stored under the key instead of adding to it. "Orphan" disappears,
    // the padded "  Spaced  " gives way to the trimmed name, and the location planted under the
    // built-in server is removed.
    store.Save(HKEY_CURRENT_USER, kServers);
    const std::vector<std::string> keys = KeyNames(kServers);
    EXPECT_EQ(keys, (std::vector<std::string>{"Quillmark Web Service", "Spaced"}));
    EXPECT_FALSE(ValueExists(kServers + "Quillmark Web Service", "Location"));
}

} // namespace
} // namespace torvane::test
