#pragma once
// A file the program did not write in this run (a configuration, a skin, a
// print style, a journal, a page's own picture) opened and read within a
// bound. The open never waits (a pipe or device never holds it) and follows
// no link unless asked to; what was opened is looked at before a byte is
// read, so a file swapped for another meanwhile changes nothing: only a
// regular file of at most MaxBytes is read, and never more than MaxBytes of
// one that grows while read.
#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace torvane {

enum class TFileReadResult {
    Read,
    Missing,    // no such file
    Outside,    // a link (when none is followed), or a path that leads out
    NotRegular, // a folder, device, pipe or socket
    TooLarge,   // larger than MaxBytes
    Failed,     // the system refused the open or the read (Error says why)
};

struct TFileRead {
    TFileReadResult Result = TFileReadResult::Failed;
    std::string Bytes; // empty unless Read
    int Error = 0;     // errno of a failure
    bool Read() const { return Result == TFileReadResult::Read; }
};

enum class TFileLinks { Refused, Followed };

// A bound no file reaches: for the program's own files, read whole.
inline constexpr std::size_t kAnySize = std::size_t(-1) / 2;

class TOpenedFile;

// Opens Name (a path, or a name in the folder open as FolderFd; AT_FDCWD for
// none): Opened and Result Read only for a regular file of at most MaxBytes
// as it is now.
TOpenedFile OpenFileToRead(int folderFd, const std::string& name, std::size_t maxBytes,
                           TFileLinks links = TFileLinks::Refused);

// A regular file open to read, closed with the object.
class TOpenedFile {
public:
    TOpenedFile() = default;
    TOpenedFile(TOpenedFile&& other) noexcept;
    TOpenedFile& operator=(TOpenedFile&& other) noexcept;
    TOpenedFile(const TOpenedFile&) = delete;
    TOpenedFile& operator=(const TOpenedFile&) = delete;
    ~TOpenedFile();

    TFileReadResult Result = TFileReadResult::Failed;
    int Error = 0;
    // What the open found (valid when Opened).
    struct stat Info {};

    bool Opened() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Hands the descriptor on; the object holds none after.
    int Release();

private:
    friend TOpenedFile OpenFileToRead(int, const std::string&, std::size_t, TFileLinks);
    int fd_ = -1;
};

// Reads an opened file whole, never more than MaxBytes (TooLarge for one
// that grew past it).
TFileRead ReadOpenedFile(TOpenedFile& file, std::size_t maxBytes);

// Both: the file at Path read whole within MaxBytes.
TFileRead ReadFileWithin(const std::string& path, std::size_t maxBytes, TFileLinks links = TFileLinks::Refused);

// The first MaxBytes of the regular file at Path, whatever its size; Whole
// tells whether they are all of it.
TFileRead ReadFileStart(const std::string& path, std::size_t maxBytes, bool& whole,
                        TFileLinks links = TFileLinks::Refused);

// Why a file was not read, as the end of a sentence ("it is larger than
// 16 MB"); empty for a file read.
std::string FileReadRefusal(TFileReadResult result, std::size_t maxBytes, int error = 0);

} // namespace torvane
