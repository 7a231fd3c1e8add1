#include "BooksCompanyFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/BooksCardNumbers.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "server/SeedFolders.h"

namespace torvane::books {

namespace fs = std::filesystem;

std::string DefaultBooksSeedFolder() { return server::FindSeedFolder("books-data", "books/data"); }

namespace {

// The seed file of the query indexes and statistics (idempotent).
constexpr const char* kQueryPlansSeed = "90-query-plans.sql";

std::shared_ptr<server::TServerDatabase> Database(const std::string& path, const std::string& seedFolder) {
    const fs::path file = fs::absolute(path);
    auto company =
        std::make_shared<server::TServerDatabase>(file.parent_path().string(), seedFolder, file.filename().string());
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
    return company;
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
    return Database(path, seedFolder)->WasSeeded();
}

} // namespace torvane::books
