// The content host's setup downloads with their detached signatures, and the
// signature check of the downloaded file.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/updates/uUpdateDownload.h"
#include "platform/TorvaneConfig.h"
#include "server/SeedFolders.h"
#include "server/UpdateDownloads.h"
#include "tests/support/TestHome.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane::test {
namespace {

// Paths are joined to this folder by plain concatenation, so it has to end in a separator. The
// tests also climb out of it with "../../" to reach the configuration.
const std::string kSeed = server::StandInSeedFolder();

// Binary mode keeps the bytes as stored, which matters for setups and keys. A file that cannot be
// opened gives an empty string and no error, so a caller has to check for that itself.
std::string ReadAll(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Each test talks over a real loopback connection: the server listens on its own thread while the
// test thread sends requests through Get().
class UpdateDownloadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The routes are registered before the listening thread starts, so the handlers are never
        // changed while requests are served.
        server::RegisterSampleUpdateDownloads(http_, kSeed);
        // The system picks a free port, so test runs side by side do not collide. Binding on the
        // test thread means port_ is set before any request needs it.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // Without this wait, a very short test could call stop() before listening has begun, and
        // the join in TearDown could then hang.
        while (!http_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // stop() makes listen_after_bind() return, which lets the join finish. Destroying a thread
        // that was not joined would end the whole test program.
        http_.stop();
        thread_.join();
    }
    // The result converts to false when no answer arrived at all, so tests assert it before they
    // read a status or body.
    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", port_);
        return client.Get(path);
    }

    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(UpdateDownloadsTest, TheSampleSetupIsServedWithASignatureOfTheConfiguredKey) {
    const std::string setup = ReadAll(kSeed + "downloads/Torvane/TorvaneSetup-1.1.0.run");
    // An unreadable seed file reads as empty; stopping here names that cause before the comparison
    // of the bodies.
    ASSERT_FALSE(setup.empty());
    auto file = Get("/Downloads/Torvane/TorvaneSetup-1.1.0.run");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, setup);
    auto signature = Get("/Downloads/Torvane/TorvaneSetup-1.1.0.run.sig");
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->status, 200);
    // The signature travels as 64 raw bytes, not as text, and goes to the check exactly as
    // received.
    EXPECT_EQ(signature->body.size(), 64u);

    // The repository's torvane.conf trusts the sample key.
    const TorvaneConfig config = TorvaneConfig::LoadFile(kSeed + "../../torvane.conf");
    const std::string publicKey = config.Get(TorvaneConfig::kUpdatePublicKey);
    // The configured key is compared with the one derived from the private key file. Replacing
    // either of them alone breaks this line and the verification below.
    EXPECT_EQ(publicKey, server::UpdatePublicKeyOf(ReadAll(kSeed + "keys/sample-update-signing-key.pem")));

    TestHome home;
    const std::string downloaded = home.Path() + "setup.run";
    // The check reads the setup from disk, so the received body is written out first. This
    // verifies what came over the network, not the seed file.
    StringToFile(downloaded, file->body);
    EXPECT_EQ(VerifyUpdateSignature(downloaded, signature->body, publicKey), TUpdateSignatureCheck::Valid);
}

TEST_F(UpdateDownloadsTest, NothingOutsideTheDownloadsIsReachable) {
    // The key file really exists beside the downloads folder, so a 404 for "../keys/", plain or
    // percent-encoded, means the path was refused and not that the file was absent. Folders and
    // hidden names get the same answer.
    for (const std::string path :
         {"/Downloads/Torvane/Missing.run", "/Downloads/Torvane/Missing.run.sig",
          "/Downloads/../keys/sample-update-signing-key.pem", "/Downloads/..%2Fkeys/sample-update-signing-key.pem",
          "/Downloads/Torvane/..", "/Downloads/keys", "/Downloads/Torvane/.hidden",
          "/Downloads/sample-update-signing-key.pem"}) {
        auto result = Get(path);
        // A refusal has to be a proper answer; a dropped connection would fail here and not pass
        // as "not found".
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
}

// Needs no server: each test gets a fresh key pair, and the same bytes are signed in memory and
// written to a file for the check to read.
class UpdateSignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = home_.Path() + "setup.run";
        data_ = "#!/bin/sh\necho setup\n";
        StringToFile(file_, data_);
        key_ = server::GenerateUpdateSigningKey();
        // The signature covers data_, while the check reads file_. Both must hold the same bytes,
        // or even the valid case fails.
        signature_ = server::SignUpdateData(key_.PrivateKeyPem, data_);
    }
    TestHome home_;
    std::string file_;
    std::string data_;
    server::TUpdateSigningKey key_;
    std::string signature_;
};

TEST_F(UpdateSignatureTest, OnlyTheRightKeyAndTheSignedBytesVerify) {
    EXPECT_EQ(VerifyUpdateSignature(file_, signature_, key_.PublicKey), TUpdateSignatureCheck::Valid);
    // Spaces around the configured key are ignored.
    EXPECT_EQ(VerifyUpdateSignature(file_, signature_, "  " + key_.PublicKey + " "), TUpdateSignatureCheck::Valid);

    std::string flipped = signature_;
    // One changed bit leaves the length at 64, so only the signature check itself can reject it,
    // not a test of the size.
    flipped[10] ^= 1;
    const std::string other = server::GenerateUpdateSigningKey().PublicKey;
    // Each case spoils one input and leaves the others good, so the result names that input.
    // "AAAA" is well-formed base64 but decodes to only three bytes, which makes it a bad key and
    // not a bad signature.
    struct TCase {
        const char* Name;
        std::string Signature;
        std::string Key;
        TUpdateSignatureCheck Expected;
    } cases[] = {
        {"flipped bit", flipped, key_.PublicKey, TUpdateSignatureCheck::BadSignature},
        {"short", signature_.substr(0, 63), key_.PublicKey, TUpdateSignatureCheck::BadSignature},
        {"long", signature_ + "x", key_.PublicKey, TUpdateSignatureCheck::BadSignature},
        {"another key", signature_, other, TUpdateSignatureCheck::BadSignature},
        {"no signature", "", key_.PublicKey, TUpdateSignatureCheck::NoSignature},
        {"no key", signature_, "", TUpdateSignatureCheck::NoPublicKey},
        {"not base64", signature_, "not a key!", TUpdateSignatureCheck::BadPublicKey},
        {"raw bytes", signature_, "AAAA", TUpdateSignatureCheck::BadPublicKey},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(VerifyUpdateSignature(file_, c.Signature, c.Key), c.Expected) << c.Name;

    // A changed file no longer verifies; a missing one cannot be read.
    StringToFile(file_, data_ + " ");
    // The signature and key are the ones that verified above; the one added space alone turns the
    // result to BadSignature.
    EXPECT_EQ(VerifyUpdateSignature(file_, signature_, key_.PublicKey), TUpdateSignatureCheck::BadSignature);
    EXPECT_EQ(VerifyUpdateSignature(file_ + ".missing", signature_, key_.PublicKey),
              TUpdateSignatureCheck::FileUnreadable);
}

// A server that accepts the connection and then stays quiet must not hold the (window-blocking) download or signature
// fetch for good.
class StalledDownloadTest : public ::testing::Test {
protected:
    // This has to stay clearly longer than the limits of one second set in SetUp, or the server
    // would answer in time and the test would prove nothing.
    static constexpr int kQuietMs = 3000;

    void SetUp() override {
        // Both the setup and its signature come only after a long silence.
        http_.Get(R"(/Downloads/Stalled/setup\.run(\.sig)?)", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kQuietMs));
            // The late answer is well-formed and, at 64 bytes, far below the fetch limit of 4096,
            // so only the waiting can make the calls fail.
            res.set_content(std::string(64, 'x'), "application/octet-stream");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The two limits use different units, but both come to one second, a third of the server's
        // silence.
        downloader_.StallTimeoutSeconds = 1;
        downloader_.FetchTimeoutMs = 1000;
    }
    void TearDown() override {
        // A handler may still be asleep here, so the join can take the rest of its three seconds.
        http_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    TUpdateDownloader downloader_;
    TestHome home_;
};

TEST_F(StalledDownloadTest, AQuietServerFailsTheTransferInsteadOfHoldingIt) {
    // Download() reports failure by throwing, Fetch() by returning false. Both run on the same
    // downloader, so the failed transfer must leave it disconnected and usable.
    EXPECT_THROW(downloader_.Download(Url("/Downloads/Stalled/setup.run"), home_.Path() + "setup.run"), Exception);
    EXPECT_FALSE(downloader_.Connected());

    // Filled beforehand, so the empty string below proves that a failed fetch clears its output.
    std::string signature = "left over";
    EXPECT_FALSE(downloader_.Fetch(Url("/Downloads/Stalled/setup.run.sig"), signature, 4096));
    EXPECT_TRUE(signature.empty());
}

// A setup larger than the limit is refused, announced so or not, and
// nothing of it is kept; one at the limit arrives whole. The stand-in host
// serves the files of its downloads folder (with their length) and a route
// sends the same bytes without announcing their length.
class LargeSetupTest : public ::testing::Test {
protected:
    // Exactly 1,048,576 bytes, which is why the refusal can be expected to say "larger than 1 MB".
    static constexpr std::size_t kLimit = std::size_t(1) << 20;

    void SetUp() override {
        std::filesystem::create_directories(downloads_.Path() + "Torvane");
        // The sizes sit around the boundary: one byte over, twice the limit, and exactly at it.
        // The last uses another letter, so its content cannot be mistaken for a refused file.
        StringToFile(downloads_.Path() + "Torvane/Over.run", std::string(kLimit + 1, 'x'));
        StringToFile(downloads_.Path() + "Torvane/Large.run", std::string(2 * kLimit, 'x'));
        StringToFile(downloads_.Path() + "Torvane/AtLimit.run", std::string(kLimit, 'y'));
        // No signature is fetched in this fixture, so any key will do.
        server::RegisterUpdateDownloads(http_, downloads_.Path(), server::GenerateUpdateSigningKey().PrivateKeyPem);
        http_.Get("/Unannounced/setup.run", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [sent = std::size_t(0)](std::size_t, httplib::DataSink& sink) mutable {
                                                 const std::string piece(64 * 1024, 'z');
                                                 if (sent >= 4 * kLimit) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 sent += piece.size();
                                                 // A write fails once the client has closed the
                                                 // connection; returning that result ends the
                                                 // transfer early.
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        downloader_.MaxSetupBytes = kLimit;
    }
    void TearDown() override {
        http_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    TempFolder downloads_;
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    TUpdateDownloader downloader_;
    TestHome home_;
};

TEST_F(LargeSetupTest, ASetupOverTheLimitIsRefusedWithItsReasonAndNothingOfItIsKept) {
    const std::string file = home_.Path() + "setup.run";
    for (const std::string path :
         {"/Downloads/Torvane/Over.run", "/Downloads/Torvane/Large.run", "/Unannounced/setup.run"}) {
        // A setup of an earlier download is replaced, not left in its place.
        StringToFile(file, "an earlier setup");
        try {
            // Over.run has 1,048,577 bytes, so a single byte too many must already throw.
            downloader_.Download(Url(path), file);
            ADD_FAILURE() << path << " must be refused";
        } catch (const EDownloadCancelled&) {
            ADD_FAILURE() << path << " was not cancelled";
        } catch (const Exception& error) {
            // The message has to name both the limit and the setting that raises it, so the user
            // can act on it.
            EXPECT_NE(std::string(error.what()).find("larger than 1 MB"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("UpdateDownloadLimitMB"), std::string::npos) << error.what();
        }
        // The earlier setup was written just before the download, so its absence shows that
        // neither the old file nor a part of the new one stays behind.
        EXPECT_FALSE(std::filesystem::exists(file)) << path;
        EXPECT_FALSE(downloader_.Connected());
    }
    // The same downloader, after three refusals, still fetches a whole file. A size equal to the
    // limit is allowed; only more is refused.
    downloader_.Download(Url("/Downloads/Torvane/AtLimit.run"), file);
    EXPECT_EQ(ReadAll(file), std::string(kLimit, 'y'));
}

TEST(UpdateDownloadLimit, IsAGigabyteUnlessSetAndABadValueIsNamed) {
    TestHome home;
    // Only whole numbers within the range are accepted: 0, 1048577 (2^20 + 1) and 1.5 are all
    // refused.
    const struct {
        const char* Line;
        std::int64_t Megabytes; // 0: refused
    } cases[] = {{"", kDefaultUpdateDownloadLimitMB},
                 {"UpdateDownloadLimitMB = 300", 300},
                 {"UpdateDownloadLimitMB = 0", 0},
                 {"UpdateDownloadLimitMB = 1048577", 0},
                 {"UpdateDownloadLimitMB = 1.5", 0}};
    int file = 0;
    for (const auto& c : cases) {
        // A file of its own each: the configuration is read again when its path changes.
        const std::string config = home.Path() + "limit-" + std::to_string(++file) + ".conf";
        StringToFile(config, DefaultTestConfig() + "\n" + c.Line + "\n");
        // The last argument overwrites the variable, so each round replaces the path of the one
        // before.
        setenv("TORVANE_CONFIG", config.c_str(), 1);
        if (c.Megabytes) {
            // The shift turns megabytes into bytes: 300 becomes 314,572,800.
            EXPECT_EQ(UpdateDownloadLimitBytes(), c.Megabytes << 20) << c.Line;
            continue;
        }
        try {
            UpdateDownloadLimitBytes();
            ADD_FAILURE() << c.Line << " must be refused";
        } catch (const EConfigError& error) {
            // The error has to name the setting, so a bad line in the configuration can be found.
            EXPECT_NE(std::string(error.what()).find("UpdateDownloadLimitMB"), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace torvane::test
