#pragma once
// A file named from outside (a page's own picture or style sheet, a local
// page a link leads to) read whole, only from below one folder and within a
// size. The path is walked one name at a time from the folder, each opened
// without following a link, so neither a link nor ".." leads out of the
// folder; the file itself is opened without waiting (a pipe or device never
// holds the open) and checked on what was opened, so a file swapped for
// another meanwhile changes nothing: only a regular file of at most MaxBytes
// is read, and never more than MaxBytes of one that grows while read.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/FileRead.h"

namespace torvane {

// A file of the folder read, or why not (Outside: an empty, absolute or ".."
// path, or a link on the way).
using TFileInFolderResult = TFileReadResult;
using TFileInFolder = TFileRead;

// Reads the file at RelativePath ("pictures/dash.png": names parted by "/";
// "." and empty names are skipped) below Folder (its own path may hold
// links: it is trusted).
TFileInFolder ReadFileInFolder(const std::string& folder, std::string_view relativePath, std::size_t maxBytes);

// Why a file was not read, as a sentence for the user ("The file is larger
// than 16 MB."); empty for a file read.
std::string FileInFolderRefusal(TFileInFolderResult result, std::size_t maxBytes);

} // namespace torvane
