#include "sales/core/JournalFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/FileDescriptor.h"

namespace torvane {

namespace {

// The random part mkstemp puts in a temporary copy's name.
constexpr std::size_t kCopyRandomLength = 6;

} // namespace

std::vector<std::string> ReadJournalLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!Trim(line).empty())
            lines.push_back(Trim(line));
    return lines;
}

void WriteJournalLines(const std::string& file, const std::vector<std::string>& lines, const std::string& what) {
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
        if (name.size() == prefix.size() + kCopyRandomLength && name.compare(0, prefix.size(), prefix) == 0 &&
            entry.is_regular_file(error) && fs::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

} // namespace torvane
