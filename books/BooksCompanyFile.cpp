#include "BooksCompanyFile.h"

#include <filesystem>

#include "platform/Paths.h"
#include "platform/SysUtils.h"

namespace torvane::books {

namespace fs = std::filesystem;

std::string DefaultBooksSeedFolder() {
    std::error_code ec;
    const std::string staged = paths::ExecutableFolder() + "books-data/";
    if (fs::is_directory(staged, ec))
        return staged;
    return TORVANE_BOOKS_SEED_DIR;
}

namespace {
std::shared_ptr<server::TServerDatabase> Database(const std::string& path, const std::string& seedFolder) {
    const fs::path file = fs::absolute(path);
    return std::make_shared<server::TServerDatabase>(file.parent_path().string(), seedFolder, file.filename().string());
}
} // namespace

std::shared_ptr<server::TServerDatabase> OpenCompanyFile(const std::string& path, const std::string& seedFolder) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
        throw Exception("The company file \"" + path + "\" does not exist.");
    return Database(path, seedFolder);
}

bool CreateCompanyFile(const std::string& path, const std::string& seedFolder) {
    std::error_code ec;
    if (fs::exists(path, ec))
        return false;
    return Database(path, seedFolder)->WasSeeded();
}

} // namespace torvane::books
