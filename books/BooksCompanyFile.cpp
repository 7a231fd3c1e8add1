#include "BooksCompanyFile.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "books/BooksCardNumbers.h"
#include "books/CompanyFileOpeners.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "server/SeedFolders.h"

namespace torvane::books {

namespace fs = std::filesystem;

std::string DefaultBooksSeedFolder() { return server::FindSeedFolder("books-data", "books/data"); }

namespace {

// The seed file of the query indexes and statistics (idempotent).
constexpr const char* kQueryPlansSeed = "90-query-plans.sql";

// The mark of a file the package closed cleanly: SQLite's user version in
// the file's header (the seeds leave it 0).
constexpr const char* kReadMark = "PRAGMA user_version";
constexpr const char* kSetMark = "PRAGMA user_version = 1";
constexpr const char* kClearMark = "PRAGMA user_version = 0";

// What lives beside an open company file: how its open checked it, and the
// quick check's worker with what it found.
class TOpenedFile {
public:
    explicit TOpenedFile(const std::string& file) : Openers(file) {}

    TCompanyFileCheck Check = TCompanyFileCheck::Whole;
    TCompanyFileOpeners Openers;
    // Set once the open succeeded: only then may the release mark the file.
    bool Opened = false;

    ~TOpenedFile() { Stop(); }

    void StartQuickCheck(server::TServerDatabase& company) {
        worker_ = std::thread([this, &company] {
            {
                std::lock_guard lock(mutex_);
                if (stopping_)
                    return;
                checking_ = company.Handle();
            }
            std::string problem = company.IntegrityProblems(true);
            std::lock_guard lock(mutex_);
            checking_ = nullptr;
            // An interrupted check found nothing.
            if (!stopping_)
                damage_ = std::move(problem);
        });
    }

    // Interrupts the quick check and waits for its worker.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            if (checking_)
                sqlite3_interrupt(checking_);
        }
        if (worker_.joinable())
            worker_.join();
    }

    std::string Damage() {
        std::lock_guard lock(mutex_);
        return damage_;
    }

private:
    std::mutex mutex_;
    bool stopping_ = false;
    sqlite3* checking_ = nullptr;
    std::string damage_;
    std::thread worker_;
};

// The release of a company file: the quick check stopped, then the mark of a
// clean close for a file that opened and was found sound, by its last opener.
struct TCloseCompanyFile {
    std::shared_ptr<TOpenedFile> Opened;
    void operator()(server::TServerDatabase* company) const {
        Opened->Stop();
        const bool last = Opened->Openers.LeaveLast();
        if (last && Opened->Opened && Opened->Damage().empty()) {
            try {
                company->ExecuteFixed(kSetMark);
            } catch (const server::EServerDatabaseError&) {
                // A file that cannot take the mark gets the whole check next time.
            }
        }
        delete company;
        Opened->Openers.Release();
    }
};

TOpenedFile* OpenedFileOf(const std::shared_ptr<server::TServerDatabase>& company) {
    const TCloseCompanyFile* closer = std::get_deleter<TCloseCompanyFile>(company);
    return closer ? closer->Opened.get() : nullptr;
}

// Whether the file carries the mark of a clean close (read before anything
// else opens it).
bool ClosedCleanly(const fs::path& file) {
    sqlite3* db = nullptr;
    bool clean = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* mark = nullptr;
        if (sqlite3_prepare_v2(db, kReadMark, -1, &mark, nullptr) == SQLITE_OK)
            clean = sqlite3_step(mark) == SQLITE_ROW && sqlite3_column_int(mark, 0) == 1;
        sqlite3_finalize(mark);
    }
    sqlite3_close(db);
    return clean;
}

std::shared_ptr<server::TServerDatabase> Database(const std::string& path, const std::string& seedFolder) {
    const fs::path file = fs::absolute(path);
    auto opened = std::make_shared<TOpenedFile>(file.string());
    // Another opener checked the file as it opened it (and cleared the mark).
    const bool alone = opened->Openers.JoinAlone();
    std::error_code ec;
    if (!alone || (fs::exists(file, ec) && ClosedCleanly(file)))
        opened->Check = TCompanyFileCheck::QuickOnWorker;
    const server::TOpenCheck check =
        opened->Check == TCompanyFileCheck::Whole ? server::TOpenCheck::Integrity : server::TOpenCheck::None;
    std::shared_ptr<server::TServerDatabase> company(
        new server::TServerDatabase(file.parent_path().string(), seedFolder, file.filename().string(), check),
        TCloseCompanyFile{opened});
    // The mark goes as the file opens: a file the package does not close
    // cleanly keeps none. An opener that joins others clears it too: the
    // last of them may have marked the file while this one waited.
    if (opened->Check == TCompanyFileCheck::QuickOnWorker)
        company->ExecuteFixed(kClearMark);
    opened->Openers.Share();
    // The sample's cards and those of earlier versions' files.
    SealClearCardNumbers(*company);
    return company;
}

// A file built before the query indexes holds no statistics either: it gets
// both now, once.
void PlanQueries(server::TServerDatabase& company, const std::string& seedFolder) {
    server::TSqlStatement analyzed =
        company.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'");
    if (analyzed.Step())
        return;
    std::ifstream seed(fs::path(seedFolder) / kQueryPlansSeed, std::ios::binary);
    if (!seed)
        throw server::EServerDatabaseError("Cannot read the seed file " + std::string(kQueryPlansSeed) + ".");
    std::ostringstream text;
    text << seed.rdbuf();
    company.ExecuteFixed(text.str());
}

} // namespace

std::shared_ptr<server::TServerDatabase> OpenCompanyFile(const std::string& path, const std::string& seedFolder) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
        throw Exception("The company file \"" + path + "\" does not exist.");
    // Earlier versions left files and folders readable by others; SQLite's
    // new log files take the file's mode.
    const fs::path file = fs::absolute(path);
    paths::MakePrivateFolder(file.parent_path().string());
    paths::TightenDatabaseFiles(file.string());
    auto company = Database(path, seedFolder);
    PlanQueries(*company, seedFolder);
    TOpenedFile& opened = *OpenedFileOf(company);
    opened.Opened = true;
    if (opened.Check == TCompanyFileCheck::QuickOnWorker)
        opened.StartQuickCheck(*company);
    return company;
}

TCompanyFileCheck OpenCheckOf(const std::shared_ptr<server::TServerDatabase>& company) {
    const TOpenedFile* opened = OpenedFileOf(company);
    return opened ? opened->Check : TCompanyFileCheck::Whole;
}

std::string DamageFoundAfterOpen(const std::shared_ptr<server::TServerDatabase>& company) {
    TOpenedFile* opened = OpenedFileOf(company);
    return opened ? opened->Damage() : std::string();
}

void RefreshQueryStatistics(server::TServerDatabase& company) {
    try {
        // The highest rowid stands for the row count (rows are seldom
        // deleted) and costs a look at one end of the table.
        for (const char* table : {"customers", "txns", "payments"}) {
            server::TSqlStatement grown =
                company.Prepare(std::string("SELECT (SELECT max(rowid) FROM ") + table +
                                ") >= 2 * COALESCE((SELECT CAST(stat AS INTEGER) FROM sqlite_stat1 WHERE tbl = ?1 "
                                "LIMIT 1), 0)");
            grown.Bind(1, std::string(table));
            const bool doubled = grown.Step() && grown.Int(0) != 0;
            grown.Reset();
            if (doubled)
                company.ExecuteFixed(std::string("ANALYZE ") + table);
        }
    } catch (const server::EServerDatabaseError&) {
        // Statistics are an aid: a busy file keeps the old ones until the
        // next add.
    }
}

bool CreateCompanyFile(const std::string& path, const std::string& seedFolder) {
    std::error_code ec;
    if (fs::exists(path, ec))
        return false;
    const auto company = Database(path, seedFolder);
    OpenedFileOf(company)->Opened = true;
    return company->WasSeeded();
}

} // namespace torvane::books
