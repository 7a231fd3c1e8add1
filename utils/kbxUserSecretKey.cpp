#include "kbxUserSecretKey.h"

#include <botan/system_rng.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/TorvaneConfig.h"
#include "utils/FileDescriptor.h"

namespace torvane {

namespace {

constexpr std::size_t kKeySize = 32;

enum class TKeyFileState { Found, Missing, Unusable };

// Reads the key; Reason says why an existing file is of no use. Only the
// user's own plain file of a key's size is read: the open neither follows a
// link nor waits on a pipe or device, and what it opened is looked at before
// anything is read from it.
TKeyFileState ReadKeyFile(const std::string& file, Botan::secure_vector<std::uint8_t>& key, std::string& reason) {
    const TOpenedFile opened = OpenFileToRead(AT_FDCWD, file, kKeySize);
    if (opened.Result == TFileReadResult::Missing)
        return TKeyFileState::Missing;
    if (opened.Result == TFileReadResult::TooLarge) {
        reason = "it holds no key";
        return TKeyFileState::Unusable;
    }
    if (!opened.Opened()) {
        reason = FileReadRefusal(opened.Result, kKeySize, opened.Error);
        return TKeyFileState::Unusable;
    }
    const int fd = opened.Fd();
    const struct stat& info = opened.Info;
    if (info.st_uid != ::geteuid()) {
        reason = "it belongs to another user";
        return TKeyFileState::Unusable;
    }
    if (info.st_size != static_cast<off_t>(kKeySize)) {
        reason = "it holds no key";
        return TKeyFileState::Unusable;
    }
    if ((info.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    key.assign(kKeySize + 1, 0); // one byte more, to notice a file that grew
    std::size_t size = 0;
    while (size < key.size()) {
        const ssize_t n = ::read(fd, key.data() + size, key.size() - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::strerror(errno);
            return TKeyFileState::Unusable;
        }
        if (n == 0)
            break;
        size += static_cast<std::size_t>(n);
    }
    if (size != kKeySize) {
        reason = "it holds no key";
        return TKeyFileState::Unusable;
    }
    key.resize(kKeySize);
    return TKeyFileState::Found;
}

[[noreturn]] void KeyFileError(const std::string& file, const std::string& reason) {
    throw EConfigError("The key of the stored secrets \"" + file + "\" cannot be used: " + reason +
                       ". Remove the file to store secrets again.");
}

// Writes a new key to a private temporary file and links it into place, so
// no process ever reads half a key; a process that lost the race reads the
// winner's key.
Botan::secure_vector<std::uint8_t> MakeKeyFile(const std::string& file) {
    const std::string folderError = paths::MakeApplicationConfigFolder();
    if (!folderError.empty())
        KeyFileError(file, folderError);
    std::string temporary = file + ".XXXXXX";
    const TFileDescriptor fd(::mkstemp(temporary.data())); // mode 0600
    if (fd.Get() < 0)
        KeyFileError(file, std::strerror(errno));
    const Botan::secure_vector<std::uint8_t> key = Botan::system_rng().random_vec(kKeySize);
    std::size_t written = 0;
    while (written < key.size()) {
        const ssize_t n = ::write(fd.Get(), key.data() + written, key.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const int error = written == key.size() && ::fsync(fd.Get()) == 0 ? 0 : errno;
    const int linked = error == 0 ? ::link(temporary.c_str(), file.c_str()) : -1;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (error != 0)
        KeyFileError(file, std::strerror(error));
    if (linked != 0) {
        Botan::secure_vector<std::uint8_t> existing;
        std::string reason;
        if (linkError == EEXIST && ReadKeyFile(file, existing, reason) == TKeyFileState::Found)
            return existing;
        KeyFileError(file, linkError == EEXIST ? reason : std::strerror(linkError));
    }
    return key;
}

Botan::secure_vector<std::uint8_t> SecretKeyOfFile(const std::string& file) {
    Botan::secure_vector<std::uint8_t> key;
    std::string reason;
    switch (ReadKeyFile(file, key, reason)) {
    case TKeyFileState::Found:
        return key;
    case TKeyFileState::Missing:
        return MakeKeyFile(file);
    case TKeyFileState::Unusable:
        break;
    }
    KeyFileError(file, reason);
}

} // namespace

std::string UserSecretKeyFile() { return paths::ApplicationConfigFolder() + "secret.key"; }

Botan::secure_vector<std::uint8_t> UserSecretKey() { return SecretKeyOfFile(UserSecretKeyFile()); }

Botan::secure_vector<std::uint8_t> NamedSecretKey(const std::string& name) {
    return SecretKeyOfFile(paths::ApplicationConfigFolder() + name);
}

bool ExistingUserSecretKey(Botan::secure_vector<std::uint8_t>& key) {
    std::string reason;
    return ReadKeyFile(UserSecretKeyFile(), key, reason) == TKeyFileState::Found;
}

} // namespace torvane
