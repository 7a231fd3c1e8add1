#pragma once
// ThvDocumentPaths: the document locator. It turns the bare file name of a
// product or vehicle document or image into the path of a usable local copy:
// the content folder, the program folder, an installed content package, the
// shared content folders and a content disc are tried in turn, and when none
// holds a fresh copy the file is downloaded from the documents host
// (torvane.conf) into the content folder. Large downloads show a progress
// dialog with a time estimate and Cancel.
//
// A usable copy exists, is not empty and was created (statx birth time, else
// last modification) no more than 90 days before the start of today.
//
// Downloads go to a temporary file beside the target that replaces the old
// copy only once complete: a failed or cancelled download keeps the old copy.
// A failed transfer raises ENetError to the caller (ENetFileNotFound for a
// file the host does not have, TooLarge for one over DocumentDownloadLimitMB
// of torvane.conf); one announcing more bytes than the folder's disk has free
// raises Exception; a cancelled one answers the empty text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

class ThvSessionManager;
class TNetClient;
struct TNetProgress;

// The progress dialog of a large download, shown modeless while the transfer
// runs on the calling thread. The window side provides it.
class IDocumentDownloadDialog {
public:
    virtual ~IDocumentDownloadDialog() = default;
    // Shows the dialog with the given details and no result yet.
    virtual void Start(const std::string& details) = 0;
    virtual void SetDetails(const std::string& details) = 0;
    // 0 to 100; 100 closes the dialog.
    virtual void SetProgress(int percent) = 0;
    // True once the user pressed Cancel (until the next Start).
    virtual bool Cancelled() const = 0;
    // Hides the dialog when it is still open.
    virtual void Finish() = 0;
    // Lets pending window events run, so the dialog paints and takes Cancel.
    virtual void ProcessEvents() = 0;
};

// What the locator takes from the window side; every member may be empty
// (no dialog: downloads run silently; no volumes: no content disc).
struct TDocumentPathsHost {
    std::function<std::unique_ptr<IDocumentDownloadDialog>()> MakeDownloadDialog;
    // Root folders ("/"-terminated) of mounted removable or network volumes.
    std::function<std::vector<std::string>()> RemovableVolumes;
    // Milliseconds of a steady clock (the tick count of the time estimate).
    std::function<std::int64_t()> TickCount;
    // Today's date at midnight, local time (the freshness test's "today").
    std::function<TDateTime()> Today;
    // Bytes free for an unprivileged user on the disk of a folder.
    std::function<std::int64_t(const std::string& folder)> FreeSpace;
};

// The host every locator made without one uses; the window side registers it
// at start.
void RegisterDocumentPathsHost(TDocumentPathsHost host);
const TDocumentPathsHost& RegisteredDocumentPathsHost();

class ThvDocumentPaths {
public:
    // The download kinds, also the index of the content-kind table.
    enum TKind : int { ProductImage = 0, VehicleImage = 1, ProductDocument = 2, VehicleDocument = 3 };

    // The progress dialog appears for answers announcing more bytes than
    // this, and is updated at most once per kProgressIntervalMs.
    static constexpr std::int64_t kLargeAnswer = 524288;
    static constexpr std::int64_t kProgressIntervalMs = 500;
    static constexpr int kFreshDays = 90;
    // Every download gives up when connecting takes longer, or when no byte
    // arrives for this long.
    static constexpr long kConnectTimeoutMs = 15000;
    static constexpr long kStallTimeoutSeconds = 30;
    // The download limit when torvane.conf sets none, far above any real
    // document.
    static constexpr std::int64_t kDefaultDownloadLimitMB = 200;
    static constexpr std::int64_t kMaxDownloadLimitMB = 1048576;

    ThvDocumentPaths();
    explicit ThvDocumentPaths(TDocumentPathsHost host);
    virtual ~ThvDocumentPaths();
    ThvDocumentPaths(const ThvDocumentPaths&) = delete;
    ThvDocumentPaths& operator=(const ThvDocumentPaths&) = delete;

    ThvSessionManager* SessionManager() const { return sessionManager_; }
    void SetSessionManager(ThvSessionManager* value) { sessionManager_ = value; }
    // The content folder, searched first and receiving every download;
    // stored with a trailing "/".
    const std::string& RootFolder() const { return rootFolder_; }
    void SetRootFolder(const std::string& folder);
    // The content disc's root ("/"-terminated), empty when none was found.
    const std::string& DiscRoot() const { return discRoot_; }

    // The folders of an installed content package's components. Packages
    // of the other platform's installer have no counterpart here, so these
    // stay empty and the package candidate is always skipped.
    const std::string& ProductDocumentsFolder() const { return packageFolders_[ProductDocument]; }
    const std::string& ProductImagesFolder() const { return packageFolders_[ProductImage]; }
    const std::string& VehicleDocumentsFolder() const { return packageFolders_[VehicleDocument]; }
    const std::string& VehicleImagesFolder() const { return packageFolders_[VehicleImage]; }

    // The full path of a usable copy, downloaded when needed; empty when the
    // name is not a bare valid file name (nothing is touched then), or no
    // copy is usable and the download was cancelled.
    std::string FindProductDocument(const std::string& fileName);
    std::string FindProductImage(const std::string& fileName);
    std::string FindVehicleDocument(const std::string& fileName);
    std::string FindVehicleImage(const std::string& fileName);

    // Downloads the file of that kind into Folder (created when missing).
    // True when the file was transferred and the user did not cancel.
    bool Download(int kind, const std::string& fileName, const std::string& folder);

    bool IsOlderThan90Days(const std::string& path) const;
    static bool IsFileEmpty(const std::string& path);

    // The candidates of a lookup in the order they are tried (the download
    // aside).
    std::vector<std::string> CandidatePaths(int kind, const std::string& fileName) const;
    // The address a file of that kind is downloaded from: the documents
    // host's base address, the kind's path and the percent-encoded name.
    static std::string DownloadAddress(int kind, const std::string& fileName);
    // The documents host's base address ("http://host[:port]").
    static std::string DocumentsHostAddress();
    // The largest download in bytes (DocumentDownloadLimitMB of
    // torvane.conf); raises EConfigError for a value that is no number of
    // megabytes in range.
    static std::int64_t DownloadLimitBytes();
    // "Time remaining: %s" with the duration, or "Calculating..." when empty.
    static std::string TimeRemainingText(const std::string& duration = std::string());
    // The shared content folders ("<XDG data folder>Brenmoor, Inc/"), in
    // the order tried.
    static std::vector<std::string> SharedContentFolders();
    // The kind's sub-folder below the content, program and disc folders.
    static std::string KindSubfolder(int kind);
    static bool IsContentDisc(const std::string& root);

    // A download is running (a second lookup then answers from local copies
    // only, and downloads nothing).
    bool Downloading() const { return downloading_; }

private:
    std::string Find(int kind, const std::string& fileName);
    bool IsUsable(const std::string& path) const;
    void InitContentDisc();
    IDocumentDownloadDialog* GetDownloadDialog();
    void HttpWorkBegin(std::int64_t countMax);
    void HttpWork(std::int64_t count);
    void HttpWorkEnd();
    void OnProgress(const TNetProgress& progress);
    void CheckFreeSpace(std::int64_t length) const;
    std::int64_t Ticks() const;

    TDocumentPathsHost host_;
    ThvSessionManager* sessionManager_ = nullptr;
    std::string rootFolder_;
    std::string discRoot_;
    std::string packageFolders_[4];
    std::unique_ptr<IDocumentDownloadDialog> downloadDialog_;
    // State of the running download.
    bool downloading_ = false;
    bool largeAnswer_ = false;
    std::int64_t expectedLength_ = 0;
    std::int64_t startTick_ = 0;
    std::int64_t lastProgressTick_ = 0;
    std::string downloadName_;
    std::string downloadFolder_;
};

} // namespace torvane
