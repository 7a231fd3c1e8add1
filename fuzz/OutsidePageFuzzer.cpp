// Pages from outside as the home page shows them (TPageView, a
// TWebBrowserEx): byte 0 picks the page's kind, the rest is its text. Even:
// a page of a folder (the local home page's), bounded with the sheets it
// takes from that folder (BoundFolderPage); odd: a page from the web
// (BoundPage), which reads no file. The folder is the hostile one of the
// tests (tests/support/HostilePages.h: pipes, 2 GB sparse files, links to
// devices and out of the folder, files beside it, and its own picture and
// sheets), made at start beside the fuzzer's working folder, so that a page
// naming any of them by path reaches them.
//
// The page is shown (read, laid out at a page's width, its pictures fetched
// and decoded on their workers, then painted) and must: keep no linked sheet
// or @import in its bounded text; show a picture only where the address
// names the folder's own picture, and none for a page from the web; read no
// file but through the folder's reader (a read of a pipe never ends, one of
// a device or sparse file runs out of memory: a time-out or an
// out-of-memory finding). Anything else (a crash, a sanitizer report) is a
// finding too.
//
// With TORVANE_FUZZ_SEEDS=<folder> the initialisation writes seeds there
// first: a page naming each hostile address of the folder as a sheet, an
// import and a picture, the folder's own page, of each kind.
#include <QApplication>
#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "app/kit/DocumentPictures.h"
#include "app/kit/PageView.h"
#include "tests/support/HostilePages.h"

using namespace torvane;

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

void WriteSeeds(const std::string& seeds) {
    std::vector<std::string> pages = {test::OwnPicturePage()};
    for (const std::string& address : test::HostilePageAddresses(Folder()))
        pages.push_back(test::HostilePage(address));
    int n = 0;
    for (const std::string& page : pages)
        for (const char kind : {'\0', '\1'}) {
            std::ofstream out(seeds + "/seed-" + std::to_string(n++), std::ios::binary);
            out << kind << page;
        }
}

// Whether a style element of the bounded text holds an at-rule.
bool KeepsAnImport(const std::string& html) {
    for (std::size_t at = html.find("<style"); at != std::string::npos; at = html.find("<style", at + 1)) {
        const std::size_t end = html.find("</style>", at);
        const std::string sheet = html.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (sheet.find('@') != std::string::npos)
            return true;
    }
    return false;
}

// The addresses of the pictures the page holds.
std::vector<QString> PictureNames(const QTextDocument& document) {
    std::vector<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isImageFormat())
                names.push_back(fragment.fragment().charFormat().toImageFormat().name());
    return names;
}

} // namespace

// The font library keeps what it resolved (a family's patterns, its
// language sets) for the life of the process, out of reach of the leak
// checker's roots: no leak of the program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the process, as the view is: Qt's teardown in the exit
    // handlers, after the fuzzer's own, is no part of what is tested.
    static QApplication* application = new QApplication(*argc, *argv);
    (void)application;
    // A fixed place, so that the seeds' paths name the files of every run.
    const std::string base = QDir::currentPath().toStdString() + "/outside-page-files";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    Folder() = test::MakePageFolder(base);
    if (const char* seeds = std::getenv("TORVANE_FUZZ_SEEDS"))
        WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // Kept for the process, as the application is.
    static TPageView& view = []() -> TPageView& {
        auto* shown = new TPageView;
        shown->resize(600, 400);
        shown->show();
        return *shown;
    }();
    const bool ofTheFolder = (data[0] & 1) == 0;
    const std::string html(reinterpret_cast<const char*>(data) + 1, size - 1);
    const QUrl address = QUrl::fromLocalFile(QString::fromStdString(Folder() + "page.htm"));
    std::optional<TPageFolder> folder;
    if (ofTheFolder)
        folder.emplace(QString::fromStdString(Folder()));
    const TBoundedPage page = folder ? BoundFolderPage(html, address, *folder) : BoundPage(html);
    if (page.Html.find("<link") != std::string::npos)
        Finding("the bounded page keeps a linked sheet");
    if (KeepsAnImport(page.Html))
        Finding("the bounded page keeps an @import");
    view.ShowPage(page, address, folder);
    view.document()->size();
    const TDocumentPictures* pictures = TDocumentPictures::Of(*view.document());
    if (!pictures)
        Finding("the page's pictures are drawn by Qt's own drawer");
    for (int round = 0; round < 100 && pictures->Pending() > 0; ++round) {
        WaitForBackgroundWork();
        QApplication::processEvents();
    }
    view.viewport()->repaint();
    for (const QString& name : PictureNames(*view.document())) {
        if (pictures->Picture(name).isNull())
            continue;
        if (!folder)
            Finding("a page from the web shows a picture: " + name.toStdString());
        if (folder->PathInside(address.resolved(QUrl(name))) != "own.png")
            Finding("a picture shown from elsewhere than the folder's own: " + name.toStdString());
    }
    return 0;
}
