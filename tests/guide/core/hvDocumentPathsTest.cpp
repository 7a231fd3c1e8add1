// The document locator against the stand-in documents host on loopback:
// freshness of local copies, the progress dialog's threshold, Cancel,
// percent-encoded names, names that must not become paths, failed transfers
// and the content disc.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "guide/core/hvDocumentPaths.h"
#include "platform/TorvaneConfig.h"
#include "platform/net/NetError.h"
#include "server/DocumentsHost.h"
#include "server/SeedFolders.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestHome.h"
#include "utils/kbxMiscFuncs.h"

namespace fs = std::filesystem;

namespace torvane {
namespace {

// Records what the locator does with its dialog; presses Cancel on request.
struct TDialogLog {
    // Arguments of the Start calls in order, so the size of this vector tells how many times a
    // dialog was opened.
    std::vector<std::string> Starts;
    std::vector<std::string> Details;
    std::vector<int> Progress;
    int Finishes = 0;
    // Read each time events are processed. It stays set until a test clears it, so every dialog
    // sharing this log would be cancelled.
    bool CancelOnFirstEvents = false;
    bool Cancelled = false;
};

// Writes to a log owned jointly with the fixture. The locator may destroy the dialog and the test
// can still read what it did.
class TFakeDialog : public IDocumentDownloadDialog {
public:
    explicit TFakeDialog(std::shared_ptr<TDialogLog> log) : log_(std::move(log)) {}
    void Start(const std::string& details) override {
        log_->Starts.push_back(details);
        // Start clears a cancel left by an earlier transfer, so Cancel has to be raised later,
        // while events are processed, to take effect.
        log_->Cancelled = false;
    }
    void SetDetails(const std::string& details) override { log_->Details.push_back(details); }
    void SetProgress(int percent) override { log_->Progress.push_back(percent); }
    bool Cancelled() const override { return log_->Cancelled; }
    void Finish() override { ++log_->Finishes; }
    void ProcessEvents() override {
        if (log_->CancelOnFirstEvents)
            log_->Cancelled = true;
    }

private:
    std::shared_ptr<TDialogLog> log_;
};

// Rounding down drops the time of day and leaves a whole day number, so adding an integer moves it
// by exact days.
TDateTime Today() { return std::floor(FileTimeToLocalDateTime(std::time(nullptr))); }

// Runs a real server on a local port for each test, with a home folder and a content root of the
// test's own, and keeps the locator under test, the log of its dialogs and the list of requests
// received.
class DocumentPathsTest : public ::testing::Test {
protected:
    DocumentPathsTest()
        : server_([this](httplib::Server& http) {
              // Records the raw request targets, then lets the routes answer.
              http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
                  // Handlers run on the server's threads while the test reads the list from its
                  // own.
                  std::lock_guard<std::mutex> lock(targetsLock_);
                  // The target is the request line's path as sent, still percent-encoded. The
                  // decoded path could not show how a space travelled.
                  targets_.push_back(req.target);
                  return httplib::Server::HandlerResponse::Unhandled;
              });
              // The pattern has a plain space because httplib decodes the path before it matches
              // routes.
              http.Get("/Documents/Vehicle/Radio Removal.pdf", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("radio removal", "application/pdf");
              });
              // A redirect whose own answer announces a large body.
              http.Get("/Images/Product/announced-CW-2105.JPG", [](const httplib::Request&, httplib::Response& res) {
                  // The redirect's body of 600000 bytes is above the 524288 at which a dialog
                  // would open, while the image it leads to is small.
                  res.status = 302;
                  res.set_header("Location", "/Images/Product/CW-2105.JPG");
                  res.set_content(std::string(600000, ' '), "text/html");
              });
              // A long answer that announces no length.
              http.Get("/Documents/Vehicle/unannounced.bin", [](const httplib::Request&, httplib::Response& res) {
                  // Chunked transfer sends no Content-Length, so the receiver learns the size only
                  // by counting what arrives.
                  res.set_chunked_content_provider(
                      "application/octet-stream",
                      [sent = std::size_t(0)](std::size_t, httplib::DataSink& sink) mutable {
                          // The count lives in the lambda's own mutable state between calls. With
                          // pieces of 65536 bytes, 32 of them reach 2097152, and the next call
                          // ends the answer.
                          if (sent >= (2u << 20)) {
                              sink.done();
                              return true;
                          }
                          const std::string piece(65536, 'x');
                          sent += piece.size();
                          // A failed write, as when the client has hung up, returns false and
                          // stops the provider.
                          return sink.write(piece.data(), piece.size());
                      });
              });
              // Routes are tried in the order they were registered, so the ones above are tried
              // before those added here.
              server::RegisterDocumentsHostTestFiles(http);
              server::RegisterSampleDocumentsHost(http, server::StandInSeedFolder());
          }) {
        // A file of its own: the configuration is read again only when its
        // path changes.
        const std::string config = home_.Path() + "documents-host.conf";
        // Written in the constructor's body because the port is known only once server_ has been
        // constructed.
        StringToFile(config, test::DefaultTestConfig(server_.Http().Port()));
        setenv("TORVANE_CONFIG", config.c_str(), 1);
    }

    void SetUp() override {
        // The trailing slash matters, since paths are built by plain concatenation. The folder
        // itself is not created here, so a test can check that nothing was written.
        root_ = home_.Path() + "Content/";
        dialog_ = std::make_shared<TDialogLog>();
        MakePaths(0);
    }

    // A locator whose "today" lies the given days after the real one.
    void MakePaths(int daysAhead, std::vector<std::string> volumes = {}) {
        TDocumentPathsHost host;
        // The lambda captures a copy of the shared pointer, so each dialog writes to the log that
        // was current when the locator was made.
        auto log = dialog_;
        host.MakeDownloadDialog = [log] { return std::make_unique<TFakeDialog>(log); };
        // Files keep their real modification time. Age comes from moving the locator's date
        // forward, so a file written now looks 91 days old with daysAhead 91.
        host.Today = [daysAhead] { return Today() + daysAhead; };
        host.RemovableVolumes = [volumes] { return volumes; };
        // This replaces the previous locator, so the root folder has to be set again on the new
        // one.
        paths_ = std::make_unique<ThvDocumentPaths>(host);
        paths_->SetRootFolder(root_);
    }

    // Writes a local copy dated now and returns its full path. The subfolder must end with a
    // slash.
    std::string Local(const std::string& subfolder, const std::string& name, const std::string& content) {
        fs::create_directories(root_ + subfolder);
        StringToFile(root_ + subfolder + name, content);
        return root_ + subfolder + name;
    }

    // Reads the same seed folder the server was given, so a downloaded file can be compared with
    // its source byte for byte.
    static std::string Sample(const std::string& relative) {
        return FileToString(server::StandInSeedFolder() + "documents/" + relative);
    }

    // Points the program at a configuration of its own with these lines
    // added (read again because its path is new).
    void UseConfigWith(const std::string& name, const std::string& lines) {
        const std::string config = home_.Path() + name;
        StringToFile(config, test::DefaultTestConfig(server_.Http().Port()) + lines);
        setenv("TORVANE_CONFIG", config.c_str(), 1);
    }

    // The names in a folder, empty when there is none.
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        // With an error code, a missing folder gives an end iterator instead of an exception, and
        // the loop simply does not run.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Returns a copy made under the lock, so the caller can go through it while the server is
    // still running.
    std::vector<std::string> Targets() {
        std::lock_guard<std::mutex> lock(targetsLock_);
        return targets_;
    }

    // Members are built in the order declared: the home folder first, then the configuration
    // written into it, then the server that needs both.
    test::TestHome home_;
    // The server reads the envelope password before its port is known.
    std::string firstConfig_ = home_.WriteConfig(test::DefaultTestConfig());
    // The lock and the list stand before server_, so they exist before its handlers can run and
    // are destroyed after it.
    std::mutex targetsLock_;
    std::vector<std::string> targets_;
    test::TTestServer server_;
    std::string root_;
    std::shared_ptr<TDialogLog> dialog_;
    std::unique_ptr<ThvDocumentPaths> paths_;
};

TEST_F(DocumentPathsTest, AFreshCopyIsUsedAndAStaleOrEmptyOneIsDownloadedAgain) {
    // A copy is fresh up to and including 90 days and stale at 91. An empty file counts as missing
    // even on the day it was written.
    const struct {
        int DaysAhead;
        const char* Content;
        bool Downloaded;
    } cases[] = {
        {0, "local copy", false},
        {89, "local copy", false},
        {90, "local copy", false},
        {91, "local copy", true},
        {0, "", true},
    };
    for (const auto& c : cases) {
        // Each round rewrites the file, because the round before may have replaced it with a
        // download.
        const std::string local = Local("Documents/Product/", "CW-2105.PDF", c.Content);
        MakePaths(c.DaysAhead);
        // The path is the same whether or not a download took place. Only the content checked next
        // tells the two apart.
        EXPECT_EQ(paths_->FindProductDocument("CW-2105.PDF"), local) << c.DaysAhead;
        EXPECT_EQ(FileToString(local), c.Downloaded ? Sample("Documents/Product/CW-2105.PDF") : c.Content)
            << c.DaysAhead << " days, \"" << c.Content << "\"";
    }
    // Each kind has its own folder and path on the host.
    EXPECT_EQ(FileToString(paths_->FindVehicleImage("F150_2004_DASH.JPG")),
              Sample("Images/Vehicle/F150_2004_DASH.JPG"));
    EXPECT_EQ(FileToString(paths_->FindProductImage("CW-5520.JPG")), Sample("Images/Product/CW-5520.JPG"));
    EXPECT_EQ(paths_->FindVehicleDocument("AIRBAG_SAFETY.PDF"), root_ + "Documents/Vehicle/AIRBAG_SAFETY.PDF");
}

TEST_F(DocumentPathsTest, OnlyAnswersAboveHalfAMegabyteShowTheDialog) {
    const std::string small = paths_->FindVehicleDocument("sized-524288.bin");
    // 524288 is 512 times 1024, the largest size that still opens no dialog. One byte more opens
    // it.
    EXPECT_EQ(GetFileSizeByName(small), 524288);
    EXPECT_TRUE(dialog_->Starts.empty());

    const std::string large = paths_->FindVehicleDocument("sized-524289.bin");
    EXPECT_EQ(GetFileSizeByName(large), 524289);
    ASSERT_EQ(dialog_->Starts.size(), 1u);
    EXPECT_EQ(dialog_->Starts[0], "Time remaining: Calculating...");
    ASSERT_FALSE(dialog_->Progress.empty());
    EXPECT_EQ(dialog_->Progress.front(), 0);
    EXPECT_EQ(dialog_->Progress.back(), 100);
    // A search from the end that may start only at position 0 is a prefix test, so the remaining
    // time itself is left unchecked.
    for (const std::string& details : dialog_->Details)
        EXPECT_EQ(details.rfind("Time remaining: ", 0), 0u) << details;
    // At least one call is required, so finishing the same dialog twice is accepted.
    EXPECT_GE(dialog_->Finishes, 1);
}

TEST_F(DocumentPathsTest, CancelKeepsTheOldCopyAndAnswersEmpty) {
    const std::string old = Local("Documents/Vehicle/", "slow-4000000.bin", "old copy");
    // At 91 days the old copy is stale, which forces the transfer that is then cancelled. A fresh
    // copy would be returned without any dialog.
    MakePaths(91);
    dialog_->CancelOnFirstEvents = true;
    EXPECT_EQ(paths_->FindVehicleDocument("slow-4000000.bin"), "");
    // One opened dialog shows that the transfer had begun, so the empty answer comes from Cancel
    // and not from an earlier refusal.
    EXPECT_EQ(dialog_->Starts.size(), 1u);
    EXPECT_EQ(FileToString(old), "old copy");
    // Nothing of the partial transfer is left beside it.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(root_ + "Documents/Vehicle/")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(DocumentPathsTest, AFailedTransferRaisesAndKeepsTheOldCopy) {
    // The empty file makes the locator ask the server, and also serves as the old copy that must
    // survive the failure.
    const std::string old = Local("Images/Product/", "NO-SUCH-FILE.JPG", "");
    try {
        paths_->FindProductImage("NO-SUCH-FILE.JPG");
        FAIL() << "a missing file must raise";
    } catch (const ENetError& error) {
        EXPECT_EQ(error.Kind(), TNetErrorKind::HttpStatus);
        EXPECT_EQ(error.HttpStatus(), 404);
        // Named as missing, not as a fault of the server.
        EXPECT_STREQ(error.what(), "\"NO-SUCH-FILE.JPG\" was not found on the server.");
    }
    EXPECT_TRUE(fs::exists(old));
    // A single entry means that no partial download was left next to the old file.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "Images/Product/"), fs::directory_iterator()), 1);
}

TEST_F(DocumentPathsTest, ADownloadOverTheLimitIsRefusedAndLeavesNoFile) {
    UseConfigWith("limit-1.conf", "DocumentDownloadLimitMB = 1\n");
    // The locator was made in SetUp, before this configuration was chosen, and is not rebuilt. The
    // refusals below therefore need the limit to be looked up at download time.
    EXPECT_EQ(ThvDocumentPaths::DownloadLimitBytes(), 1 << 20);
    // Announced longer than the limit, and longer without announcing it.
    for (const std::string name : {"sized-2097152.bin", "unannounced.bin"}) {
        try {
            paths_->FindVehicleDocument(name);
            ADD_FAILURE() << name << " must be refused";
        } catch (const ENetError& error) {
            EXPECT_EQ(error.Kind(), TNetErrorKind::TooLarge) << name;
            EXPECT_NE(std::string(error.what()).find("larger than 1 MB"), std::string::npos) << error.what();
        }
        // Both refusals must leave the folder empty, including the one noticed only after part of
        // the answer has arrived.
        EXPECT_TRUE(Entries(root_ + "Documents/Vehicle/").empty()) << name;
    }
    // At the limit it arrives whole.
    const std::string found = paths_->FindVehicleDocument("sized-1048576.bin");
    // 1048576 bytes equal the limit exactly, so the limit itself is still allowed.
    EXPECT_EQ(GetFileSizeByName(found), 1 << 20);
}

TEST_F(DocumentPathsTest, TheDownloadLimitIsTwoHundredMegabytesUnlessSetAndABadValueIsNamed) {
    // The operand is widened before the shift. The largest value accepted below, 1048576
    // megabytes, is 2 to the power 40 bytes and would not fit in 32 bits.
    EXPECT_EQ(ThvDocumentPaths::DownloadLimitBytes(), std::int64_t(200) << 20);
    // Spaces around the number are accepted. Zero, a negative number, an exponent form, one above
    // the maximum and a number too long for 64 bits are refused.
    const struct {
        const char* Value;
        std::int64_t Megabytes; // 0: refused
    } cases[] = {{"1", 1},       {" 600 ", 600}, {"1048576", 1048576}, {"0", 0},
                 {"1048577", 0}, {"-5", 0},      {"2e3", 0},           {"99999999999999999999", 0}};
    int file = 0;
    for (const auto& c : cases) {
        // The counter gives every case a new file name. With a repeated name the configuration
        // would not be read again and the previous value would be tested.
        UseConfigWith("limit-" + std::to_string(++file) + ".conf",
                      std::string("DocumentDownloadLimitMB = ") + c.Value + "\n");
        if (c.Megabytes) {
            EXPECT_EQ(ThvDocumentPaths::DownloadLimitBytes(), c.Megabytes << 20) << c.Value;
        } else {
            try {
                ThvDocumentPaths::DownloadLimitBytes();
                ADD_FAILURE() << c.Value << " must be refused";
            } catch (const EConfigError& error) {
                EXPECT_NE(std::string(error.what()).find("DocumentDownloadLimitMB"), std::string::npos);
            }
        }
    }
}

TEST_F(DocumentPathsTest, ADownloadLargerThanTheFreeDiskSpaceIsRefusedAndLeavesNoFile) {
    TDocumentPathsHost host;
    // The reported space equals the size of the smaller file, so 524289 bytes miss by one and
    // 524288 fit exactly.
    host.FreeSpace = [](const std::string&) { return std::int64_t(524288); };
    paths_ = std::make_unique<ThvDocumentPaths>(host);
    paths_->SetRootFolder(root_);
    try {
        paths_->FindVehicleDocument("sized-524289.bin");
        FAIL() << "a download larger than the free space must be refused";
    } catch (const ENetError&) {
        // This handler stands before the one for Exception, so a network error is reported as the
        // wrong kind whatever its base class.
        FAIL() << "not a network failure";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("\"sized-524289.bin\" was not downloaded"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("free"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(Entries(root_ + "Documents/Vehicle/").empty());
    // What fits is downloaded.
    EXPECT_EQ(GetFileSizeByName(paths_->FindVehicleDocument("sized-524288.bin")), 524288);
}

TEST_F(DocumentPathsTest, SpacesGoAsPercentTwentyAndTheLocalNameStays) {
    const std::string found = paths_->FindVehicleDocument("Radio Removal.pdf");
    EXPECT_EQ(found, root_ + "Documents/Vehicle/Radio Removal.pdf");
    EXPECT_EQ(FileToString(found), "radio removal");
    const std::vector<std::string> targets = Targets();
    ASSERT_FALSE(targets.empty());
    // The last request received is the one for this document. Its space must be sent as %20, not
    // as a plus sign.
    EXPECT_EQ(targets.back(), "/Documents/Vehicle/Radio%20Removal.pdf");
}

TEST_F(DocumentPathsTest, ARedirectIsFollowedWithoutADialog) {
    // The small file behind it opens no dialog, whatever length the
    // redirect itself announced.
    for (const std::string name : {"redirect-CW-2105.JPG", "announced-CW-2105.JPG"}) {
        const std::string found = paths_->FindProductImage(name);
        EXPECT_EQ(found, root_ + "Images/Product/" + name);
        EXPECT_EQ(FileToString(found), Sample("Images/Product/CW-2105.JPG")) << name;
        // The log is shared by both rounds, so a dialog opened in the first would fail the second
        // as well.
        EXPECT_TRUE(dialog_->Starts.empty()) << name;
    }
}

TEST_F(DocumentPathsTest, ANameThatIsNotABareFileNameTouchesNothing) {
    fs::create_directories(home_.Path() + "Content/Documents/");
    // The file lies one level above the vehicle documents, exactly where "../keep.pdf" would lead,
    // so a name used as a path would find it.
    StringToFile(home_.Path() + "Content/Documents/keep.pdf", "keep");
    for (const char* name :
         {"../keep.pdf", "../../escape.pdf", "..", ".", "a/b.pdf", "", ".hidden", "x\\y.pdf", "/etc/passwd"}) {
        EXPECT_EQ(paths_->FindVehicleDocument(name), "") << name;
        // Download is called directly too, since it must refuse such names itself and not depend
        // on the check made by the Find methods.
        EXPECT_FALSE(paths_->Download(ThvDocumentPaths::VehicleDocument, name, root_ + "Documents/Vehicle/")) << name;
    }
    // Refusal comes before any work: the target folder is not even created, and no request reaches
    // the server.
    EXPECT_FALSE(fs::exists(root_ + "Documents/Vehicle/"));
    EXPECT_EQ(FileToString(home_.Path() + "Content/Documents/keep.pdf"), "keep");
    EXPECT_TRUE(Targets().empty());
}

TEST_F(DocumentPathsTest, WithoutDiscOrPackageTheLocalCandidatesAreContentProgramAndSharedFolders) {
    const std::vector<std::string> candidates = paths_->CandidatePaths(ThvDocumentPaths::VehicleImage, "A.JPG");
    const std::vector<std::string> shared = ThvDocumentPaths::SharedContentFolders();
    // Two fixed places, the content root and the program folder, come first, followed by one
    // candidate for each shared folder in its own order.
    ASSERT_EQ(candidates.size(), 2 + shared.size());
    EXPECT_EQ(candidates[0], root_ + "Images/Vehicle/A.JPG");
    EXPECT_EQ(candidates[1], GetProgramFolder() + "Images/Vehicle/A.JPG");
    for (std::size_t i = 0; i < shared.size(); ++i) {
        EXPECT_EQ(candidates[2 + i], shared[i] + "Images/Vehicle/A.JPG");
        EXPECT_NE(shared[i].find("/Brenmoor, Inc/"), std::string::npos);
    }
    EXPECT_TRUE(paths_->VehicleImagesFolder().empty());
    EXPECT_TRUE(paths_->DiscRoot().empty());
}

TEST_F(DocumentPathsTest, AFreshCopyOnAContentDiscIsUsed) {
    const std::string plain = home_.Path() + "media/usb/";
    const std::string disc = home_.Path() + "media/disc/";
    // The first volume has no content folders, so the locator has to pass over it and go on to the
    // second.
    fs::create_directories(plain);
    const std::string discFolder = disc + "Documents/Program Files/Common Files/Brenmoor, Inc./Images/Vehicle/";
    fs::create_directories(discFolder);
    StringToFile(discFolder + "F150_2004_DASH.JPG", "from the disc");
    MakePaths(0, {plain, disc});
    EXPECT_EQ(paths_->DiscRoot(), disc);
    // The content root holds no copy of this image, so the answer is the path on the disc itself,
    // and nothing is copied or requested.
    EXPECT_EQ(paths_->FindVehicleImage("F150_2004_DASH.JPG"), discFolder + "F150_2004_DASH.JPG");
    EXPECT_TRUE(Targets().empty());
}

} // namespace
} // namespace torvane
