/*
 * Installs GET handlers on an httplib server that answer with files from disk or with bytes
 * generated on demand. A document request is matched against a shared path pattern, its folder is
 * picked from a list of roots by FindSampleFile, and ServeFile then checks the name and reads the
 * file. Test requests go to ServeMadeUp instead, which touches no disk. httplib takes the first
 * registered pattern that matches, so the test handlers have to be registered before the general
 * ones. Handlers hold their folders and hooks by value because they run long after the registering
 * function has returned.
 */
#include "DocumentsHost.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "server/SampleFiles.h"
#include "utils/PercentEncoding.h"

namespace fs = std::filesystem;

namespace torvane::server {

namespace {

// This holds two capture groups, so whatever a handler appends starts at group 3. For
// "/Images/Product/a.jpg" the groups are Images, Product and a.jpg; another group here would shift
// the indexes the handlers use.
const char* const kDocumentPaths = R"(/(Images|Documents)/(Product|Vehicle)/)";

// The largest made-up file: well above the benchmark's 50 MB.
constexpr std::uint64_t kMaxMadeUpSize = 256ull * 1024 * 1024;
constexpr std::size_t kPieceSize = 64 * 1024;

std::string ContentTypeOf(const std::string& name) {
    // The extension includes its dot and is empty for a name without one, which then falls through
    // to the generic type.
    std::string extension = fs::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".pdf")
        return "application/pdf";
    if (extension == ".jpg" || extension == ".jpeg")
        return "image/jpeg";
    if (extension == ".png")
        return "image/png";
    if (extension == ".gif")
        return "image/gif";
    if (extension == ".txt")
        return "text/plain";
    if (extension == ".htm" || extension == ".html")
        return "text/html";
    return "application/octet-stream";
}

// The made-up content: a repeating pattern, the same for every size.
void FillPattern(std::string& piece, std::uint64_t offset) {
    // Counting from the offset in the whole file keeps the pattern unbroken across pieces: the
    // second 64 KiB piece starts at 65536, which leaves 16 modulo 26, so with "Q".
    for (std::size_t i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<char>('A' + (offset + i) % 26);
}

bool ParseSize(const std::string& text, std::uint64_t& size) {
    // The handler's pattern lets only digits through, and twelve of them fit 64 bits, so stoull
    // cannot throw here.
    if (text.empty() || text.size() > 12)
        return false;
    size = std::stoull(text);
    return size <= kMaxMadeUpSize;
}

void ServeMadeUp(httplib::Response& res, std::uint64_t size, bool slow, std::size_t pieceSize = kPieceSize,
                 std::chrono::milliseconds pause = std::chrono::milliseconds(50)) {
    // httplib calls the provider again with the offset reached and the bytes left until the
    // announced size is sent. A slow answer therefore sleeps before each piece, the first
    // included, and holds its server thread meanwhile.
    res.set_content_provider(static_cast<std::size_t>(size), "application/octet-stream",
                             [slow, pieceSize, pause](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 if (slow)
                                     std::this_thread::sleep_for(pause);
                                 // The last piece is cut to what is left: 100000 bytes go out as
                                 // 65536 and 34464.
                                 std::string piece(std::min(length, pieceSize), '\0');
                                 FillPattern(piece, offset);
                                 return sink.write(piece.data(), piece.size());
                             });
}

// The file's content as the answer; 404 when the name is no plain name or
// the file is missing.
void ServeFile(httplib::Response& res, const fs::path& folder, const std::string& name) {
    const fs::path path = folder / name;
    std::error_code ec;
    // The name is tested first, so a refused one never reaches the file system. With the error
    // code, a failing lookup counts as missing instead of throwing.
    if (!PlainFileName(name) || !fs::is_regular_file(path, ec)) {
        res.status = 404;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // This catches a file that could not be opened. An empty file sets only the fail bit of bytes,
    // so it is still served, with no content.
    if (!file) {
        res.status = 404;
        return;
    }
    res.set_content(bytes.str(), ContentTypeOf(name));
}

const char* const kForumHomePage = R"(<html><head><title>12 Radi Dazuro</title></head>
<body><h1>12 Radi Dazuro</h1>
<p>The installers' community whose forums the program's Community section shows.</p>
<p><img src="/forum/smileys/smile.gif"> Welcome!</p></body></html>
)";

} // namespace

void RegisterDocumentsHost(httplib::Server& http, const std::string& documentsFolder,
                           const std::vector<std::string>& fallbackFolders) {
    std::vector<std::string> roots{documentsFolder};
    roots.insert(roots.end(), fallbackFolders.begin(), fallbackFolders.end());
    http.Get(std::string(kDocumentPaths) + "([^/]+)", [roots](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[3].str();
        const std::string found = FindSampleFile(roots, req.matches[1].str() + "/" + req.matches[2].str(), name);
        if (found.empty()) {
            res.status = 404;
            return;
        }
        // Only the folder of the hit is passed on; ServeFile joins the name again and so applies
        // its name check here too.
        ServeFile(res, fs::path(found).parent_path(), name);
    });
}

void RegisterForumSite(httplib::Server& http, const std::string& seedFolder, TForumSiteRequestHook onRequest) {
    const fs::path root = fs::path(seedFolder) / "forum";
    http.Get(R"(/forum/?)", [onRequest](const httplib::Request& req, httplib::Response& res) {
        // Calling an empty std::function throws, hence the test.
        if (onRequest)
            onRequest(req.path);
        res.set_content(kForumHomePage, "text/html");
    });
    http.Get(R"(/forum/(smileys|uploads)/([^/]+))",
             [root, onRequest](const httplib::Request& req, httplib::Response& res) {
                 // The hook runs before the file is looked up, so it also hears requests that end
                 // in 404.
                 if (onRequest)
                     onRequest(req.path);
                 ServeFile(res, root / req.matches[1].str(), req.matches[2].str());
             });
}

void RegisterForumSiteTestFiles(httplib::Server& http, TForumSiteRequestHook onRequest) {
    http.Get("/forum/uploads/oversized.jpg", [onRequest](const httplib::Request& req, httplib::Response& res) {
        if (onRequest)
            onRequest(req.path);
        ServeMadeUp(res, 4ull * 1024 * 1024 + 1, false);
    });
    http.Get("/forum/uploads/slow.jpg", [onRequest](const httplib::Request& req, httplib::Response& res) {
        if (onRequest)
            onRequest(req.path);
        // 64 pieces with 200 ms before each take at least 12.8 seconds.
        ServeMadeUp(res, 64 * 1024, true, 1024, std::chrono::milliseconds(200));
    });
}

void RegisterSampleDocumentsHost(httplib::Server& http, const std::string& seedFolder,
                                 const std::string& samplesFolder) {
    const std::vector<std::string> roots = SampleFileRoots(seedFolder, samplesFolder);
    // The first root is the main folder and the others keep their order as fallbacks; the list
    // must not be empty.
    RegisterDocumentsHost(http, roots.front(), {roots.begin() + 1, roots.end()});
}

void RegisterDocumentsHostTestFiles(httplib::Server& http) {
    http.Get(std::string(kDocumentPaths) + R"((sized|slow)-([0-9]+)\.bin)",
             [](const httplib::Request& req, httplib::Response& res) {
                 std::uint64_t size = 0;
                 if (!ParseSize(req.matches[4].str(), size)) {
                     res.status = 404;
                     return;
                 }
                 ServeMadeUp(res, size, req.matches[3].str() == "slow");
             });
    // The target is requested afresh and may match a test pattern again: "redirect-sized-10.bin"
    // leads to "sized-10.bin".
    http.Get(std::string(kDocumentPaths) + "redirect-([^/]+)", [](const httplib::Request& req, httplib::Response& res) {
        // The target in the form a client sends it (spaces as %20).
        const std::string target =
            "/" + req.matches[1].str() + "/" + req.matches[2].str() + "/" + PercentEncode(req.matches[3].str());
        res.set_redirect(target, 302);
    });
}

} // namespace torvane::server
