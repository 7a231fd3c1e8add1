/*
 * Reads files up to a size limit and reports failures as a TFileReadResult with an errno value.
 * OpenFileToRead opens and checks the file, and ReadUpTo then reads from that same descriptor,
 * which TOpenedFile owns and closes. ReadFileWithin refuses a file above the limit, while
 * ReadFileStart returns its first part. FileReadRefusal turns a result into words for a message.
 */
#include "platform/FileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace torvane {

namespace {

TFileReadResult OpenFailure(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return TFileReadResult::Missing;
    // With O_NOFOLLOW this is what openat reports when the last part of the path is a symbolic
    // link.
    case ELOOP:
        return TFileReadResult::Outside;
    case ENXIO: // a socket
    case ENODEV:
        return TFileReadResult::NotRegular;
    default:
        return TFileReadResult::Failed;
    }
}

// Rounds down: 5000000 bytes give "4 MB" and 1536 give "1 KB".
std::string SizeText(std::size_t bytes) {
    return bytes >= (std::size_t(1) << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes >> 10) + " KB";
}

// At most Limit bytes of an opened file: all of it when it holds fewer.
TFileRead ReadUpTo(TOpenedFile& file, std::size_t limit) {
    TFileRead read;
    if (!file.Opened()) {
        // A descriptor that was released or moved away can leave Result at Read; that must not
        // pass for a successful read.
        read.Result = file.Result == TFileReadResult::Read ? TFileReadResult::Failed : file.Result;
        read.Error = file.Error;
        return read;
    }
    // Room for what the open saw and a byte more (which tells a file that
    // grew), doubled as it grows, never past Limit.
    const auto seen = static_cast<std::uint64_t>(std::max<off_t>(file.Info.st_size, 0));
    // For a file of 100 bytes the buffer has 101, so the read that finds the end needs no resize.
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(seen + 1, limit)), '\0');
    std::size_t done = 0;
    while (done < limit) {
        // Comparing with half the limit first keeps the doubling from overflowing. A file that
        // reported size 0 starts with one byte and goes on to 4096, if the limit allows.
        if (done == bytes.size())
            bytes.resize(bytes.size() > limit / 2 ? limit
                                                  : std::min(limit, std::max<std::size_t>(bytes.size() * 2, 4096)));
        const ssize_t n = ::read(file.Fd(), bytes.data() + done, bytes.size() - done);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            read.Error = errno;
            read.Result = TFileReadResult::Failed;
            return read;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    read.Bytes = std::move(bytes);
    read.Result = TFileReadResult::Read;
    return read;
}

} // namespace

// The source is left with -1, so just one of the two objects closes the descriptor.
TOpenedFile::TOpenedFile(TOpenedFile&& other) noexcept
    : Result(other.Result), Error(other.Error), Info(other.Info), fd_(std::exchange(other.fd_, -1)) {}

TOpenedFile& TOpenedFile::operator=(TOpenedFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        Result = other.Result;
        Error = other.Error;
        Info = other.Info;
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

TOpenedFile::~TOpenedFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The caller now has to close the descriptor; the destructor no longer does.
int TOpenedFile::Release() { return std::exchange(fd_, -1); }

// A relative name is looked up in folderFd. Any result other than Read leaves fd_ at -1, with the
// descriptor closed.
TOpenedFile OpenFileToRead(int folderFd, const std::string& name, std::size_t maxBytes, TFileLinks links) {
    TOpenedFile file;
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer. O_NOFOLLOW concerns only
    // the last part of the path, so links in its folders are still followed.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == TFileLinks::Refused ? O_NOFOLLOW : 0);
    const int fd = ::openat(folderFd, name.c_str(), flags);
    if (fd < 0) {
        file.Error = errno;
        file.Result = OpenFailure(file.Error);
        return file;
    }
    file.fd_ = fd;
    // Asks the descriptor, not the name, so the checks hold for the very file that is read later.
    if (::fstat(fd, &file.Info) != 0) {
        file.Error = errno;
        file.Result = TFileReadResult::Failed;
    } else if (!S_ISREG(file.Info.st_mode)) {
        file.Result = TFileReadResult::NotRegular;
    } else if (file.Info.st_size < 0 || static_cast<std::uint64_t>(file.Info.st_size) > maxBytes) {
        file.Result = TFileReadResult::TooLarge;
    } else {
        file.Result = TFileReadResult::Read;
        return file;
    }
    ::close(std::exchange(file.fd_, -1));
    return file;
}

TFileRead ReadOpenedFile(TOpenedFile& file, std::size_t maxBytes) {
    // The extra byte shows a file that grew after the open: with a limit of 100, getting 101 bytes
    // means TooLarge, and the bytes are dropped.
    TFileRead read = ReadUpTo(file, maxBytes + 1);
    if (read.Read() && read.Bytes.size() > maxBytes) {
        read.Bytes = std::string();
        read.Result = TFileReadResult::TooLarge;
    }
    return read;
}

TFileRead ReadFileWithin(const std::string& path, std::size_t maxBytes, TFileLinks links) {
    TOpenedFile file = OpenFileToRead(AT_FDCWD, path, maxBytes, links);
    return ReadOpenedFile(file, maxBytes);
}

TFileRead ReadFileStart(const std::string& path, std::size_t maxBytes, bool& whole, TFileLinks links) {
    whole = false;
    // Opened without a size limit, since a longer file is cut and not refused. With maxBytes 10
    // and a file of 25 bytes, 11 are read, whole stays false and 10 are returned.
    TOpenedFile file = OpenFileToRead(AT_FDCWD, path, kAnySize, links);
    TFileRead read = ReadUpTo(file, maxBytes + 1);
    if (read.Read()) {
        whole = read.Bytes.size() <= maxBytes;
        if (!whole)
            read.Bytes.resize(maxBytes);
    }
    return read;
}

std::string FileReadRefusal(TFileReadResult result, std::size_t maxBytes, int error) {
    switch (result) {
    case TFileReadResult::Read:
        return {};
    case TFileReadResult::Missing:
        return "it does not exist";
    case TFileReadResult::Outside:
        return "it is a link";
    case TFileReadResult::NotRegular:
        return "it is no regular file";
    case TFileReadResult::TooLarge:
        return "it is larger than " + SizeText(maxBytes);
    case TFileReadResult::Failed:
        break;
    }
    // Only Failed gets here; without an errno value the general wording is used.
    return error ? std::string(std::strerror(error)) : std::string("it could not be read");
}

} // namespace torvane
