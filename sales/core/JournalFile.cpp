#include "sales/core/JournalFile.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>

#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/FileDescriptor.h"

namespace torvane {

namespace {

// The random part mkstemp puts in a temporary copy's name.
constexpr std::size_t kCopyRandomLength = 6;

// The copies an ended program left go at the journal's first use in a run.
void SweepOnce(const std::string& file) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        const std::lock_guard lock(mutex);
        if (!swept.insert(file).second)
            return;
    }
    RemoveStrayJournalCopies(file);
}

} // namespace

std::vector<std::string> ReadJournalLines(const std::string& file) {
    SweepOnce(file);
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!Trim(line).empty())
            lines.push_back(Trim(line));
    return lines;
}

void WriteJournalLines(const std::string& file, const std::vector<std::string>& lines, const std::string& what) {
    SweepOnce(file);
    const std::size_t slash = file.rfind('/');
    if (slash != std::string::npos && !paths::MakePrivateFolder(file.substr(0, slash)))
        throw Exception(what + " \"" + file + "\" cannot be written: its folder cannot be made.");
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    std::string temporary = file + ".XXXXXX";
    const TFileDescriptor fd(::mkstemp(temporary.data())); // mode 0600
    if (fd.Get() < 0)
        throw Exception(what + " \"" + file + "\" cannot be written: " + std::strerror(errno) + ".");
    // Held until the copy is renamed or removed: another program's sweep
    // leaves a copy being written.
    ::flock(fd.Get(), LOCK_EX);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd.Get(), text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const bool complete = written == text.size() && ::fsync(fd.Get()) == 0;
    const int error = errno;
    if (!complete || ::rename(temporary.c_str(), file.c_str()) != 0) {
        const int reason = complete ? errno : error;
        ::unlink(temporary.c_str());
        throw Exception(what + " \"" + file + "\" cannot be written: " + std::strerror(reason) + ".");
    }
}

std::size_t RemoveStrayJournalCopies(const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path path = file;
    const std::string prefix = path.filename().string() + ".";
    std::error_code error;
    std::size_t removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kCopyRandomLength || name.compare(0, prefix.size(), prefix) != 0 ||
            !entry.is_regular_file(error))
            continue;
        const TFileDescriptor copy(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (copy.Get() < 0 || ::flock(copy.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (fs::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

std::vector<std::string> SplitJournalFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::string JournalKey(const std::string& text) {
    const std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(text);
    // 128 bits tell addresses apart well enough for a user's own files.
    return Botan::hex_encode(hash->final()).substr(0, 32);
}

} // namespace torvane
