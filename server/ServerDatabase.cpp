/*
 * Wraps SQLite for the server: it builds or upgrades the database file at start, gives each thread
 * its own connection and lends out cached prepared statements. The TServerDatabase constructor
 * seeds a file when there is none, verifies it and switches it to WAL. After that Prepare finds
 * the calling thread's connection through Connection, and a lent TSqlStatement goes back to the
 * cache when it is destroyed. TSqlTransaction opens a transaction, or a savepoint inside a running
 * one, and its destructor undoes the work unless Commit succeeded.
 */
#include "ServerDatabase.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace torvane::server {

namespace fs = std::filesystem;

// Prepares a statement of its own, which the destructor finalizes. When preparing fails SQLite
// leaves stmt_ null, so the throw leaks nothing although the destructor does not run.
TSqlStatement::TSqlStatement(sqlite3* db, const std::string& sql) : db_(db) {
    Check(sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr), "prepare");
}

// Borrows a cached statement. The flag is held by address and cleared by the destructor, so the
// cache entry must outlive this object.
TSqlStatement::TSqlStatement(sqlite3* db, sqlite3_stmt* cached, bool& inUse)
    : db_(db), stmt_(cached), lentFlag_(&inUse) {
    inUse = true;
}

TSqlStatement::~TSqlStatement() {
    if (!stmt_)
        return;
    if (lentFlag_) {
        // Reset ends a query that was not read to its end, which would otherwise keep its read
        // lock. Clearing the bindings keeps this user's values from reaching the next borrower.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        *lentFlag_ = false;
    } else {
        sqlite3_finalize(stmt_);
    }
}

TSqlStatement::TSqlStatement(TSqlStatement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), lentFlag_(other.lentFlag_) {
    // With stmt_ null the moved-from object's destructor returns at once; otherwise both objects
    // would give back or finalize the same statement.
    other.stmt_ = nullptr;
    other.lentFlag_ = nullptr;
}

void TSqlStatement::Check(int rc, const char* what) const {
    // sqlite3_errmsg describes the connection's latest call, so Check has to come directly after
    // the call it judges.
    if (rc != SQLITE_OK)
        throw EServerDatabaseError(Format("SQL %s failed: %s", what, sqlite3_errmsg(db_)));
}

TSqlStatement& TSqlStatement::Bind(int index, int value) {
    Check(sqlite3_bind_int(stmt_, index, value), "bind");
    return *this;
}
TSqlStatement& TSqlStatement::Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}
TSqlStatement& TSqlStatement::Bind(int index, double value) {
    Check(sqlite3_bind_double(stmt_, index, value), "bind");
    return *this;
}
TSqlStatement& TSqlStatement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound. The
    // explicit length keeps zero bytes inside the value.
    Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT), "bind");
    return *this;
}
TSqlStatement& TSqlStatement::BindNull(int index) {
    Check(sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

// True means a row is ready to read, false that the statement has finished. Everything else
// throws, including a lock still held by another connection when the busy timeout ends.
bool TSqlStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw EServerDatabaseError(Format("SQL step failed: %s", sqlite3_errmsg(db_)));
}

// Runs to the end and drops any rows. It does not reset, so a loop has to call Reset before it
// binds the next values.
void TSqlStatement::Execute() {
    while (Step()) {
    }
}

// Keeps the bindings, which MapIdsToNumbers relies on. The result is ignored because sqlite3_reset
// only repeats the error of the last step, which Step has already thrown.
void TSqlStatement::Reset() { sqlite3_reset(stmt_); }

int TSqlStatement::ColumnCount() const { return sqlite3_column_count(stmt_); }
std::string TSqlStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}
// Needed to tell NULL from a real value, since the readers below turn NULL into 0, 0.0 or an empty
// string.
bool TSqlStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
int TSqlStatement::Int(int column) const { return sqlite3_column_int(stmt_, column); }
std::int64_t TSqlStatement::Int64(int column) const { return sqlite3_column_int64(stmt_, column); }
double TSqlStatement::Double(int column) const { return sqlite3_column_double(stmt_, column); }
std::string TSqlStatement::Text(int column) const {
    // Fetch the text before its length: sqlite3_column_text may convert the value, and
    // sqlite3_column_bytes then counts the converted form.
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

namespace {

sqlite3* OpenFile(const std::string& file) {
    sqlite3* db = nullptr;
    // Each connection is used by one thread at a time (a connection per
    // thread), so SQLite's own lock on it is not needed.
    const int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and the message lives in
        // it, so it is copied before the close. Only without memory is db null.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw EServerDatabaseError(Format("Cannot open the database \"%s\": %s", file.c_str(), message.c_str()));
    }
    // Waits up to 5000 milliseconds for another connection's lock before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    // SQLite keeps this setting per connection, so it is made on each open. The cascade
    // StoreBayInstallers counts on depends on it.
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    return db;
}

void Exec(sqlite3* db, const std::string& sql, const std::string& what) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the error text, so it is copied first and then freed with sqlite3_free.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw EServerDatabaseError(Format("%s: %s", what.c_str(), message.c_str()));
    }
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EServerDatabaseError(Format("Cannot read the seed file \"%s\".", path.string().c_str()));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs every seed file of the folder, in name order, in one transaction.
void ApplySeeds(sqlite3* db, const std::string& seedFolder) {
    std::error_code ec;
    if (!fs::is_directory(seedFolder, ec))
        throw EServerDatabaseError(Format("The seed folder \"%s\" does not exist.", seedFolder.c_str()));
    std::vector<fs::path> seeds;
    for (const auto& entry : fs::directory_iterator(seedFolder))
        if (entry.is_regular_file() && entry.path().extension() == ".sql")
            seeds.push_back(entry.path());
    // A directory is listed in no fixed order, and later files may build on earlier ones. Names
    // compare as text, so 100-x.sql would run before 70-x.sql.
    std::sort(seeds.begin(), seeds.end());

    // Nothing rolls back here on failure: the callers close the connection, which discards the
    // open transaction. A seed file must not contain a BEGIN of its own, as SQLite does not nest
    // them.
    Exec(db, "BEGIN", "Cannot start the seed transaction");
    for (const fs::path& seed : seeds)
        Exec(db, ReadWholeFile(seed), "Seed file " + seed.filename().string() + " failed");
    Exec(db, "COMMIT", "Cannot commit the seed transaction");
}

// The folder and what is missing above it, each new one the user's alone;
// an existing folder stays as it is.
void MakeFolders(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return;
    // mkdir makes one level at a time, so with only /a present, /a/b/c first makes /a/b. The root
    // is its own parent, which ends the recursion.
    const fs::path parent = fs::path(folder).parent_path();
    if (!parent.empty() && parent != fs::path(folder))
        MakeFolders(parent.string());
    // EEXIST is fine: another process may have been quicker, or the path ends in "/" and its
    // parent_path, the same folder, was just made.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw EServerDatabaseError(
            Format("Cannot create the data folder \"%s\": %s", folder.c_str(), std::strerror(errno)));
}

// An empty file only the user may read: SQLite builds the database in it and
// gives its logs the same mode.
void CreatePrivateFile(const std::string& file) {
    // O_EXCL fails on a file that already exists, which is why the constructor removes a leftover
    // first. The mode is given at creation, so the file is never open to others in between.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw EServerDatabaseError(Format("Cannot create the database \"%s\": %s", file.c_str(), std::strerror(errno)));
    ::close(fd);
}

// The connection is closed on both paths, because the caller then renames the file or, after a
// failure, removes it.
void Seed(const std::string& file, const std::string& seedFolder) {
    CreatePrivateFile(file);
    sqlite3* db = OpenFile(file);
    try {
        ApplySeeds(db, seedFolder);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

// A file made by an earlier version gets the indexes the seed files added
// since (on tables and columns it has by then).
void AddNewIndexes(sqlite3* db, sqlite3* reference) {
    std::set<std::string> present;
    {
        TSqlStatement q(db, "SELECT name FROM sqlite_master WHERE type = 'index'");
        while (q.Step())
            present.insert(q.Text(0));
    }
    // Indexes SQLite makes itself for keys and UNIQUE have no SQL and are left out. Matching goes
    // by name alone, so a changed index reaches existing files only under a new name.
    TSqlStatement wanted(reference, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    while (wanted.Step())
        if (!present.contains(wanted.Text(0)))
            Exec(db, wanted.Text(1), "Cannot add the index \"" + wanted.Text(0) + "\"");
}

// Column names of each table of a database, by table name.
std::map<std::string, std::set<std::string>> TablesAndColumns(sqlite3* db) {
    std::map<std::string, std::set<std::string>> tables;
    {
        TSqlStatement q(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        // operator[] creates the entry with an empty set, so a table is listed even before its
        // columns are read.
        while (q.Step())
            tables[q.Text(0)];
    }
    for (auto& [table, columns] : tables) {
        TSqlStatement q(db, "SELECT name FROM pragma_table_info(?1)");
        q.Bind(1, table);
        while (q.Step())
            columns.insert(q.Text(0));
    }
    return tables;
}

// The schema the seed files build, in a database in memory (closed by the
// caller).
sqlite3* ReferenceSchema(const std::string& seedFolder) {
    sqlite3* reference = nullptr;
    if (sqlite3_open(":memory:", &reference) != SQLITE_OK) {
        sqlite3_close(reference);
        throw EServerDatabaseError("Cannot open a database in memory.");
    }
    try {
        ApplySeeds(reference, seedFolder);
    } catch (...) {
        sqlite3_close(reference);
        throw;
    }
    return reference;
}

// A file made by an earlier version gets the columns the seed files added
// since, where SQLite can add them to a table that holds rows: no key, and
// NULL or a constant default for the rows already there. Its rows are kept.
void AddNewColumns(sqlite3* db, sqlite3* reference) {
    const auto wanted = TablesAndColumns(reference);
    const auto present = TablesAndColumns(db);
    for (const auto& [table, columns] : wanted) {
        // A table the file lacks altogether is not created here; MissingSchema reports it
        // afterwards.
        const auto it = present.find(table);
        if (it == present.end())
            continue;
        TSqlStatement info(reference, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)");
        info.Bind(1, table);
        while (info.Step()) {
            const std::string column = info.Text(0);
            // Key columns are skipped because ALTER TABLE cannot add them. Like the NOT NULL
            // columns without a default below, they remain missing and MissingSchema names them.
            if (it->second.contains(column) || info.Int(4) != 0)
                continue;
            const bool hasDefault = !info.IsNull(3);
            if (info.Int(2) != 0 && !hasDefault)
                continue;
            // dflt_value holds the default as SQL source, quotes included, so it can be appended
            // unchanged. An INTEGER column n of table t, NOT NULL with default 0, gives: ALTER
            // TABLE "t" ADD COLUMN "n" INTEGER NOT NULL DEFAULT 0.
            std::string sql = "ALTER TABLE \"" + table + "\" ADD COLUMN \"" + column + "\" " + info.Text(1);
            if (info.Int(2) != 0)
                sql += " NOT NULL";
            if (hasDefault)
                sql += " DEFAULT " + info.Text(3);
            Exec(db, sql, "Cannot add the column \"" + column + "\" to the table \"" + table + "\"");
        }
    }
}

// What the file lacks of the schema the seed files build, or an empty text.
std::string MissingSchema(sqlite3* db, sqlite3* reference) {
    const auto wanted = TablesAndColumns(reference);
    const auto present = TablesAndColumns(db);
    // Stops at the first difference and compares names only. Tables or columns the file has beyond
    // the seeds do not count as a problem.
    for (const auto& [table, columns] : wanted) {
        const auto it = present.find(table);
        if (it == present.end())
            return Format("the table \"%s\" is missing", table.c_str());
        for (const std::string& column : columns)
            if (!it->second.contains(column))
                return Format("the column \"%s\" of the table \"%s\" is missing", column.c_str(), table.c_str());
    }
    return {};
}

std::uint64_t NextDatabaseSerial() {
    static std::atomic<std::uint64_t> serial{0};
    // The first serial is 1, so the 0 in a thread's unused TLastUsed matches no database.
    return ++serial;
}

} // namespace

struct TServerDatabase::TConnection {
    // The cache holds at most this many statements; SQL beyond them is
    // prepared for its one use.
    static constexpr std::size_t kMaxCachedStatements = 256;
    struct TCached {
        sqlite3_stmt* Statement = nullptr;
        bool InUse = false;
    };

    explicit TConnection(sqlite3* db) : Db(db) {}
    // Cached statements are finalized before the close. sqlite3_close_v2 also copes with a
    // statement outside the cache that is still open: SQLite then frees the connection once that
    // one is finalized.
    ~TConnection() {
        for (auto& [sql, cached] : Statements)
            sqlite3_finalize(cached.Statement);
        sqlite3_close_v2(Db);
    }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    sqlite3* Db;
    // Lent statements point at the InUse of their entry. That works because an unordered_map does
    // not move its elements when it grows.
    std::unordered_map<std::string, TCached> Statements;
};

TServerDatabase::TServerDatabase(const std::string& dataFolder, const std::string& seedFolder,
                                 const std::string& fileName, TOpenCheck check)
    : serial_(NextDatabaseSerial()) {
    std::error_code ec;
    MakeFolders(fs::absolute(dataFolder).lexically_normal().string());
    fileName_ = (fs::path(dataFolder) / fileName).string();
    if (!fs::exists(fileName_, ec)) {
        // Built under another name and renamed when complete, so a start that breaks off while
        // seeding leaves no half-filled file under the real name. The leftover is removed on the
        // next try.
        const std::string building = fileName_ + ".building";
        fs::remove(building, ec);
        try {
            Seed(building, seedFolder);
        } catch (...) {
            fs::remove(building, ec);
            throw;
        }
        fs::rename(building, fileName_, ec);
        if (ec)
            throw EServerDatabaseError(Format("Cannot put the database in place: %s", ec.message().c_str()));
        seeded_ = true;
    }
    sqlite3* db = OpenFile(fileName_);
    // Entered before Verify runs, since Verify asks Handle for this thread's connection and would
    // otherwise open a second one.
    connections_.emplace(std::this_thread::get_id(), std::make_unique<TConnection>(db));
    // A file built just now gets the full integrity check, whatever check the caller chose.
    Verify(seedFolder, seeded_ ? TOpenCheck::Integrity : check);
    // Kept in the file: every connection, also of a later start, reads while
    // another writes.
    Exec(db, "PRAGMA journal_mode = WAL", "Cannot switch the database to WAL mode");
}

TServerDatabase::TConnection& TServerDatabase::Connection() const {
    struct TLastUsed {
        std::uint64_t Serial = 0;
        TConnection* Connection = nullptr;
    };
    // Remembers the last database by serial and not by address: a new database could be created
    // where a destroyed one was, and the old pointer would then seem to fit. Serials do not
    // repeat, so a stale entry is not followed.
    thread_local TLastUsed last;
    if (last.Serial == serial_)
        return *last.Connection;
    std::lock_guard lock(connectionsMutex_);
    // operator[] adds an empty entry for a new thread. If OpenFile then throws, the entry stays
    // null and the thread's next call tries again.
    std::unique_ptr<TConnection>& connection = connections_[std::this_thread::get_id()];
    // A thread whose id was another's before takes that (finished) thread's
    // connection over.
    if (!connection)
        connection = std::make_unique<TConnection>(OpenFile(fileName_));
    // One database is remembered per thread, so repeated calls skip the mutex; a thread that
    // alternates between two databases takes it each time.
    last = {serial_, connection.get()};
    return *connection;
}

sqlite3* TServerDatabase::Handle() const { return Connection().Db; }

// Lends the cached statement for this exact SQL text, or returns a separate one when that is in
// use or the cache is full. The result belongs to the calling thread's connection, so it should be
// used on that thread and destroyed before the database.
TSqlStatement TServerDatabase::Prepare(const std::string& sql) {
    TConnection& connection = Connection();
    const auto it = connection.Statements.find(sql);
    if (it != connection.Statements.end()) {
        if (!it->second.InUse)
            return TSqlStatement(connection.Db, it->second.Statement, it->second.InUse);
        return TSqlStatement(connection.Db, sql); // the same SQL nested in itself
    }
    // Nothing is evicted: the first 256 different texts keep their places. SQL built with changing
    // values inside would fill the cache, so values are better bound.
    if (connection.Statements.size() >= TConnection::kMaxCachedStatements)
        return TSqlStatement(connection.Db, sql);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(connection.Db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK)
        throw EServerDatabaseError(Format("SQL prepare failed: %s", sqlite3_errmsg(connection.Db)));
    // The entry is made only after preparing succeeded, so SQL that fails leaves none with a null
    // statement.
    TConnection::TCached& cached = connection.Statements[sql];
    cached.Statement = statement;
    return TSqlStatement(connection.Db, statement, cached.InUse);
}

void TServerDatabase::Verify(const std::string& seedFolder, TOpenCheck check) {
    const std::string advice = "Stop the server and move the file away: the next start builds a new database from "
                               "the seed files.";
    // With any check other than Integrity the text stays empty and only the schema is compared.
    const std::string problem = check == TOpenCheck::Integrity ? IntegrityProblems() : std::string();
    if (!problem.empty()) {
        throw EServerDatabaseError(Format("The server database \"%s\" is damaged (%s). %s", fileName_.c_str(),
                                          problem.c_str(), advice.c_str()));
    }
    // A file this start built has the seeds' schema by construction.
    if (seeded_)
        return;
    sqlite3* reference = ReferenceSchema(seedFolder);
    std::string missing;
    try {
        // The order matters: columns are added first, then the rest is compared, and indexes
        // follow only when nothing is missing, because an index may name a column the file lacks.
        AddNewColumns(Handle(), reference);
        missing = MissingSchema(Handle(), reference);
        if (missing.empty())
            AddNewIndexes(Handle(), reference);
    } catch (...) {
        sqlite3_close(reference);
        throw;
    }
    sqlite3_close(reference);
    if (!missing.empty())
        throw EServerDatabaseError(Format("The server database \"%s\" does not match the seed files: %s. %s",
                                          fileName_.c_str(), missing.c_str(), advice.c_str()));
}

std::string TServerDatabase::IntegrityProblems(bool quick) {
    std::string problem;
    try {
        TSqlStatement check(Handle(), quick ? "PRAGMA quick_check" : "PRAGMA integrity_check");
        // A sound database answers with the single line "ok". Other lines are joined with "; "
        // until the text passes 500 characters, and the cut below shortens it to 500 and adds
        // dots.
        while (check.Step() && problem.size() <= 500)
            if (const std::string line = check.Text(0); line != "ok")
                problem += (problem.empty() ? "" : "; ") + line;
    } catch (const EServerDatabaseError& error) {
        // A file too damaged for the check to run also counts as a problem, so the error becomes
        // the text instead of leaving the function.
        problem = error.what();
    }
    if (problem.size() > 500)
        problem = problem.substr(0, 500) + "...";
    return problem;
}

// Defined here because destroying the connections needs the full TConnection, which is declared
// only in this file.
TServerDatabase::~TServerDatabase() = default;

void TServerDatabase::ExecuteFixed(const std::string& sql) { Exec(Handle(), sql, "SQL failed"); }

// Autocommit is off while a transaction runs on this thread's connection, so 0 means this one is
// nested. A function with its own transaction can thus be called inside another's.
TSqlTransaction::TSqlTransaction(TServerDatabase& database)
    : database_(database), nested_(sqlite3_get_autocommit(database.Handle()) == 0) {
    // IMMEDIATE takes the write lock at the start, so no other writer can come between a read and
    // the write based on it, as in MapIdsToNumbers. Deeper levels may share the name nested, since
    // SQLite picks the most recent savepoint.
    database_.ExecuteFixed(nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

TSqlTransaction::~TSqlTransaction() {
    if (!open_)
        return;
    // ROLLBACK TO undoes the work but keeps the savepoint, so RELEASE has to remove it.
    // sqlite3_exec is called directly and its result dropped, because a destructor must not throw.
    if (nested_)
        sqlite3_exec(database_.Handle(), "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
    else
        sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TSqlTransaction::Commit() {
    database_.ExecuteFixed(nested_ ? "RELEASE nested" : "COMMIT");
    // Reached only when the statement succeeded; after a failed COMMIT open_ is still set and the
    // destructor rolls back.
    open_ = false;
}

// Refuses a search past its bounds before anything is searched.
void CheckSearchTerms(const std::vector<std::string>& terms, std::size_t maxTerms) {
    if (terms.size() > maxTerms)
        throw Exception(Format("A search takes at most %zu terms; this one has %zu.", maxTerms, terms.size()));
    for (const std::string& term : terms)
        if (term.size() > kMaxSearchTermLength)
            throw Exception(Format("A search term has at most %zu characters.", kMaxSearchTermLength));
}

// Narrows the ids term by term: if the first term matches 1, 2, 3 and the second 2, 3, 5, then 2
// and 3 remain. match must take the term as parameter 1 and return the id in column 0. Without
// terms the result is empty, not every id.
std::set<int32_t> IdsMatchingEveryTerm(TSqlStatement& match, const std::vector<std::string>& terms) {
    CheckSearchTerms(terms, kMaxSearchTerms);
    std::set<int32_t> found;
    // Tells the first term, whose matches are all taken, from a later one that meets an empty
    // found.
    bool first = true;
    for (const std::string& term : terms) {
        if (!first && found.empty())
            break; // nothing left that could match every term
        std::set<int32_t> matching;
        match.Reset();
        match.Bind(1, term);
        while (match.Step())
            if (first || found.count(match.Int(0)))
                matching.insert(match.Int(0));
        found = std::move(matching);
        first = false;
    }
    return found;
}

// Unites the matches under the same rules for match: 1, 2 and 2, 3 give 1, 2, 3, each id once. The
// caller sets the limit on terms, where IdsMatchingEveryTerm uses a fixed one.
std::set<int32_t> IdsMatchingAnyTerm(TSqlStatement& match, const std::vector<std::string>& terms,
                                     std::size_t maxTerms) {
    CheckSearchTerms(terms, maxTerms);
    std::set<int32_t> found;
    for (const std::string& term : terms) {
        match.Reset();
        match.Bind(1, term);
        while (match.Step())
            found.insert(match.Int(0));
    }
    return found;
}

} // namespace torvane::server
