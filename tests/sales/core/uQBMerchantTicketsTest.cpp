// The merchant service's tickets in the user's registry: sealed with the
// user's own key, read back exactly, older clear tickets sealed at their
// first read, damaged ones read as none; and the authorizer's use of them.
#include "sales/core/uQBMerchantTickets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "sales/core/uQBCCAuthorize.h"
#include "sales/core/uQBMerchantForms.h"
#include "tests/support/TestHome.h"
#include "utils/kbxStringCipher.h"
#include "utils/kbxUserSecretKey.h"

namespace torvane {
namespace {

// The sub-key "QBMS" spelled with one backslash: the same key.
constexpr const char* kSubKey = "Software\\Brenmoor, Inc.\\Torvane\\QBMS";

// Reads what is really stored, past the unsealing. "(no key)" keeps a missing key apart from an
// empty or missing value.
std::string RawValue(const std::string& name) {
    TRegistry registry;
    return registry.OpenKey(kSubKey, false) ? registry.ReadString(name) : std::string("(no key)");
}

// ASSERT_TRUE needs a void function and leaves only this helper; the calling test goes on after a
// failure.
void WriteRawValue(const std::string& name, const std::string& value) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSubKey, true));
    registry.WriteString(name, value);
}

// Only counts the calls and enters no ticket, so an authorizer that asks still ends up without
// one.
class CountingForms : public IMerchantTicketForms {
public:
    void ShowConnectionForm(const std::string&, const std::string&) override { ++Shown; }
    void ShowSessionForm(const std::string&, const std::string&) override { ++Shown; }
    int Shown = 0;
};

class MerchantTickets : public ::testing::Test {
protected:
    // Each test gets its own home with a configuration, so keys and tickets do not carry over.
    MerchantTickets() { home_.WriteConfig(test::DefaultTestConfig()); }
    test::TestHome home_;
};

TEST_F(MerchantTickets, APastedTicketIsStoredExactlyAndNeverInClear) {
    // The line breaks at both ends and the "=" signs would reveal any trimming or re-encoding.
    const std::string ticket = "\r\nCT-0123abcd-ticket.a+b/c==\r\n";
    StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, ticket);
    const std::string raw = RawValue(kQBMSConnectionTicket);
    EXPECT_TRUE(IsSealedString(raw)) << raw;
    EXPECT_EQ(raw.find("CT-0123abcd"), std::string::npos);
    EXPECT_EQ(ReadMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket), ticket);
    EXPECT_EQ(ReadMerchantTicket(kSubKey, kQBMSSessionTicket), "");

    // The user's key file is the only key: nothing else appears beside the
    // registry store, and the configuration is neither needed nor touched.
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(home_.Path())) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        // The registry file is matched as a prefix, so files named after it with a suffix are
        // accepted too.
        const bool known = path == home_.Path() + "torvane.conf" || path == UserSecretKeyFile() ||
                           path.rfind(paths::RegistryFile(), 0) == 0;
        EXPECT_TRUE(known) << path;
    }
    std::ifstream config(home_.Path() + "torvane.conf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(config), {}), test::DefaultTestConfig());
    // With both the file and the variable that names it gone, a successful read shows that
    // unsealing does not depend on the configuration.
    fs::remove(home_.Path() + "torvane.conf");
    unsetenv("TORVANE_CONFIG");
    EXPECT_EQ(ReadMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket), ticket);
}

TEST_F(MerchantTickets, ATicketKeptInClearIsSealedAtItsFirstRead) {
    WriteRawValue(kQBMSSessionTicket, "ST-kept-in-clear");
    EXPECT_EQ(ReadMerchantTicket(kQBMSRegistryKey, kQBMSSessionTicket), "ST-kept-in-clear");
    const std::string raw = RawValue(kQBMSSessionTicket);
    EXPECT_TRUE(IsSealedString(raw)) << raw;
    EXPECT_EQ(ReadMerchantTicket(kQBMSRegistryKey, kQBMSSessionTicket), "ST-kept-in-clear");
    // The second read leaves the stored text unchanged, so a ticket already sealed is not sealed
    // again.
    EXPECT_EQ(RawValue(kQBMSSessionTicket), raw);
}

TEST_F(MerchantTickets, ASealedTicketThatDoesNotOpenIsNoTicket) {
    StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, "CT-genuine");
    std::string tampered = RawValue(kQBMSConnectionTicket);
    // Choosing between two letters makes sure that the character really changes, whatever it was.
    tampered[14] = tampered[14] == 'A' ? 'B' : 'A';
    WriteRawValue(kQBMSConnectionTicket, tampered);
    // The damaged text goes under both names, so neither getter below can find a usable ticket.
    WriteRawValue(kQBMSSessionTicket, tampered);

    const auto forms = std::make_shared<CountingForms>();
    RegisterMerchantTicketForms(forms);
    TQBCCAuthorize authorizer;
    authorizer.SetRegistryKey(kQBMSRegistryKey);
    EXPECT_EQ(authorizer.GetSessionTicket(), "");
    EXPECT_EQ(authorizer.GetConnectionTicket(), "");
    EXPECT_EQ(forms->Shown, 1); // asked for a new one
    // The registration outlives the test, so it is taken back here.
    RegisterMerchantTicketForms(nullptr);
    EXPECT_EQ(RawValue(kQBMSConnectionTicket), tampered); // left for the next save to replace
}

TEST_F(MerchantTickets, WithoutARegistryKeyNothingIsReadOrStored) {
    // No registry key is set on the authorizer, so the store has no place to write and returns
    // without an error.
    TQBCCAuthorize authorizer;
    authorizer.StoreSessionTicket("ST-nowhere");
    EXPECT_EQ(authorizer.GetSessionTicket(), "");
    EXPECT_EQ(ReadMerchantTicket(kQBMSRegistryKey, kQBMSSessionTicket), "");
    // Reading never creates the key.
    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists(kSubKey));
}

TEST_F(MerchantTickets, ATicketThatCannotBeSealedIsNotStored) {
    StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, "CT-first");
    const std::string stored = RawValue(kQBMSConnectionTicket);
    // Cuts the existing key file down to a few characters, which makes sealing fail while the
    // first ticket is already stored.
    std::ofstream(UserSecretKeyFile(), std::ios::binary | std::ios::trunc) << "short";
    try {
        StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, "CT-second");
        FAIL() << "stored without its seal";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("could not be stored"), std::string::npos) << error.what();
        // The message may reach a screen or a log, so it must not contain the ticket.
        EXPECT_EQ(std::string(error.what()).find("CT-second"), std::string::npos);
    }
    // Sealing comes before writing: the failure leaves the earlier ticket as it was.
    EXPECT_EQ(RawValue(kQBMSConnectionTicket), stored);
}

} // namespace
} // namespace torvane
