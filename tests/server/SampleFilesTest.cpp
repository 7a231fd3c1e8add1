// Every picture and document the sample data names is on the documents host:
// the pictures are real JPEG (or PNG) files, the documents real PDFs of more
// than one page.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "server/DocumentsHost.h"
#include "server/SampleFiles.h"
#include "server/SeedFolders.h"
#include "server/ServerDatabase.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane::test {
namespace {

std::string UpperExtension(const std::string& name) {
    std::string extension = name.substr(name.find_last_of('.') + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
    return extension;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

TEST(SampleFilesTest, EveryFileTheSeedNamesIsServedAsARealPictureOrDocument) {
    TTestServer server(
        [](httplib::Server& http) { server::RegisterSampleDocumentsHost(http, server::StandInSeedFolder()); });
    const std::string dataFolder = MakeTempFolder("torvane-sample-files-");
    server::TServerDatabase db(dataFolder, server::StandInSeedFolder());
    const std::vector<server::TSampleFile> files = server::SeededSampleFiles(db);
    // Pictures and documents of products and vehicles, and the content
    // tables' product documents.
    ASSERT_GT(files.size(), 600u);
    for (const char* folder : {"Images/Product", "Images/Vehicle", "Documents/Product", "Documents/Vehicle"})
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.Folder == folder; }))
            << folder;

    httplib::Client client("127.0.0.1", server.Http().Port());
    int missing = 0;
    for (const server::TSampleFile& file : files) {
        const auto answer = client.Get("/" + file.Folder + "/" + file.Name);
        ASSERT_TRUE(answer) << file.Name;
        if (answer->status != 200) {
            ADD_FAILURE() << file.Folder << "/" << file.Name << " answers " << answer->status;
            if (++missing > 10)
                break;
            continue;
        }
        const std::string& body = answer->body;
        const std::string extension = UpperExtension(file.Name);
        if (extension == "JPG" || extension == "JPEG") {
            ASSERT_GT(body.size(), 1000u) << file.Name;
            EXPECT_EQ(body.substr(0, 3), std::string("\xFF\xD8\xFF")) << file.Name;
            EXPECT_EQ(body.substr(body.size() - 2), std::string("\xFF\xD9")) << file.Name;
        } else if (extension == "PNG") {
            EXPECT_EQ(body.substr(0, 8), std::string("\x89PNG\r\n\x1A\n")) << file.Name;
        } else if (extension == "PDF") {
            EXPECT_EQ(body.substr(0, 5), "%PDF-") << file.Name;
            EXPECT_NE(body.find("%%EOF"), std::string::npos) << file.Name;
            // Pages beside the page tree: more than one page.
            // The made-up documents have several pages; the seed's own few, one.
            const bool kept =
                std::filesystem::exists(server::StandInSeedFolder() + "documents/" + file.Folder + "/" + file.Name);
            EXPECT_GE(Occurrences(body, "/Type /Page") - Occurrences(body, "/Type /Pages"), kept ? 1u : 2u)
                << file.Name;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
}

} // namespace
} // namespace torvane::test
