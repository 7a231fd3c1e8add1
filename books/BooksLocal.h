#pragma once
// The package in the program's own process: a local connection string (one
// naming a company file) reaches it through the kit's local package
// interface. The program registers it once at start.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "books/BooksPackage.h"
#include "sales/core/ibqLocalPackage.h"

namespace torvane::books {

class TBooksLocalPackage : public IQBLocalPackage {
public:
    explicit TBooksLocalPackage(std::string seedFolder);

    // Opens the company file on first use and keeps it open; a file that
    // does not exist or is no company file is answered with status 602.
    std::string ProcessRequest(const std::string& applicationName, const std::string& companyFile,
                               const std::string& request) override;

    TBooksPackage& Package() { return package_; }

private:
    std::string seedFolder_;
    TBooksPackage package_;
    std::mutex filesMutex_;
    std::map<std::string, std::shared_ptr<server::TServerDatabase>> files_;
};

// Creates the in-process package and registers it with the kit; returns it
// (tests reach its hooks through Package()).
std::shared_ptr<TBooksLocalPackage> RegisterLocalBooks();

} // namespace torvane::books
