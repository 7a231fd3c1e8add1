/*
 * Reads one file below a folder by walking its relative path from descriptor to descriptor.
 * NamesOf first splits and checks the path without touching the disk; ReadFileInFolder then opens
 * each folder relative to the one before and passes the last name to OpenFileToRead and
 * ReadOpenedFile. A folder that cannot be opened ends the walk with a result built by Refused, and
 * FileInFolderRefusal turns results into sentences.
 */
#include "utils/FileInFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "utils/FileDescriptor.h"

namespace torvane {

namespace {

// The names of a relative path; none for a path that is absolute, empty or
// climbs out with "..".
std::optional<std::vector<std::string_view>> NamesOf(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return std::nullopt;
    // These are views into the caller's path, so that text must outlive them.
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // "a//./b.png" is cut into "a", "", "." and "b.png", of which "a" and "b.png" are kept.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".")
            continue;
        // A name is later passed on as a C string, which would end at a zero byte and open
        // something other than the name checked here.
        if (name == ".." || name.find('\0') != std::string_view::npos)
            return std::nullopt;
        names.push_back(name);
    }
    if (names.empty())
        return std::nullopt;
    return names;
}

TFileInFolder Refused(TFileInFolderResult result, int error = 0) {
    TFileInFolder file;
    file.Result = result;
    file.Error = error;
    return file;
}

} // namespace

TFileInFolder ReadFileInFolder(const std::string& folder, std::string_view relativePath, std::size_t maxBytes) {
    const auto names = NamesOf(relativePath);
    if (!names)
        return Refused(TFileInFolderResult::Outside);
    auto dir = std::make_unique<TFileDescriptor>(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir->Get() < 0)
        return Refused(errno == ENOENT || errno == ENOTDIR ? TFileInFolderResult::Missing : TFileInFolderResult::Failed,
                       errno);
    // Stops before the last name, which is the file: for "pictures/dash.png" only "pictures" is
    // opened here.
    for (std::size_t i = 0; i + 1 < names->size(); ++i) {
        const std::string name((*names)[i]);
        auto next = std::make_unique<TFileDescriptor>(
            ::openat(dir->Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next->Get() < 0) {
            // Kept at once, as fstatat below may overwrite errno.
            const int error = errno;
            // A link to a folder fails as no folder.
            struct stat info {};
            if (error == ENOTDIR && ::fstatat(dir->Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode))
                return Refused(TFileInFolderResult::Outside);
            return Refused(error == ENOENT || error == ENOTDIR ? TFileInFolderResult::Missing
                           : error == ELOOP                    ? TFileInFolderResult::Outside
                                                               : TFileInFolderResult::Failed,
                           error);
        }
        // The parent folder closes only now, after the child was opened through it.
        dir = std::move(next);
    }
    TOpenedFile file = OpenFileToRead(dir->Get(), std::string(names->back()), maxBytes);
    return ReadOpenedFile(file, maxBytes);
}

std::string FileInFolderRefusal(TFileInFolderResult result, std::size_t maxBytes) {
    switch (result) {
    case TFileInFolderResult::Read:
        return {};
    case TFileInFolderResult::Missing:
        return "The file does not exist.";
    case TFileInFolderResult::Outside:
        return "The file is not in the page's folder, or is reached through a link.";
    case TFileInFolderResult::NotRegular:
        return "The file is not a regular file.";
    case TFileInFolderResult::TooLarge:
        // 16777216 >> 20 gives "16 MB"; below 1048576 kilobytes are used, so 524288 >> 10 gives
        // "512 KB".
        return maxBytes >= (std::size_t(1) << 20)
                   ? "The file is larger than " + std::to_string(maxBytes >> 20) + " MB."
                   : "The file is larger than " + std::to_string(maxBytes >> 10) + " KB.";
    case TFileInFolderResult::Failed:
        break;
    }
    return "The file could not be opened.";
}

} // namespace torvane
