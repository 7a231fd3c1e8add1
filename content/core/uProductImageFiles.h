#pragma once
// Local copies of a product's documents and images: they live in
// "Product Images/" under the application-data folder, named by the decimal
// document id and the extension of the document's file name. A copy is
// fetched again only when the server's checksum is set and differs from the
// copy's CRC-32; a fetched copy replaces the old one only once it is
// completely written.
#include <cstdint>
#include <string>

namespace torvane {

inline constexpr const char* kProductImagesFolder = "Product Images/";

// The extension of a document's file name, dot included: taken from the
// text after the last "/" or "\", letters and digits only, at most 8;
// empty when the name has none or it is anything else.
std::string ProductImageExtension(const std::string& fileName);

// AppDataFolder (ending in "/") + "Product Images/" + DocumentId + extension.
std::string ProductImageLocalPath(const std::string& appDataFolder, std::int32_t documentId,
                                  const std::string& fileName);

// Whether a row's copy must be fetched: the server knows a checksum (above
// 0) and the local copy's differs.
bool ProductImageNeedsDownload(std::int64_t remoteChecksum, std::int64_t localChecksum);

// Why the images tab's preview shows no picture for a document.
enum class TProductImageNote {
    None,        // a picture is shown (or on its way)
    NoFile,      // the server keeps no file for it
    NotFetched,  // fetching its file failed
    NotAPicture, // its file is no picture the tab can show
};

// The words the tab shows for Note; FileName is the document's file name.
// Empty for None.
std::string ProductImageNoteText(TProductImageNote note, const std::string& fileName);

// Writes Bytes to a temporary file beside Path (creating missing folders)
// and renames it over Path. False, with Path untouched and no temporary
// file left, when anything fails.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);

} // namespace torvane
