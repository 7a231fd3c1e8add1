#include "BooksCompanyFile.h"

#include <filesystem>

#include "books/BooksCardNumbers.h"
#include "platform/SysUtils.h"
#include "server/SeedFolders.h"

namespace torvane::books {

namespace fs = std::filesystem;

std::string DefaultBooksSeedFolder() { return server::FindSeedFolder("books-data", "books/data"); }

namespace {
std::shared_ptr<server::TServerDatabase> Database(const std::string& path, const std::string& seedFolder) {
    const fs::path file = fs::absolute(path);
    auto company =
        std::make_shared<server::TServerDatabase>(file.parent_path().string(), seedFolder, file.filename().string());
    // The sample's cards and those of earlier versions' files.
    SealClearCardNumbers(*company);
    return company;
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
