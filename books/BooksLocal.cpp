/*
 * Serves requests on company files that are opened once and shared through futures. Whoever enters
 * a file in files_ under filesMutex_ sees to its open, on a worker for OpenAhead or on the
 * requesting thread itself, while other requests wait on the same future outside the lock. A
 * request that meets a failed open removes its entry, so a later one can start afresh.
 */
#include "BooksLocal.h"

#include <chrono>
#include <filesystem>

#include "books/BooksCompanyFile.h"
#include "books/BooksStatus.h"

namespace torvane::books {

namespace {

// One key per file, however the connection string spells its path.
std::string FileKey(const std::string& companyFile) {
    // With an error code a path that cannot be resolved does not throw; its spelling as given then
    // serves as the key.
    std::error_code ec;
    const std::string key = std::filesystem::weakly_canonical(companyFile, ec).string();
    return ec ? companyFile : key;
}

} // namespace

TBooksLocalPackage::TBooksLocalPackage(std::string seedFolder) : seedFolder_(std::move(seedFolder)) {}

TBooksLocalPackage::~TBooksLocalPackage() {
    // The workers use this object's members, and destroying a thread that is still joinable would
    // end the program.
    for (std::thread& opener : openers_)
        opener.join();
}

void TBooksLocalPackage::Open(const std::string& companyFile, TOpenResult& result) {
    {
        std::lock_guard lock(filesMutex_);
        // Counted before the open, so failed opens count too. The lock is let go first, so a slow
        // open does not hold up requests for other files.
        ++opensByThread_[std::this_thread::get_id()];
    }
    try {
        result.set_value(OpenCompanyFile(companyFile, seedFolder_));
    } catch (...) {
        // The error travels through the future to each waiter; escaping a worker thread, it would
        // end the program.
        result.set_exception(std::current_exception());
    }
}

void TBooksLocalPackage::OpenAhead(const std::string& companyFile) {
    const std::string key = FileKey(companyFile);
    std::lock_guard lock(filesMutex_);
    if (files_.contains(key))
        return;
    auto result = std::make_shared<TOpenResult>();
    // The entry is in place before the worker starts, and the worker's share in the promise keeps
    // it alive after this call returns.
    files_[key] = {result->get_future().share(), ++serial_};
    openers_.emplace_back([this, result, companyFile] { Open(companyFile, *result); });
}

std::function<void()> TBooksLocalPackage::OpenUnderWay(const std::string& companyFile) {
    const std::string key = FileKey(companyFile);
    std::lock_guard lock(filesMutex_);
    const auto it = files_.find(key);
    if (it == files_.end() || it->second.Company.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        return {};
    // The function holds its own copy of the future, so it works without the lock and after the
    // entry is erased. Waiting does not raise the open's error.
    return [company = it->second.Company] { company.wait(); };
}

std::string TBooksLocalPackage::ProcessRequest(const std::string& applicationName, const std::string& companyFile,
                                               const std::string& request) {
    const std::string key = FileKey(companyFile);
    TOpening opening;
    TOpenResult result;
    bool openHere = false;
    {
        std::lock_guard lock(filesMutex_);
        const auto it = files_.find(key);
        if (it != files_.end()) {
            opening = it->second;
        } else {
            opening = files_[key] = {result.get_future().share(), ++serial_};
            openHere = true;
        }
    }
    // Must come before get() below, or this thread would wait for a result that only it can
    // deliver.
    if (openHere)
        Open(companyFile, result);
    std::shared_ptr<server::TServerDatabase> company;
    try {
        company = opening.Company.get();
    } catch (const std::exception& error) {
        // The next request tries again.
        {
            std::lock_guard lock(filesMutex_);
            const auto it = files_.find(key);
            // Requests A and B both wait on serial 1, which fails. A erases it and a new request
            // enters serial 2; B then finds 2, not 1, and leaves the newer open alone.
            if (it != files_.end() && it->second.Serial == opening.Serial)
                files_.erase(it);
        }
        return TBooksPackage::ErrorResponse(qb_codes::kWrongCompanyFile,
                                            std::string("The company file cannot be opened: ") + error.what());
    }
    // Unlike a failed open, a damaged file keeps its entry, and the check runs again on each
    // request.
    if (const std::string damage = DamageFoundAfterOpen(company); !damage.empty())
        return TBooksPackage::ErrorResponse(qb_codes::kWrongCompanyFile,
                                            "The company file is damaged (" + damage + "). Restore it from a backup.");
    // The program, not a signed-in user, owns the kept answers of a local connection.
    return package_.Process(*company, request, "program:" + applicationName);
}

std::map<std::thread::id, std::size_t> TBooksLocalPackage::OpensByThread() const {
    std::lock_guard lock(filesMutex_);
    return opensByThread_;
}

std::shared_ptr<TBooksLocalPackage> RegisterLocalBooks() {
    auto package = std::make_shared<TBooksLocalPackage>(DefaultBooksSeedFolder());
    RegisterQBLocalPackage(package);
    return package;
}

} // namespace torvane::books
