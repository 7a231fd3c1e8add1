#include "BooksLocal.h"

#include <filesystem>

#include "books/BooksCompanyFile.h"
#include "books/BooksStatus.h"

namespace torvane::books {

TBooksLocalPackage::TBooksLocalPackage(std::string seedFolder) : seedFolder_(std::move(seedFolder)) {}

std::string TBooksLocalPackage::ProcessRequest(const std::string& applicationName, const std::string& companyFile,
                                               const std::string& request) {
    std::shared_ptr<server::TServerDatabase> company;
    {
        std::error_code ec;
        const std::string key = std::filesystem::weakly_canonical(companyFile, ec).string();
        std::lock_guard lock(filesMutex_);
        auto& open = files_[ec ? companyFile : key];
        if (!open) {
            try {
                open = OpenCompanyFile(companyFile, seedFolder_);
            } catch (const std::exception& error) {
                files_.erase(ec ? companyFile : key);
                return TBooksPackage::ErrorResponse(qb_codes::kWrongCompanyFile,
                                                    std::string("The company file cannot be opened: ") + error.what());
            }
        }
        company = open;
    }
    // The program, not a signed-in user, owns the kept answers of a local connection.
    return package_.Process(*company, request, "program:" + applicationName);
}

std::shared_ptr<TBooksLocalPackage> RegisterLocalBooks() {
    auto package = std::make_shared<TBooksLocalPackage>(DefaultBooksSeedFolder());
    RegisterQBLocalPackage(package);
    return package;
}

} // namespace torvane::books
