/*
 * Finds a usable local file for a server-supplied name and fetches it over HTTP when there is
 * none. A lookup walks an ordered candidate list and falls through to Download, which writes a
 * partial file, reports through the progress callbacks and renames the result into place. The
 * transfer runs on the calling thread while the dialog pumps window events, so lookups can
 * re-enter; the downloading flag keeps those from starting a second transfer. The callbacks share
 * the per-download members, which Download resets before each transfer. Clock, date, disk space
 * and dialog come from the host when it supplies them.
 */
#include "hvDocumentPaths.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/Paths.h"
#include "platform/TorvaneConfig.h"
#include "platform/net/NetClient.h"
#include "utils/PercentEncoding.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace fs = std::filesystem;

namespace torvane {

namespace {

// The shared folder's vendor name is written without the period, unlike the
// user's application-data folder.
const char* const kSharedVendorFolder = "Brenmoor, Inc/";
// Both layouts serve to recognise a disc and to build its candidates. The entries end in a slash
// because paths are joined here by plain concatenation.
const char* const kDiscLayouts[] = {"Documents/Common/Brenmoor, Inc./",
                                    "Documents/Program Files/Common Files/Brenmoor, Inc./"};
// Indexed by TKind, so the order must follow the enum: kind 2, ProductDocument, gives
// "Documents/Product/".
const char* const kSubfolders[] = {"Images/Product/", "Images/Vehicle/", "Documents/Product/", "Documents/Vehicle/"};
// Runs parallel to kSubfolders, with a leading slash because it follows a host address whose
// trailing slashes were removed.
const char* const kHostPaths[] = {"/Images/Product/", "/Images/Vehicle/", "/Documents/Product/", "/Documents/Vehicle/"};
const char* const kUserAgent = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0; SLCC1; .NET CLR 2.0.50727; "
                               "Media Center PC 5.0; .NET CLR 3.0.04506; .NET CLR 1.1.4322)";
constexpr long kMaxRedirects = 5;

// A static inside a function is built on first use, so registering a host works even during the
// start-up of other static objects.
TDocumentPathsHost& RegisteredHost() {
    static TDocumentPathsHost host;
    return host;
}

bool IsFolder(const std::string& path) {
    // The error_code overload makes a missing or unreadable path answer false instead of raising.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

TDateTime LocalToday() { return std::floor(FileTimeToLocalDateTime(std::time(nullptr))); }

std::int64_t AvailableBytes(const std::string& folder) {
    std::error_code ec;
    const fs::space_info space = fs::space(folder, ec);
    // An unknown amount does not stop the download: writing fails cleanly.
    if (ec || space.available > static_cast<std::uintmax_t>(INT64_MAX))
        return INT64_MAX;
    // The test above keeps this cast from turning a huge amount negative, which would refuse every
    // announced length.
    return static_cast<std::int64_t>(space.available);
}

std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Removes the partly written download however the transfer ended.
class TPartialFile {
public:
    explicit TPartialFile(std::string path) : path_(std::move(path)) {}
    ~TPartialFile() {
        if (!kept_) {
            std::error_code ec;
            fs::remove(path_, ec);
        }
    }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// Holds a flag true for one scope and clears it on every way out, exceptions included. The
// destructor writes false rather than the earlier value, so scopes on the same flag must not
// overlap.
class TFlag {
public:
    explicit TFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlag() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

// Locators copy the host when they are built, so a registration reaches those made afterwards and
// leaves existing ones as they are.
void RegisterDocumentPathsHost(TDocumentPathsHost host) { RegisteredHost() = std::move(host); }

const TDocumentPathsHost& RegisteredDocumentPathsHost() { return RegisteredHost(); }

ThvDocumentPaths::ThvDocumentPaths() : ThvDocumentPaths(RegisteredDocumentPathsHost()) {}

ThvDocumentPaths::ThvDocumentPaths(TDocumentPathsHost host) : host_(std::move(host)) {
    try {
        InitContentDisc();
    } catch (...) {
        // A volume that cannot be examined is no content disc.
        discRoot_.clear();
    }
    // Installed content packages have no counterpart on this platform: the
    // package folders stay empty.
    rootFolder_ = GetProgramFolder();
}

ThvDocumentPaths::~ThvDocumentPaths() = default;

// The slash matters: CandidatePaths and Find append the subfolder directly to this text.
void ThvDocumentPaths::SetRootFolder(const std::string& folder) { rootFolder_ = paths::IncludeTrailingSlash(folder); }

void ThvDocumentPaths::InitContentDisc() {
    // Calling an empty std::function raises, so an absent callback has to be tested first.
    if (!host_.RemovableVolumes)
        return;
    // The first volume with a known layout wins; later ones are not looked at.
    for (const std::string& volume : host_.RemovableVolumes()) {
        const std::string root = paths::IncludeTrailingSlash(volume);
        if (!root.empty() && IsContentDisc(root)) {
            discRoot_ = root;
            return;
        }
    }
}

bool ThvDocumentPaths::IsContentDisc(const std::string& root) {
    for (const char* layout : kDiscLayouts)
        if (IsFolder(root + layout))
            return true;
    return false;
}

// The kind is used as an index without a check, so callers must pass 0 to 3.
std::string ThvDocumentPaths::KindSubfolder(int kind) { return kSubfolders[kind]; }

std::vector<std::string> ThvDocumentPaths::SharedContentFolders() {
    // With TORVANE_HOME set the XDG variables are ignored, as for the user's
    // own folders.
    std::string dirs;
    const char* home = std::getenv("TORVANE_HOME");
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    if ((!home || !*home) && xdg && *xdg)
        dirs = xdg;
    else
        dirs = "/usr/local/share/:/usr/share/";
    std::vector<std::string> folders;
    std::size_t start = 0;
    // Splits at colons and drops empty or relative entries. "/opt/share::data" yields one folder,
    // below "/opt/share/": the second entry is empty and "data" has no leading slash. With <=, a
    // trailing colon just produces one more empty entry, and start then passes the end.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            folders.push_back(paths::IncludeTrailingSlash(dir) + kSharedVendorFolder);
        start = end + 1;
    }
    return folders;
}

// The order is the priority, since Find takes the first usable entry. Until SetRootFolder is
// called the first two entries are the same path. A package folder belongs to one kind already, so
// no subfolder is added to it.
std::vector<std::string> ThvDocumentPaths::CandidatePaths(int kind, const std::string& fileName) const {
    const std::string subfolder = kSubfolders[kind];
    std::vector<std::string> candidates;
    candidates.push_back(rootFolder_ + subfolder + fileName);
    candidates.push_back(GetProgramFolder() + subfolder + fileName);
    if (!packageFolders_[kind].empty())
        candidates.push_back(packageFolders_[kind] + fileName);
    for (const std::string& shared : SharedContentFolders())
        candidates.push_back(shared + subfolder + fileName);
    if (!discRoot_.empty())
        for (const char* layout : kDiscLayouts)
            candidates.push_back(discRoot_ + layout + subfolder + fileName);
    return candidates;
}

bool ThvDocumentPaths::IsOlderThan90Days(const std::string& path) const {
    const TDateTime today = host_.Today ? host_.Today() : LocalToday();
    // The time of day counts on the file's side only. A file created at day 100.6 gives 190.6,
    // which is not below 190, so it is still fresh on day 190 and too old on day 191.
    return GetFileCreationDate(path) + kFreshDays < today;
}

bool ThvDocumentPaths::IsFileEmpty(const std::string& path) { return GetFileSizeByName(path) == 0; }

bool ThvDocumentPaths::IsUsable(const std::string& path) const {
    std::error_code ec;
    // The existence test comes first, so date and size are asked only of a regular file.
    return fs::is_regular_file(path, ec) && !IsOlderThan90Days(path) && !IsFileEmpty(path);
}

std::string ThvDocumentPaths::Find(int kind, const std::string& fileName) {
    // The name comes from the server: only a bare file name may become a
    // local path (no folders, no "..").
    if (!IsValidFileName(fileName))
        return std::string();
    for (const std::string& candidate : CandidatePaths(kind, fileName))
        if (IsUsable(candidate))
            return candidate;
    // One transfer at a time: a lookup made while a download pumps events
    // answers from local copies only.
    if (downloading_)
        return std::string();
    const std::string folder = rootFolder_ + kSubfolders[kind];
    // The root folder ends in a slash, so folder + fileName is the path Download wrote. A stale
    // copy is no fallback here: a failed transfer raises past this line, and a false answer
    // becomes the empty text.
    return Download(kind, fileName, folder) ? folder + fileName : std::string();
}

std::string ThvDocumentPaths::FindProductDocument(const std::string& fileName) {
    return Find(ProductDocument, fileName);
}
std::string ThvDocumentPaths::FindProductImage(const std::string& fileName) { return Find(ProductImage, fileName); }
std::string ThvDocumentPaths::FindVehicleDocument(const std::string& fileName) {
    return Find(VehicleDocument, fileName);
}
std::string ThvDocumentPaths::FindVehicleImage(const std::string& fileName) { return Find(VehicleImage, fileName); }

std::string ThvDocumentPaths::DocumentsHostAddress() {
    std::string host = TorvaneConfig::Current().Get(TorvaneConfig::kDocumentsHost);
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0)
        return host;
    return "http://" + host;
}

std::int64_t ThvDocumentPaths::DownloadLimitBytes() {
    return TorvaneConfig::Current().MegabytesOr(TorvaneConfig::kDocumentDownloadLimitMB, kDefaultDownloadLimitMB,
                                                kMaxDownloadLimitMB);
}

std::string ThvDocumentPaths::DownloadAddress(int kind, const std::string& fileName) {
    // Only the name is encoded; the kind's path contains slashes that must reach the host
    // unchanged.
    return DocumentsHostAddress() + kHostPaths[kind] + PercentEncode(fileName);
}

std::string ThvDocumentPaths::TimeRemainingText(const std::string& duration) {
    return Format("Time remaining: %s", duration.empty() ? "Calculating..." : duration.c_str());
}

IDocumentDownloadDialog* ThvDocumentPaths::GetDownloadDialog() {
    // Made on first need and reused by later downloads. The result is null when the host has no
    // factory, so callers test it.
    if (!downloadDialog_ && host_.MakeDownloadDialog)
        downloadDialog_ = host_.MakeDownloadDialog();
    return downloadDialog_.get();
}

std::int64_t ThvDocumentPaths::Ticks() const { return host_.TickCount ? host_.TickCount() : SteadyMilliseconds(); }

bool ThvDocumentPaths::Download(int kind, const std::string& fileName, const std::string& folder) {
    // Download can be called without Find, so it checks for itself: kind indexes the path tables
    // and the name becomes part of a local path.
    if (kind < ProductImage || kind > VehicleDocument || !IsValidFileName(fileName))
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder's existence decides, not ec: create_directories also answers false for a folder
    // that was already there.
    if (!IsFolder(folder))
        return false;
    const std::string target = paths::IncludeTrailingSlash(folder) + fileName;
    const std::string address = DownloadAddress(kind, fileName);
    // "A.PDF" is written as ".A.PDF.download" in the same folder, so the later rename stays on one
    // file system and needs no copying.
    const std::string partialName = paths::IncludeTrailingSlash(folder) + "." + fileName + ".download";
    const std::int64_t limit = DownloadLimitBytes();

    // Declared before the sink and therefore destroyed after it: the sink is gone by the time an
    // unfinished file is removed.
    TPartialFile partial(partialName);
    TNetFileSink sink(partialName);
    TWaitScope wait;
    TFlag running(downloading_);
    IDocumentDownloadDialog* dialog = GetDownloadDialog();
    // Cancelled() stays true until the next Start, so largeAnswer_ must be false here or a Cancel
    // from an earlier download would stop this one. A length of -1 equals no announced total, so
    // the first one always counts as new.
    largeAnswer_ = false;
    expectedLength_ = -1;
    lastProgressTick_ = 0;
    downloadName_ = fileName;
    downloadFolder_ = folder;

    TNetClient http;
    http.MaxBodySize = static_cast<std::uint64_t>(limit);
    http.UserAgent = kUserAgent;
    http.ConnectTimeoutMs = kConnectTimeoutMs;
    http.StallTimeoutSeconds = kStallTimeoutSeconds;
    http.MaxRedirects = kMaxRedirects;
    // An error status has to raise, otherwise the host's error page would be stored as the
    // document.
    http.FailOnHttpError = true;
    http.OnProgress = [this](const TNetProgress& progress) { OnProgress(progress); };
    http.CancelRequested = [this, dialog] { return largeAnswer_ && dialog && dialog->Cancelled(); };
    try {
        http.Get(address, sink, {{"Referer", DocumentsHostAddress()}});
        HttpWorkEnd();
    } catch (const ENetError& error) {
        // The dialog is hidden before the error goes on, so it does not stay open behind the
        // caller's message.
        if (dialog)
            dialog->Finish();
        if (error.Kind() == TNetErrorKind::Cancelled)
            return false;
        // A missing file is no server fault: say which one is missing.
        if (error.Kind() == TNetErrorKind::HttpStatus && error.HttpStatus() == 404)
            throw ENetFileNotFound(fileName, address);
        // The message is rebuilt to name the file and the setting; limit >> 20 turns bytes back
        // into megabytes, 209715200 into 200.
        if (error.Kind() == TNetErrorKind::TooLarge)
            throw ENetError(TNetErrorKind::TooLarge,
                            Format("\"%s\" was not downloaded: it is larger than %lld MB, the limit set by %s in "
                                   "torvane.conf.",
                                   fileName.c_str(), static_cast<long long>(limit >> 20),
                                   TorvaneConfig::kDocumentDownloadLimitMB));
        throw;
    } catch (...) {
        // Covers what is not an ENetError, such as the exception CheckFreeSpace raises.
        if (dialog)
            dialog->Finish();
        throw;
    }
    if (dialog)
        dialog->Finish();
    // Closed before the rename, so the final name never refers to a file still being written. If
    // the rename fails, the old copy stays and the partial file is removed.
    sink.Close();
    fs::rename(partialName, target, ec);
    if (ec)
        return false;
    partial.Keep();
    return true;
}

void ThvDocumentPaths::OnProgress(const TNetProgress& progress) {
    // Only the document's own answer counts: a redirect or an error page
    // that announces a length of its own opens no progress dialog.
    if (progress.Status < 200 || progress.Status >= 300)
        return;
    // A new announced length starts a new answer (the one after a redirect).
    if (progress.DownloadTotal > 0 && progress.DownloadTotal != expectedLength_) {
        // Space is checked before HttpWorkBegin, so no dialog opens for a file that cannot fit.
        CheckFreeSpace(progress.DownloadTotal);
        HttpWorkBegin(progress.DownloadTotal);
    }
    // HttpWork divides by this count, so zero must not reach it.
    if (progress.Downloaded > 0)
        HttpWork(progress.Downloaded);
}

void ThvDocumentPaths::CheckFreeSpace(std::int64_t length) const {
    const std::int64_t available = host_.FreeSpace ? host_.FreeSpace(downloadFolder_) : AvailableBytes(downloadFolder_);
    if (length > available)
        throw Exception(Format("\"%s\" was not downloaded: it needs %s and the disk of \"%s\" has only %s free.",
                               downloadName_.c_str(), FormatByteSize(length).c_str(), downloadFolder_.c_str(),
                               FormatByteSize(available).c_str()));
}

void ThvDocumentPaths::HttpWorkBegin(std::int64_t countMax) {
    expectedLength_ = countMax;
    // Strictly more: 524288 bytes run silently, 524289 open the dialog.
    largeAnswer_ = countMax > kLargeAnswer;
    IDocumentDownloadDialog* dialog = largeAnswer_ ? GetDownloadDialog() : nullptr;
    if (!dialog)
        return;
    dialog->Start(TimeRemainingText());
    dialog->SetProgress(0);
    // Taken after Start, so the time spent opening the dialog does not count as transfer time.
    startTick_ = Ticks();
}

void ThvDocumentPaths::HttpWork(std::int64_t count) {
    IDocumentDownloadDialog* dialog = largeAnswer_ ? GetDownloadDialog() : nullptr;
    if (!dialog)
        return;
    // Events run on every call, ahead of the interval test, so Cancel is noticed between two
    // visible updates.
    dialog->ProcessEvents();
    const std::int64_t now = Ticks();
    if (now - lastProgressTick_ < kProgressIntervalMs)
        return;
    const double elapsed = static_cast<double>(now - startTick_);
    // Average speed so far applied to the rest: 1000000 of 4000000 bytes in 2000 ms leaves 3000000
    // bytes, hence 6000 ms. Less than a second is shown as one second.
    double remaining = elapsed / static_cast<double>(count) * static_cast<double>(expectedLength_ - count);
    if (remaining < 1000)
        remaining = 1000;
    dialog->SetDetails(TimeRemainingText(FormatDuration(static_cast<std::int64_t>(remaining))));
    lastProgressTick_ = now;
    // Integer division rounds down, so 100, which closes the dialog, is not reached before the
    // last byte. expectedLength_ cannot be zero here because largeAnswer_ requires more than
    // kLargeAnswer.
    dialog->SetProgress(static_cast<int>(count * 100 / expectedLength_));
    dialog->ProcessEvents();
}

void ThvDocumentPaths::HttpWorkEnd() {
    IDocumentDownloadDialog* dialog = largeAnswer_ ? GetDownloadDialog() : nullptr;
    // A Cancel that came too late to stop the transfer leaves the bar alone; Finish in Download
    // still hides the dialog.
    if (!dialog || dialog->Cancelled())
        return;
    dialog->SetProgress(100);
    dialog->ProcessEvents();
}

} // namespace torvane
