/*
 * Opens a path once and does its checks on the descriptor, not on the name, so the file checked is
 * the file read even if the name is given to another meanwhile. The bytes gather in a local buffer
 * and move to the caller's string only once the read has met the end of the file.
 */
#include "utils/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "utils/FileDescriptor.h"

namespace torvane {

TRegularFileRead ReadRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& data) {
    data.clear();
    const TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return TRegularFileRead::Missing;
        // ELOOP: the name is a link.
        return errno == ELOOP ? TRegularFileRead::NotRegular : TRegularFileRead::Failed;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return TRegularFileRead::Failed;
    if (!S_ISREG(info.st_mode))
        return TRegularFileRead::NotRegular;
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return TRegularFileRead::TooLarge;
    // One byte past what fstat said tells a file that grew meanwhile.
    std::string read(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == read.size()) {
            if (read.size() > maxBytes)
                return TRegularFileRead::TooLarge;
            // Doubles the buffer, but to no more than one byte over the bound. With a bound of 100
            // and a file of 60 bytes by fstat, 61 grows to 101; if all 101 fill up, the file is
            // too large.
            read.resize(static_cast<std::size_t>(std::min<std::uint64_t>(read.size() * 2, maxBytes + 1)));
        }
        const ssize_t count = ::read(fd.Get(), read.data() + done, read.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return TRegularFileRead::Failed;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    read.resize(done);
    data = std::move(read);
    return TRegularFileRead::Read;
}

} // namespace torvane
