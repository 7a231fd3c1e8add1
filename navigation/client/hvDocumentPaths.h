#pragma once
// ThvDocumentPaths: the document locator. It turns the file name of a
// product or vehicle document or image into the path of a usable local copy,
// looking first in the content folder (its root folder).
//
// For now it only keeps its settings; no content package is ever installed,
// so the package folders are empty.
#include <string>

namespace torvane {

class ThvSessionManager;

class ThvDocumentPaths {
public:
    ThvDocumentPaths() = default;
    virtual ~ThvDocumentPaths() = default;
    ThvDocumentPaths(const ThvDocumentPaths&) = delete;
    ThvDocumentPaths& operator=(const ThvDocumentPaths&) = delete;

    ThvSessionManager* SessionManager() const { return sessionManager_; }
    void SetSessionManager(ThvSessionManager* value) { sessionManager_ = value; }
    // The configured content folder, ending in "/".
    const std::string& RootFolder() const { return rootFolder_; }
    void SetRootFolder(const std::string& folder);

    // The folders of an installed content package's components (empty when
    // no package is installed).
    std::string DocumentsFolder() const { return std::string(); }
    std::string ImagesFolder() const { return std::string(); }
    std::string ProductDocumentsFolder() const { return std::string(); }
    std::string ProductImagesFolder() const { return std::string(); }

private:
    ThvSessionManager* sessionManager_ = nullptr;
    std::string rootFolder_;
};

} // namespace torvane
