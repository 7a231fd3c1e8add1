// The keys a write of the kit needs before it goes: the installation's key
// of the request digests ("message-sets.key") and the user's key that seals
// the request kept in the journal ("secret.key"). Whatever stands at a key's
// path and holds no key fails the write at once with an error naming the
// file; nothing is sent, nothing waits.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Paths.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqTransport.h"
#include "tests/sales/core/RecordingPackage.h"
#include "tests/support/TestHome.h"
#include "utils/kbxUserSecretKey.h"

namespace torvane {
namespace {

TEST(SaveKeyFiles, AKeysPathThatHoldsNoKeyFailsTheWriteAtOnceNamingIt) {
    test::TestHome home;
    home.WriteConfig(test::DefaultTestConfig());
    const auto package = std::make_shared<test::TRecordingPackage>();
    RegisterQBLocalPackage(package);
    const std::string request =
        QBXMLRequestText("4.1", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>C-1</ListID></CustomerRef>"
                                "<InvoiceLineAdd><Amount>10.00</Amount></InvoiceLineAdd></InvoiceAdd></InvoiceAddRq>");
    const struct {
        const char* Case;
        std::function<bool(const std::string& file)> Make;
    } cases[] = {
        {"a pipe", [](const std::string& file) { return ::mkfifo(file.c_str(), 0600) == 0; }},
        {"a link to /dev/zero", [](const std::string& file) { return ::symlink("/dev/zero", file.c_str()) == 0; }},
        {"a folder", [](const std::string& file) { return ::mkdir(file.c_str(), 0700) == 0; }},
    };
    (void)UserSecretKey();
    (void)NamedSecretKey("message-sets.key");
    for (const std::string name : {"message-sets.key", "secret.key"}) {
        const std::string file = paths::ApplicationConfigFolder() + name;
        const std::string kept = file + ".kept";
        std::filesystem::remove(kept);
        std::filesystem::rename(file, kept); // made by the first case's write
        for (const auto& c : cases) {
            SCOPED_TRACE(name + ", " + c.Case);
            ASSERT_TRUE(c.Make(file));
            package->requests.clear();
            std::string error;
            try {
                ExchangeQBXML(test::kRecordedConnection, request);
            } catch (const std::exception& e) {
                error = e.what();
            }
            EXPECT_NE(error.find("\"" + file + "\""), std::string::npos) << error;
            EXPECT_TRUE(package->requests.empty()) << "nothing sent";
            EXPECT_TRUE(TMessageSetJournal().Entries().empty()) << "nothing journaled";
            std::filesystem::remove(file);
        }
        std::filesystem::rename(kept, file);
    }
    RegisterQBLocalPackage(nullptr);
}

} // namespace
} // namespace torvane
