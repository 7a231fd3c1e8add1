// Folder, file, drive, version and process functions.
#include "kbxMiscFuncs.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "SystemErrors.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/PercentEncoding.h"

// The caller's environment, handed unchanged to the programs RunProcess starts.
extern char** environ;

namespace torvane {

namespace fs = std::filesystem;

namespace {

// An unset variable and one set to nothing both give the empty text, so callers need only one test
// for "use the default".
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// When this is true the XDG variables are passed over in the folder functions below, so that one
// setting moves them all together.
bool HomeOverridden() { return !Env("TORVANE_HOME").empty(); }

// The first entry of a colon-separated list of folders, or Fallback.
std::string FirstOfList(const std::string& list, const std::string& fallback) {
    // "/a:/b" gives "/a/"; without a colon the whole list is taken. A list starting with a colon
    // has an empty first entry and gives Fallback, not the second entry.
    const std::string first = list.substr(0, list.find(':'));
    return first.empty() ? fallback : paths::IncludeTrailingSlash(first);
}

std::string CacheHome() {
    if (!HomeOverridden()) {
        const std::string xdg = Env("XDG_CACHE_HOME");
        if (!xdg.empty())
            return paths::IncludeTrailingSlash(xdg);
    }
    return paths::HomeFolder() + ".cache/";
}

// The system-wide folders; TORVANE_HOME, when set, stands for the root.
std::string SystemDataFolder() {
    if (HomeOverridden())
        return paths::HomeFolder() + "usr/local/share/";
    return FirstOfList(Env("XDG_DATA_DIRS"), "/usr/local/share/");
}

std::string SystemConfigFolder() {
    if (HomeOverridden())
        return paths::HomeFolder() + "etc/xdg/";
    return FirstOfList(Env("XDG_CONFIG_DIRS"), "/etc/xdg/");
}

std::string WithoutTrailingSlashes(std::string path) {
    // Stops at one character so that "/" stays the root instead of becoming an empty path.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The canonical form of a path that need not exist.
fs::path Canonical(const std::string& path) {
    // Links are resolved for the part of the path that exists; the rest is only tidied as text. An
    // error gives an empty path, which IsPathInsideFolder takes as a refusal.
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec)
        return fs::path();
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    if (ec)
        return fs::path();
    return canonical.lexically_normal();
}

bool Allowed(const std::string& path, const std::string& baseFolder) {
    // An empty BaseFolder means no restriction. Otherwise the place a link leads to is judged, so
    // a link inside the folder that points out of it is refused.
    return baseFolder.empty() || IsPathInsideFolder(path, baseFolder);
}

bool IsDirectory(const std::string& name) {
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder; Exists below uses lstat and
    // looks at the link itself.
    return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& name) {
    struct stat info {};
    // With lstat a dangling link still exists, so it can be deleted or moved, and its name counts
    // as taken in the trash.
    return ::lstat(name.c_str(), &info) == 0;
}

// --- Trash (freedesktop.org trash specification, home trash) ----------------

bool WriteAll(int fd, const std::string& text) {
    // write may take only part of the text. If it takes 4 of 10 bytes, the next round offers the
    // remaining 6 from offset 4; a call interrupted by a signal is simply repeated.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

TTrashResult TryMoveToTrash(const std::string& path) {
    // Normalised as text only, without following links, so trashing a link moves the link and
    // leaves its target alone.
    const fs::path absolute = fs::absolute(path).lexically_normal();
    const std::string name = absolute.filename().string();
    // A path ending in "/" has an empty file name and fails here, so callers strip trailing
    // slashes first. The root folder is refused as well.
    if (name.empty() || absolute == absolute.root_path())
        return TTrashResult::Failed;
    const std::string trash = paths::DataHome() + "Trash/";
    std::error_code ec;
    // Errors are not checked here: if the folders could not be made, the open below fails and the
    // end of the function decides between Failed and NoTrash.
    fs::create_directories(trash + "files", ec);
    fs::create_directories(trash + "info", ec);
    ::chmod(trash.c_str(), 0700);

    // Claim a free name by creating its info file exclusively.
    std::string trashName;
    int infoFd = -1;
    // The names tried are "a.txt", "a.txt.2", "a.txt.3" and so on up to ".9999". If all are taken,
    // infoFd stays -1 and the result is Failed.
    for (int n = 1; n < 10000 && infoFd < 0; ++n) {
        trashName = n == 1 ? name : name + "." + std::to_string(n);
        // An item can lie in files/ without an info file. Claiming its name would let the rename
        // below replace it.
        if (Exists(trash + "files/" + trashName))
            continue;
        // O_EXCL makes the claim atomic: of two processes wanting the same name, one gets the file
        // and the other sees EEXIST and goes on to the next number.
        infoFd =
            ::open((trash + "info/" + trashName + ".trashinfo").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Any error but a taken name would come back for the following numbers too, so the search
        // ends.
        if (infoFd < 0 && errno != EEXIST)
            break;
    }
    if (infoFd >= 0) {
        const std::string info = "[Trash Info]\nPath=" + PercentEncode(absolute.string(), "/") +
                                 "\nDeletionDate=" + LocalTimeNowText("%Y-%m-%dT%H:%M:%S") + "\n";
        // The record is complete before the path moves, so an item this function puts in files/
        // has its origin stored beside it.
        const bool written = WriteAll(infoFd, info);
        ::close(infoFd);
        const std::string infoFile = trash + "info/" + trashName + ".trashinfo";
        if (written && ::rename(absolute.c_str(), (trash + "files/" + trashName).c_str()) == 0)
            return TTrashResult::Moved;
        // Saved at once, because unlink may overwrite errno. It describes the rename only when
        // written is true, hence the order of the test below.
        const int renameError = errno;
        ::unlink(infoFile.c_str());
        // EXDEV means that the trash is on another file system. That alone falls through to
        // NoTrash; after any other error the path stays where it was and the result is Failed.
        if (!written || renameError != EXDEV)
            return TTrashResult::Failed;
    } else if (fs::exists(trash + "info", ec)) {
        // The info folder exists but no name could be claimed in it, so this is a failure and not
        // a missing trash. The difference matters because MoveToTrash deletes for good on NoTrash.
        return TTrashResult::Failed;
    }
    return TTrashResult::NoTrash;
}

namespace {

// Moves Path into the home trash; on another file system it is deleted
// outright, as a drive without a recycle bin does.
bool MoveToTrash(const std::string& path) {
    // Only NoTrash goes on to the outright deletion; Failed must return before it, or a passing
    // error would destroy the data.
    switch (TryMoveToTrash(path)) {
    case TTrashResult::Moved:
        return true;
    case TTrashResult::Failed:
        return false;
    case TTrashResult::NoTrash:
        break;
    }
    std::error_code ec;
    fs::remove_all(fs::absolute(path).lexically_normal(), ec);
    return !ec;
}

bool CopyPath(const fs::path& from, const fs::path& target) {
    if (fs::is_directory(from)) {
        // Compares the two paths element by element. Copying /a/b to /a/b/c runs through all of
        // the source and is refused, as is copying a folder onto itself; /a/bc differs at the
        // second name and is allowed. Without the test a recursive copy could descend into its own
        // output.
        const fs::path source = Canonical(from.string());
        const fs::path dest = Canonical(target.string());
        auto s = source.begin();
        auto d = dest.begin();
        for (; s != source.end() && d != dest.end() && *s == *d; ++s, ++d) {
        }
        if (s == source.end())
            return false; // into itself
        fs::create_directories(target);
        // Links inside the folder are copied as links, which also keeps a link to a parent folder
        // from being followed round in circles. Errors are thrown and become false in
        // ShellFileOperation.
        fs::copy(from, target,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks);
    } else {
        fs::copy_file(from, target, fs::copy_options::overwrite_existing);
    }
    return true;
}

// The target of a copy or move: into To when it is a folder, else To itself.
fs::path TargetOf(const fs::path& from, const fs::path& to) {
    // /a/x.txt with the existing folder /b becomes /b/x.txt; if /b does not exist, the copy itself
    // is named /b. From must not end in "/", or its file name would be empty.
    if (fs::is_directory(to))
        return to / from.filename();
    return to;
}

} // namespace

// --- Folders -----------------------------------------------------------------

std::string GetShellFolder(std::uint8_t index) {
    switch (index) {
    case 1:
    case 9:
        return paths::DataHome();
    case 2:
        return CacheHome();
    case 5:
        return paths::DesktopFolder();
    case 7:
        return paths::DataHome() + "fonts/";
    case 11:
        return paths::HomeFolder() + "Music/";
    case 12:
        return paths::HomeFolder() + "Pictures/";
    case 13:
        return paths::HomeFolder() + "Videos/";
    case 15:
        return paths::DocumentsFolder();
    case 17:
    case 20:
        return paths::MenuFolder();
    case 21:
        return paths::AutostartFolder();
    case 22:
        return paths::HomeFolder() + "Templates/";
    case 24:
        // Indexes 24 and 25 are fixed paths that TORVANE_HOME does not move, unlike the
        // system-wide folders from 27 on.
        return GetWindowsFolder();
    case 25:
        return GetSystemFolder();
    case 27:
        return SystemDataFolder();
    case 31:
    case 32:
        return SystemDataFolder() + "applications/";
    case 33:
        return SystemConfigFolder() + "autostart/";
    default:
        return std::string();
    }
}

bool ShellFolderExists(std::uint8_t index) {
    const std::string folder = GetShellFolder(index);
    // The empty text for an unmapped index is tested first, so such an index is reported as not
    // existing.
    return !folder.empty() && IsDirectory(folder);
}

std::string GetSystemFolder() { return "/usr/lib/"; }

std::string GetWindowsFolder() {
    // The trailing slash must go before the search, or rfind would find it: "/usr/lib/" becomes
    // "/usr/lib", whose last slash is at 4, giving "/usr/".
    const std::string system = WithoutTrailingSlashes(GetSystemFolder());
    const size_t slash = system.rfind('/');
    return slash == std::string::npos ? std::string() : system.substr(0, slash + 1);
}

std::string GetTempFolder() {
    std::error_code ec;
    // Fails when the folder named by the environment is not a directory; "/tmp" is used then.
    const fs::path temp = fs::temp_directory_path(ec);
    return paths::IncludeTrailingSlash(ec ? std::string("/tmp") : temp.string());
}

std::string GetProgramFilesFolder() { return "/opt/"; }

std::string GetProgramFileName() {
    std::error_code ec;
    // The kernel keeps this link to the running executable, so the result does not depend on
    // argv[0] or the current folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string GetProgramFolder() { return paths::ExecutableFolder(); }

// --- Files -------------------------------------------------------------------

bool IsPathInsideFolder(const std::string& path, const std::string& baseFolder) {
    if (path.empty() || baseFolder.empty())
        return false;
    // Both sides are made canonical and then compared by whole elements, not as text, so /data/ab
    // is not taken to lie inside /data/a. If either cannot be resolved the answer is no.
    const fs::path base = Canonical(baseFolder);
    const fs::path target = Canonical(path);
    if (base.empty() || target.empty())
        return false;
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        if (b->empty())
            continue; // the empty last element of a path ending in "/"
        if (t == target.end() || *b != *t)
            return false;
    }
    // At least one element must be left after the base, which is why the folder itself does not
    // count as inside.
    for (; t != target.end(); ++t)
        if (!t->empty())
            return true;
    return false;
}

std::string FileToString(const std::string& fileName, const std::string& baseFolder) {
    if (!Allowed(fileName, baseFolder))
        throw EFOpenError(fileName, "The path lies outside its base folder.");
    // Whole, however large: only for files the program itself wrote.
    TFileRead file = ReadFileWithin(fileName, kAnySize, TFileLinks::Followed);
    // Only Failed raises; for other results the bytes are passed on as they came.
    if (file.Result == TFileReadResult::Failed)
        throw EFOpenError(fileName, SysErrorMessage(file.Error));
    return std::move(file.Bytes);
}

void StringToFile(const std::string& fileName, const std::string& text, const std::string& baseFolder) {
    if (!Allowed(fileName, baseFolder))
        throw EFCreateError(fileName, "The path lies outside its base folder.");
    // Truncation happens at the open, so the old content is already gone if the write then fails.
    // The mode 0666 is narrowed by the process's umask.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EFCreateError(fileName, SysErrorMessage(errno));
    const bool written = WriteAll(fd, text);
    // Some file systems report a failed write only at close, so its result counts as part of the
    // writing.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        throw EWriteError();
}

std::int64_t GetFileSizeByName(const std::string& fileName) {
    // Opened rather than just asked by name, so a file without read permission gives 0 as the
    // header promises.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info {};
    // A folder can be opened for reading too, so it is ruled out here and gives 0.
    const bool ok = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    ::close(fd);
    return ok ? static_cast<std::int64_t>(info.st_size) : 0;
}

TDateTime FileTimeToLocalDateTime(std::time_t time) {
    std::tm local{};
    if (!localtime_r(&time, &local))
        return 0;
    const int year = local.tm_year + 1900;
    // The range of years that FAT-style file dates can hold; 0 serves as "no date" for callers.
    if (year < 1980 || year > 2107)
        return 0;
    using namespace std::chrono;
    const sys_days day = year_month_day{std::chrono::year(year), month(static_cast<unsigned>(local.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    const sys_days epoch = year_month_day{std::chrono::year(1899), December, std::chrono::day(30)};
    // Odd seconds are rounded down to even ones: 12:00:59 becomes 43258 seconds.
    const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + (local.tm_sec / 2) * 2;
    // Whole days plus a fraction: 1 January 1980 at noon gives 29221 + 43200 / 86400 = 29221.5.
    return static_cast<double>((day - epoch).count()) + seconds / 86400.0;
}

TDateTime GetFileCreationDate(const std::string& fileName) {
    struct statx info {};
    if (::statx(AT_FDCWD, fileName.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0)
        return 0;
    // statx can succeed without a creation time, so the mask it returned must be asked before
    // stx_btime is used.
    const std::time_t when = (info.stx_mask & STATX_BTIME) ? static_cast<std::time_t>(info.stx_btime.tv_sec)
                                                           : static_cast<std::time_t>(info.stx_mtime.tv_sec);
    return FileTimeToLocalDateTime(when);
}

std::string GetFileTypeName(const std::string& fileName) {
    if (fileName.empty())
        return std::string();
    // Only the last part of the path is searched, so a dot in a folder name is not taken for an
    // extension.
    const std::string base = fs::path(fileName).filename().string();
    const size_t dot = base.rfind('.');
    // "notes." has nothing after its dot and gives "File". Only the last dot counts, so "a.tar.gz"
    // gives "GZ File".
    if (dot == std::string::npos || dot + 1 == base.size())
        return "File";
    return UpperCaseAscii(base.substr(dot + 1)) + " File";
}

bool IsValidFileName(const std::string& name) {
    if (name.empty())
        return false;
    // The forbidden values above ASCII. The same test serves decoded characters and single stray
    // bytes.
    auto forbiddenHigh = [](std::uint32_t c) {
        return c == 0x80 || c == 0x81 || c == 0x8D || c == 0x8E || c == 0x8F || c == 0x90 || c == 0x9D || c == 0x9E;
    };
    size_t i = 0;
    while (i < name.size()) {
        const bool first = i == 0;
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            if (b < 32 || b == '"' || b == '*' || b == '/' || b == ':' || b == '<' || b == '>' || b == '?' ||
                b == '\\' || b == '|')
                return false;
            // Only the first position is tested, so "a b.txt" passes while ".profile" does not.
            if (first && (b == ' ' || b == '.'))
                return false;
            ++i;
            continue;
        }
        // A UTF-8 character is tested by its code point, a stray byte by itself.
        size_t length = 0;
        std::uint32_t code = 0;
        // The lead byte tells the length and holds the top bits; each following byte adds six. For
        // E2 80 9C the code goes 0x02, 0x80, 0x201C, so this quotation mark passes although one of
        // its bytes is 0x80. C2 80 decodes to 0x80 and is refused.
        if ((b & 0xE0) == 0xC0) {
            length = 2;
            code = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            code = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            code = b & 0x07;
        }
        // Checked before the following bytes are read, so a character cut off at the end of the
        // name does not run past it.
        bool valid = length > 0 && i + length <= name.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto c = static_cast<unsigned char>(name[i + k]);
            if ((c & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (c & 0x3F);
        }
        if (valid) {
            if (forbiddenHigh(code))
                return false;
            i += length;
        } else {
            // Only this one byte is passed over when a sequence is broken; the bytes after it are
            // examined again from the start.
            if (forbiddenHigh(b))
                return false;
            ++i;
        }
    }
    return true;
}

bool ForceDeleteFile(const std::string& fileName, const std::string& baseFolder) {
    if (fileName.empty() || !Allowed(fileName, baseFolder))
        return false;
    // unlink removes a link itself, not its target, and fails on a folder.
    return ::unlink(fileName.c_str()) == 0;
}

void DeleteFolder(const std::string& folder, const std::string& baseFolder) {
    // Without its trailing slash the path of a link to a folder means the link, so the link goes
    // to the trash and not the folder behind it. The outcome is not reported; a caller that needs
    // it must look whether the folder is still there.
    if (!folder.empty() && IsDirectory(folder))
        ShellFileOperation(nullptr, WithoutTrailingSlashes(folder), std::string(), kShellDelete, baseFolder);
}

std::int32_t CountFolderEntries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::int32_t count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ++count;
    }
    ::closedir(dir);
    return count;
}

// A folder that cannot be opened also counts 0, so true does not prove that the folder exists.
bool IsFolderEmpty(const std::string& folder) { return CountFolderEntries(folder) == 0; }

bool ShellFileOperation(void* /*wnd*/, const std::string& from, const std::string& to, std::uint8_t kind,
                        const std::string& baseFolder) {
    // Tested outside the try block, because the catch below would turn the exception into false.
    if (kind > kShellRename)
        throw Exception("Unhandled operation");
    try {
        // TargetOf and TryMoveToTrash both need the last name of the path, which would be empty
        // with a trailing slash.
        const std::string source = WithoutTrailingSlashes(from);
        const std::string target = WithoutTrailingSlashes(to);
        if (source.empty() || !Exists(source) || !Allowed(source, baseFolder))
            return false;
        // Deleting returns before the target is examined, so To may be empty, as DeleteFolder
        // passes it.
        if (kind == kShellDelete)
            return MoveToTrash(source);
        if (target.empty() || !Allowed(target, baseFolder))
            return false;
        switch (kind) {
        case kShellCopy: {
            const fs::path dest = TargetOf(source, target);
            // A bare file name has no parent path, and there is nothing to create then.
            if (!dest.parent_path().empty())
                fs::create_directories(dest.parent_path());
            return CopyPath(source, dest);
        }
        case kShellMove: {
            const fs::path dest = TargetOf(source, target);
            if (!dest.parent_path().empty())
                fs::create_directories(dest.parent_path());
            std::error_code ec;
            // A rename is tried first because it moves a whole tree in one step and replaces an
            // existing file.
            fs::rename(source, dest, ec);
            if (!ec)
                return true;
            // Only a move between file systems is worth a copy; any other error would not be cured
            // by it.
            if (ec != std::errc::cross_device_link)
                return false;
            if (!CopyPath(source, dest))
                return false;
            // Reached only after a complete copy. If CopyPath returns false or throws, the source
            // is left untouched.
            fs::remove_all(source);
            return true;
        }
        default: { // rename
            std::error_code ec;
            // To is taken as the exact new path: unlike a copy or move, an existing folder there
            // does not receive the source inside it.
            fs::rename(source, target, ec);
            return !ec;
        }
        }
    } catch (...) {
        return false;
    }
}

// --- Drives and versions -----------------------------------------------------

std::uint32_t GetDriveTypeByLetter(char letter) {
    constexpr std::uint32_t kNoRootFolder = 1;
    constexpr std::uint32_t kFixed = 3;
    return IsDriveReady(letter) ? kFixed : kNoRootFolder;
}

bool IsDriveReady(char letter) {
    // Lower-case letters are raised by hand, which keeps the test independent of the locale.
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter != 'C')
        return false;
    struct statvfs info {};
    return ::statvfs("/", &info) == 0;
}

bool GetFileVersionNumbers(const std::string& fileName, std::uint16_t& major, std::uint16_t& minor,
                           std::uint16_t& release, std::uint16_t& build) {
    // Cleared before any return, so the caller finds zeros and not old values when the result is
    // false.
    major = minor = release = build = 0;
#if defined(TORVANE_VERSION_MAJOR) && defined(TORVANE_VERSION_MINOR) && defined(TORVANE_VERSION_PATCH)
    std::error_code ec;
    // Compares the files themselves, not their names, so a link or a relative path to the running
    // program matches too. A file that does not exist sets ec and gives false.
    if (fileName.empty() || !fs::equivalent(fileName, "/proc/self/exe", ec) || ec)
        return false;
    major = static_cast<std::uint16_t>(TORVANE_VERSION_MAJOR);
    minor = static_cast<std::uint16_t>(TORVANE_VERSION_MINOR);
    release = static_cast<std::uint16_t>(TORVANE_VERSION_PATCH);
#if defined(TORVANE_BUILD_NUMBER)
    // Without a build number the version still counts as found and build stays 0.
    build = static_cast<std::uint16_t>(TORVANE_BUILD_NUMBER);
#endif
    return true;
#else
    (void)fileName;
    return false;
#endif
}

std::string GetFileVersionText(const std::string& fileName) {
    std::uint16_t major = 0, minor = 0, release = 0, build = 0;
    if (!GetFileVersionNumbers(fileName, major, minor, release, build))
        return "1.0.0 (Build 0)";
    return Format("%u.%u.%u (Build %u)", unsigned(major), unsigned(minor), unsigned(release), unsigned(build));
}

// --- Processes ---------------------------------------------------------------

namespace {

std::function<void()>& MessagesHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

void SetProcessMessagesHook(std::function<void()> hook) { MessagesHook() = std::move(hook); }

void ListProcesses(std::vector<std::string>* list) {
    if (!list)
        return;
    std::vector<long> ids;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        // A process folder is named by its number alone. "123" is read to its end and kept; "self"
        // stops at its first letter and is skipped.
        const long id = std::strtol(entry->d_name, &end, 10);
        if (end && *end == '\0' && id > 0)
            ids.push_back(id);
    }
    ::closedir(proc);
    // readdir promises no order; sorting as numbers puts 9 before 10, which sorting as text would
    // not.
    std::sort(ids.begin(), ids.end());
    for (const long id : ids) {
        std::error_code ec;
        // The link cannot be read for kernel threads, for processes the user may not inspect or
        // for one that has just ended; these are left out without an error.
        const fs::path exe = fs::read_symlink("/proc/" + std::to_string(id) + "/exe", ec);
        if (!ec && !exe.empty())
            list->push_back(exe.string());
    }
}

bool IsProcessRunning(const std::string& name, bool fullPath) {
    std::vector<std::string> processes;
    ListProcesses(&processes);
    for (const std::string& line : processes) {
        // Without FullPath only the part after the last slash is compared, so "tool" matches
        // "/opt/x/tool" but not "/opt/x/tool2".
        const std::string candidate = fullPath ? line : fs::path(line).filename().string();
        if (SameTextAscii(candidate, name))
            return true;
    }
    return false;
}

std::int32_t RunProcess(const std::string& fileName, const std::vector<std::string>& parameters, bool wait,
                        const std::string& folder, std::uint16_t /*showWindow*/) {
    const bool hasFolderPart = fileName.find('/') != std::string::npos;
    // A path is taken from the caller's folder, not from the child's.
    std::string program = fileName;
    // The child changes its folder before the program is loaded, so a relative path must be made
    // absolute first. A bare name is left alone for the PATH search.
    if (hasFolderPart) {
        std::error_code ec;
        program = fs::absolute(fileName, ec).string();
        if (ec)
            program = fileName;
    }
    std::string workFolder = folder;
    if (workFolder.empty())
        workFolder = hasFolderPart ? fs::path(program).parent_path().string() : std::string("/");
    workFolder = paths::IncludeTrailingSlash(workFolder);

    // argv only borrows the text of program and parameters, so neither may change before the spawn
    // has returned. The null pointer marks the end of the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& p : parameters)
        argv.push_back(const_cast<char*>(p.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Takes effect in the child only; the caller's current folder stays as it is.
    posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Closes every descriptor from 3 up in the child, so it inherits just standard input, output
    // and error, not the caller's open files or sockets.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = 0;
    const int error = hasFolderPart ? posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                                    : posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn functions return the error number and do not report it through errno.
    if (error != 0)
        return error;

    if (!wait) {
        // Reap the child when it ends so it leaves no zombie behind.
        std::thread([pid] {
            // pid is captured by value because RunProcess returns while this thread is still
            // waiting.
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return kStillActive;
    }

    // Look every 5 ms; let the windows work once 100 ms of wall time passed,
    // counted by the clock since a loaded machine oversleeps every slice.
    auto lastPump = std::chrono::steady_clock::now();
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 at once while the child runs, which leaves the loop free to call the
        // hook.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            // A child killed by signal 9 gives 137, the convention of the shells. Neither form
            // reaches 259, so kStillActive cannot be mistaken for an ended process.
            if (WIFSIGNALED(status))
                return 128 + WTERMSIG(status);
            return 0;
        }
        // An interrupted call is tried again after the sleep; any other error, such as the child
        // having been reaped elsewhere, would never clear and is raised.
        if (done < 0 && errno != EINTR)
            RaiseLastOSError(errno);
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPump >= std::chrono::milliseconds(100)) {
            // Set before the hook runs, so its own running time counts towards the next 100 ms.
            lastPump = now;
            if (const auto& hook = MessagesHook())
                hook();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void StartInstallerService() {}

} // namespace torvane
