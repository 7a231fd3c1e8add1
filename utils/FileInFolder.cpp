#include "utils/FileInFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".")
            continue;
        if (name == ".." || name.find('\0') != std::string_view::npos)
            return std::nullopt;
        names.push_back(name);
    }
    if (names.empty())
        return std::nullopt;
    return names;
}

TFileInFolderResult OpenFailure(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return TFileInFolderResult::Missing;
    case ELOOP:
        return TFileInFolderResult::Outside;
    case ENXIO: // a socket
    case ENODEV:
        return TFileInFolderResult::NotRegular;
    default:
        return TFileInFolderResult::Failed;
    }
}

TFileInFolder Refused(TFileInFolderResult result) {
    TFileInFolder file;
    file.Result = result;
    return file;
}

} // namespace

TFileInFolder ReadFileInFolder(const std::string& folder, std::string_view relativePath, std::size_t maxBytes) {
    const auto names = NamesOf(relativePath);
    if (!names)
        return Refused(TFileInFolderResult::Outside);
    auto dir = std::make_unique<TFileDescriptor>(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir->Get() < 0)
        return Refused(OpenFailure(errno));
    for (std::size_t i = 0; i + 1 < names->size(); ++i) {
        const std::string name((*names)[i]);
        auto next = std::make_unique<TFileDescriptor>(
            ::openat(dir->Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next->Get() < 0) {
            const int error = errno;
            // A link to a folder fails as no folder.
            struct stat info {};
            if (error == ENOTDIR && ::fstatat(dir->Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode))
                return Refused(TFileInFolderResult::Outside);
            return Refused(OpenFailure(error));
        }
        dir = std::move(next);
    }
    const std::string last(names->back());
    const TFileDescriptor fd(
        ::openat(dir->Get(), last.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return Refused(OpenFailure(errno));
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return Refused(TFileInFolderResult::Failed);
    if (!S_ISREG(info.st_mode))
        return Refused(TFileInFolderResult::NotRegular);
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return Refused(TFileInFolderResult::TooLarge);
    TFileInFolder file;
    // One byte past the size tells a file that grew.
    file.Bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t read = 0;
    for (;;) {
        if (read == file.Bytes.size()) {
            if (file.Bytes.size() > maxBytes)
                return Refused(TFileInFolderResult::TooLarge);
            file.Bytes.resize(std::min(file.Bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.Get(), file.Bytes.data() + read, file.Bytes.size() - read);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Refused(TFileInFolderResult::Failed);
        if (n == 0)
            break;
        read += static_cast<std::size_t>(n);
    }
    file.Bytes.resize(read);
    file.Result = TFileInFolderResult::Read;
    return file;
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
        return maxBytes >= (std::size_t(1) << 20)
                   ? "The file is larger than " + std::to_string(maxBytes >> 20) + " MB."
                   : "The file is larger than " + std::to_string(maxBytes >> 10) + " KB.";
    case TFileInFolderResult::Failed:
        break;
    }
    return "The file could not be opened.";
}

} // namespace torvane
