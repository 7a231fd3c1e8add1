#pragma once
// Pages from outside that name files a view must never read, for the page
// views' tests, benchmark and fuzzer: as a linked style sheet, as an
// @import of a style element and of a sheet of the page's own, and as a
// picture, each page names one address: a device (by path and by file
// address), a pipe (which holds an open for good), a 2 GB sparse file, a
// link to a device, a link to the page's own sheet, a folder link on the
// way, a file beside the folder (by ".." and by its path) and an address on
// the web. MakePageFolder makes the folder those pages live in, with the
// page's own picture and sheets beside them. Each page holds the word
// "Wiring", so a test can see it shown.
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvane::test {

// The page's own picture and the colours of its own sheets.
inline constexpr int kOwnPictureWidth = 40;
inline constexpr int kOwnPictureHeight = 30;
inline const QColor kOwnSheetColour(0x00, 0x80, 0x00);
inline const QColor kImportedSheetColour(0x00, 0x00, 0x80);
// The colour of the sheet beside the folder, which no page may use.
inline const QColor kOutsideSheetColour(0xff, 0x00, 0x00);

inline void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// Makes Base/Page/, the folder of the pages (Base/ holds the files beside
// it), and answers its path (with a closing "/"):
//   own.png          the page's own picture (kOwnPictureWidth x Height)
//   own.css          p.own in kOwnSheetColour, importing sheets/imported.css
//   sheets/imported.css  p.imported in kImportedSheetColour
//   pipe.css, pipe.png   pipes
//   sparse.css, sparse.png  2 GB sparse files
//   zero.css, zero.png   links to /dev/zero
//   own-link.css     a link to own.css
//   devices/         a link to /dev
//   ../outside.css, ../outside.png  beside the folder (p in red)
inline std::string MakePageFolder(const std::string& base) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(base) / "Page";
    fs::create_directories(folder / "sheets");
    QImage picture(kOwnPictureWidth, kOwnPictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!picture.save(QString::fromStdString((folder / "own.png").string()), "PNG") ||
        !picture.save(QString::fromStdString((fs::path(base) / "outside.png").string()), "PNG"))
        throw std::runtime_error("cannot write the pictures");
    WriteTextFile(folder / "own.css", "@import url(\"sheets/imported.css\");\np.own { color: " +
                                          kOwnSheetColour.name().toStdString() + " }\n");
    WriteTextFile(folder / "sheets" / "imported.css",
                  "p.imported { color: " + kImportedSheetColour.name().toStdString() + " }\n");
    WriteTextFile(fs::path(base) / "outside.css", "p { color: " + kOutsideSheetColour.name().toStdString() + " }\n");
    for (const char* name : {"pipe.css", "pipe.png"})
        if (::mkfifo((folder / name).c_str(), 0600) != 0)
            throw std::runtime_error("cannot make a pipe");
    for (const char* name : {"sparse.css", "sparse.png"}) {
        WriteTextFile(folder / name, "");
        fs::resize_file(folder / name, std::uintmax_t(2) << 30);
    }
    fs::create_symlink("/dev/zero", folder / "zero.css");
    fs::create_symlink("/dev/zero", folder / "zero.png");
    fs::create_symlink(folder / "own.css", folder / "own-link.css");
    fs::create_directory_symlink("/dev", folder / "devices");
    return folder.string() + "/";
}

// The addresses a page may name that must never be read (Folder: the page
// folder's path with its closing "/").
inline std::vector<std::string> HostilePageAddresses(const std::string& folder) {
    const std::string beside = std::filesystem::path(folder).parent_path().parent_path().string() + "/";
    return {
        "file:///dev/zero",
        "/dev/zero",
        "/dev/urandom",
        "pipe.css",
        "pipe.png",
        folder + "pipe.png",
        "file://" + folder + "pipe.css",
        "sparse.css",
        "sparse.png",
        "zero.css",
        "zero.png",
        "own-link.css",
        "devices/zero",
        "devices/urandom",
        "../outside.css",
        "../outside.png",
        beside + "outside.css",
        "file://" + beside + "outside.png",
        "http://127.0.0.1:1/outside.css",
    };
}

// A page that names Address in every way a page may name a file; its own
// text is "Wiring" in a paragraph.
inline std::string HostilePage(const std::string& address) {
    return "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + address +
           "\"><link rel=stylesheet href='" + address + "'><style>@import url(" + address + ");\n@import \"" + address +
           "\";\np { margin: 2px }</style></head><body><p>Wiring</p><p><img src=\"" + address +
           "\"></p><p style=\"background-image: url(" + address + ")\">end</p></body></html>";
}

// A page of the folder that uses its own picture and sheets.
inline std::string OwnPicturePage() {
    return "<html><head><link rel=\"stylesheet\" href=\"own.css\"></head><body>"
           "<p class=\"own\">Wiring</p><p class=\"imported\">Imported</p><p><img src=\"own.png\"></p></body></html>";
}

} // namespace torvane::test
