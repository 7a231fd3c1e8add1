#pragma once
// The folder whose files a page from outside may use: a local page's own
// pictures and style sheets (the local home page's folder). Whatever else a
// page names (a device, a pipe, a link, a file elsewhere, an address on the
// web) is never read. An address names a file of the folder only as a local
// file below it once its dot segments are resolved, and the file is read
// through ReadFileInFolder (no link followed, only a regular file, within a
// size). Safe on any thread.
#include <QString>
#include <QUrl>

#include <cstddef>
#include <string>
#include <string_view>

#include "utils/FileInFolder.h"

namespace torvane {

class TPageFolder {
public:
    // Folder: an absolute local path.
    explicit TPageFolder(const QString& folder);

    const QString& Path() const { return folder_; }
    // The path below the folder of the file Address names (an address
    // resolved against its page already), or empty when it names none there.
    QString PathInside(const QUrl& address) const;
    // The file Address names, when it is one of the folder's.
    TFileInFolder Read(const QUrl& address, std::size_t maxBytes) const;

private:
    QString folder_; // cleaned, without a closing "/"
};

struct TPageSheetLimits {
    // Bytes of one sheet read.
    std::size_t MaxSheetBytes = std::size_t(256) << 10;
    // Bytes of all the sheets of a page taken into its text.
    std::size_t MaxAllSheetBytes = std::size_t(1) << 20;
    // Sheets read for one page, linked and imported.
    int MaxSheets = 32;
    // Sheets imported by sheets imported...
    int MaxImportDepth = 4;
};

// The page's text (at PageAddress, a file of Folder) with the style sheets
// it links to (<link rel="stylesheet">) taken in as style elements, and
// every @import of those and of the page's own style elements replaced by
// the sheet it names (relative to the sheet that imports it), each read only
// when it is a file of Folder and within the limits; a sheet that is not,
// or one past the limits, is left out. The page is bounded afterwards
// (BoundPage), its sheets with it.
std::string WithPageSheets(std::string_view html, const QUrl& pageAddress, const TPageFolder& folder,
                           const TPageSheetLimits& limits = {});

} // namespace torvane
