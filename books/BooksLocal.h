#pragma once
// The package in the program's own process: a local connection string (one
// naming a company file) reaches it through the kit's local package
// interface. The program registers it once at start.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "books/BooksPackage.h"
#include "sales/core/ibqLocalPackage.h"

namespace torvane::books {

class TBooksLocalPackage : public IQBLocalPackage {
public:
    explicit TBooksLocalPackage(std::string seedFolder);
    // Waits for the opens still running.
    ~TBooksLocalPackage() override;

    // Opens the company file on first use (or waits for the open OpenAhead
    // started) and keeps it open; a file that does not exist, is no company
    // file or was found damaged is answered with status 602.
    std::string ProcessRequest(const std::string& applicationName, const std::string& companyFile,
                               const std::string& request) override;
    // Starts opening the company file on a worker, once: a request that
    // comes meanwhile waits for that open.
    void OpenAhead(const std::string& companyFile) override;
    std::function<void()> OpenUnderWay(const std::string& companyFile) override;

    TBooksPackage& Package() { return package_; }
    // How many company files each thread opened (tests).
    std::map<std::thread::id, std::size_t> OpensByThread() const;

private:
    using TOpenResult = std::promise<std::shared_ptr<server::TServerDatabase>>;
    // One open of a company file: started once, awaited by every request.
    struct TOpening {
        std::shared_future<std::shared_ptr<server::TServerDatabase>> Company;
        std::uint64_t Serial = 0;
    };
    // Opens the file and hands the result (or the error) to whoever waits.
    void Open(const std::string& companyFile, TOpenResult& result);

    std::string seedFolder_;
    TBooksPackage package_{TBooksPackage::kOwnProgramShares};
    mutable std::mutex filesMutex_;
    std::map<std::string, TOpening> files_;
    std::uint64_t serial_ = 0;
    std::map<std::thread::id, std::size_t> opensByThread_;
    std::vector<std::thread> openers_;
};

// Creates the in-process package and registers it with the kit; returns it
// (tests reach its hooks through Package()).
std::shared_ptr<TBooksLocalPackage> RegisterLocalBooks();

} // namespace torvane::books
