#include "sales/PrintLogo.h"

#include <QEventLoop>
#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <tuple>
#include <utility>

#include "app/kit/BackgroundWork.h"
#include "app/kit/BoundedPicture.h"
#include "app/kit/TaskDialog.h"
#include "sales/SalesWindowSupport.h"
#include "sales/core/PrintedPageLayout.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The logo block printed at 600 dots an inch.
QSize PrintedLogoSize() {
    constexpr int kPrintedDpi = 600;
    return QSize(kCompanyBlock.Width * kPrintedDpi / 96, kCompanyBlock.Height * kPrintedDpi / 96);
}

struct TLogoRead {
    QImage Picture;
    // No such file: nothing to tell, as for no logo at all.
    bool Missing = false;
    // Why there is no picture, as the end of a sentence.
    std::string Why;
};

// A file as it was when read: another file under the name, or the file
// changed, is read again.
struct TFileVersion {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};

    explicit TFileVersion(const struct stat& info)
        : Device(info.st_dev), Inode(info.st_ino), Size(info.st_size), Modified(info.st_mtim), Changed(info.st_ctim) {}
    bool operator==(const TFileVersion& other) const {
        const auto key = [](const TFileVersion& v) {
            return std::tie(v.Device, v.Inode, v.Size, v.Modified.tv_sec, v.Modified.tv_nsec, v.Changed.tv_sec,
                            v.Changed.tv_nsec);
        };
        return key(*this) == key(other);
    }
};

// The last logo read, for the next print of the same file. Used on workers.
struct TKeptLogo {
    std::string File;
    TFileVersion Version;
    TLogoRead Read;
};
std::mutex keptLock;
std::optional<TKeptLogo> kept;

// Runs on a worker.
TLogoRead ReadLogo(const std::string& file, const std::stop_token& stop) {
    struct stat info {};
    // Where a link leads: its target's version is what counts.
    const bool found = ::stat(file.c_str(), &info) == 0;
    const int error = found ? 0 : errno;
    if (found) {
        const std::lock_guard<std::mutex> hold(keptLock);
        if (kept && kept->File == file && kept->Version == TFileVersion(info))
            return kept->Read;
    }
    TLogoRead read;
    read.Picture = ReadShopPictureFile(Q(file), PrintedLogoSize(), stop, nullptr, &read.Why);
    read.Missing = error == ENOENT || error == ENOTDIR;
    if (found && !stop.stop_requested()) {
        const std::lock_guard<std::mutex> hold(keptLock);
        kept = TKeptLogo{file, TFileVersion(info), read};
    }
    return read;
}

// ReadLogo on a worker; the window's thread handles its events meanwhile,
// user input held back.
TLogoRead ReadLogoOnWorker(const std::string& file) {
    std::optional<TLogoRead> read;
    QEventLoop loop;
    TBackgroundWork work;
    work.Start([file](const std::stop_token& stop) { return ReadLogo(file, stop); },
               [&](const TLogoRead& done) {
                   read = done;
                   loop.quit();
               },
               [&](const std::exception_ptr&) {
                   read = TLogoRead{QImage(), false, "it could not be read"};
                   loop.quit();
               });
    while (!read)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return std::move(*read);
}

// Tells why a logo file does not print, once a file in a run.
void TellOnce(const std::string& file, const std::string& why) {
    static std::set<std::string> told;
    if (!told.insert(file).second)
        return;
    ShowWarning("The company logo \"" + file + "\" is not printed: " + (why.empty() ? "it could not be read" : why) +
                ". The company's name and address are printed in its place.");
}

} // namespace

QImage ReadPrintLogo(const std::string& file) {
    if (file.empty())
        return QImage();
    const TLogoRead read = ReadLogoOnWorker(file);
    if (read.Picture.isNull() && !read.Missing)
        TellOnce(file, read.Why);
    return read.Picture;
}

TPrintLogo ReadSettingsPrintLogo() {
    TkbxSettings* settings = ApplicationSettings();
    TPrintLogo logo;
    logo.Picture = ReadPrintLogo(settings ? settings->ReadString("LogoFileName", "") : std::string());
    // A file that is no picture prints the company's name as a missing one does.
    if (!logo.Picture.isNull())
        logo.File = settings->ReadString("LogoFileName", "");
    return logo;
}

} // namespace torvane
