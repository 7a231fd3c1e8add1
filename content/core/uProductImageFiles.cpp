/*
 * Names the local copies of product documents, decides when one is stale, words the preview notes
 * and writes fetched bytes to disk. The path depends only on the document id and a checked
 * extension, so the rest of the server's file name never reaches the file system.
 */
#include "content/core/uProductImageFiles.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace torvane {

namespace {

bool IsLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

std::string ProductImageExtension(const std::string& fileName) {
    // The folder part is cut off first, so a dot in a folder name is not taken for an extension:
    // "v1.2/photo" has none.
    const auto slash = fileName.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    // Only the text after the last dot counts: "scan.tar.gz" gives ".gz", while "scan." gives
    // nothing.
    const std::string extension = name.substr(dot + 1);
    if (extension.empty() || extension.size() > 8)
        return {};
    for (char c : extension)
        if (!IsLetterOrDigit(c))
            return {};
    return "." + extension;
}

std::string ProductImageLocalPath(const std::string& appDataFolder, std::int32_t documentId,
                                  const std::string& fileName) {
    return appDataFolder + kProductImagesFolder + std::to_string(documentId) + ProductImageExtension(fileName);
}

bool ProductImageNeedsDownload(std::int64_t remoteChecksum, std::int64_t localChecksum) {
    return remoteChecksum > 0 && remoteChecksum != localChecksum;
}

std::string ProductImageNoteText(TProductImageNote note, const std::string& fileName) {
    switch (note) {
    case TProductImageNote::None:
        break;
    case TProductImageNote::NoFile:
        return "The server keeps no file for this document.";
    case TProductImageNote::NotFetched:
        return "The file of this document could not be fetched from the server.";
    case TProductImageNote::NotAPicture:
        return (fileName.empty() ? std::string("This document") : "\"" + fileName + "\"") +
               " is no picture, so it is not shown here. Double-click it to open it in the preview.";
    }
    return {};
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    // An error here is not examined, because a missing folder makes the write below fail anyway.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    const fs::path temporary = target.string() + ".download";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so the stream must be tested after it; a write error
        // may only show then.
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return false;
        }
    }
    // The temporary file lies in the target's own folder, so the rename need not cross file
    // systems and the old copy stays until this step.
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace torvane
