/*
 * Keeps a tree of keys and typed values, in the manner of the Windows registry, in one SQLite
 * file. A TRegistry turns a key path into a row id, holds that id as its current key, and reads or
 * writes the values under it. Its calls go through one connection for the process, which is opened
 * on first use and shares its prepared statements and its transaction depth among all objects.
 * Names are looked up by an ASCII lower-case copy, while the spelling first written is kept for
 * listing. Writing a value needs a key opened by OpenKey first.
 */
#include "Registry.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Paths.h"

namespace torvane {
namespace {

// One open database for the process, reopened when the user's registry file
// path changes (a test pointing TORVANE_HOME elsewhere).
class RegistryDatabase {
public:
    // The database, opened (again) for the current user's registry file.
    static RegistryDatabase& Instance() {
        RegistryDatabase& instance = Unopened();
        // The path is worked out afresh at each access. When it changed, the old connection and
        // its statements are gone after this call, so a statement must not be held across it.
        instance.EnsureOpen(paths::RegistryFile());
        return instance;
    }

    // The same object without opening anything. Closing the store and ending a transaction come
    // this way, since Instance could open a file, or switch to another one, just to end work in
    // the first.
    static RegistryDatabase& Unopened() {
        static RegistryDatabase instance;
        return instance;
    }

    ~RegistryDatabase() { Close(); }

    void Close() {
        // Done while the connection still lives. With the depth back at 0, a TTransaction that
        // outlives the close finds nothing to end.
        if (db_ && depth_ > 0)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        depth_ = 0;
        doomed_ = false;
        // Statements go before the connection: sqlite3_close refuses to close one that still has
        // unfinalized statements.
        for (auto& [sql, stmt] : statements_)
            sqlite3_finalize(stmt);
        statements_.clear();
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
        path_.clear();
    }

    // A prepared statement, reset and with bindings cleared.
    sqlite3_stmt* Statement(const char* sql) {
        // One statement is kept for each SQL text and shared by its callers, so a caller must be
        // done with its rows before the same text is asked for again.
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
                Fail("prepare");
            it = statements_.emplace(sql, stmt).first;
        }
        // Resetting on the way out, not after use, lets callers return as soon as they have their
        // row.
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is dropped because Cause reads the error from the connection itself.
            sqlite3_free(error);
            throw ERegistryException("Registry store error: " + Cause());
        }
    }

    // A statement left unfinished (a failed write, a look-up that found its
    // row) keeps reading an old state of the file, which would keep a
    // transaction from starting or ending.
    void ResetStatements() {
        for (auto& [sql, stmt] : statements_)
            sqlite3_reset(stmt);
    }

    // Transactions nest: only the outermost begins and ends one in the
    // database, and an inner one that ends without Commit dooms the outer.
    void Begin() {
        if (depth_ == 0) {
            ResetStatements();
            // IMMEDIATE takes the write lock at the start, so the wait for another writer happens
            // here and not halfway through the changes. The depth is raised only afterwards: when
            // this throws, it is still 0.
            Exec("BEGIN IMMEDIATE");
            doomed_ = false;
        }
        ++depth_;
    }

    void End(bool commit) {
        // Nothing is open any more, as after a Close in between.
        if (depth_ == 0)
            return;
        if (!commit)
            doomed_ = true;
        // Example: two Begins give depth 2. The inner End(false) sets doomed_ and returns at depth
        // 1; the outer End(true) reaches 0, rolls back and throws, since its caller believes the
        // changes were kept.
        if (--depth_ > 0)
            return;
        ResetStatements();
        if (doomed_) {
            // Cleared before the ROLLBACK, which can throw, so the mark does not outlast this
            // transaction.
            doomed_ = false;
            Exec("ROLLBACK");
            if (commit)
                throw ERegistryException("Registry store error: an inner change failed; nothing was written.");
            return;
        }
        char* error = nullptr;
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &error) != SQLITE_OK) {
            sqlite3_free(error);
            // Taken before the ROLLBACK, which would replace the connection's last error.
            const std::string cause = Cause();
            // A COMMIT that fails, on a busy file for one, can leave the transaction open, and the
            // next BEGIN would then be refused.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw ERegistryException("Registry store error: " + cause);
        }
    }

    [[noreturn]] void Fail(const char* what) {
        throw ERegistryException(Format("Registry store error (%s): %s", what, Cause().c_str()));
    }

    // Why the last statement failed, in words a user can act on: a store
    // that cannot be written says why (permission, read-only file system).
    std::string Cause() const {
        // Extended codes carry the primary code in their low byte: 1032 (SQLITE_READONLY_DBMOVED)
        // & 0xFF is 8, SQLITE_READONLY.
        const int code = sqlite3_extended_errcode(db_) & 0xFF;
        if (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_AUTH) {
            // The reason found at opening comes first; without one the file and folder are looked
            // at now, as their permissions may have changed since.
            const std::string why = readOnlyReason_.empty() ? WhyUnwritable(path_) : readOnlyReason_;
            return why.empty() ? "the settings store \"" + path_ + "\" cannot be written" : why;
        }
        std::string text = sqlite3_errmsg(db_);
        if (const int error = sqlite3_system_errno(db_); error != 0)
            text += std::string(" (") + std::strerror(error) + ")";
        return text;
    }

    // Set by MoveAside and left alone by Close, so it can still be asked for after the store was
    // closed and opened again.
    std::string notice;

private:
    // Why an attempt to open the store failed.
    struct TOpenFailure {
        int Code = SQLITE_OK;
        int SystemError = 0;
        std::string Message;
        std::string Unwritable; // why the file or its folder cannot be written; empty when they can
        // Only these two codes let EnsureOpen move the file aside. A locked, unreadable or
        // unwritable store keeps its place.
        bool Damaged() const { return Code == SQLITE_NOTADB || Code == SQLITE_CORRUPT; }
        // The most useful reason wins: what cannot be written, then the system's error, then
        // SQLite's own message.
        std::string Cause() const {
            if (!Unwritable.empty())
                return Unwritable;
            return SystemError != 0 ? std::strerror(SystemError) : Message;
        }
    };

    // Why the store file or its folder cannot be written (the store needs
    // both, for its journal files); empty when both can.
    static std::string WhyUnwritable(const std::string& path) {
        const std::string folder = path.substr(0, path.rfind('/'));
        const std::pair<const char*, std::string> candidates[] = {{"file", path}, {"folder", folder}};
        for (const auto& [what, name] : candidates) {
            // A missing file is no obstacle, as it can be created; the folder, looked at next,
            // then decides.
            if (::access(name.c_str(), W_OK) != 0 && errno != ENOENT)
                return std::string("the ") + what + " \"" + name + "\" cannot be written (" + std::strerror(errno) +
                       ")";
        }
        return std::string();
    }

    void EnsureOpen(const std::string& path) {
        // The usual case: the right file is already open and nothing more is done.
        if (db_ && path == path_)
            return;
        Close();
        // The folder must exist before PrepareFile can create the store in it.
        const std::string folderError = paths::MakeApplicationConfigFolder();
        if (!folderError.empty())
            throw ERegistryException("Cannot open the settings store \"" + path + "\": " + folderError);
        PrepareFile(path);
        TOpenFailure failure = TryOpen(path);
        // Tried again once only. After MoveAside the second attempt meets a new, empty file, and a
        // failure there is reported like any other.
        if (failure.Damaged()) {
            MoveAside(path);
            failure = TryOpen(path);
        }
        if (failure.Code != SQLITE_OK)
            throw ERegistryException("Cannot open the settings store \"" + path + "\": " + failure.Cause());
        // Set only on success. After a failure db_ is null and path_ empty, so the next access
        // starts over.
        path_ = path;
    }

    // The store is the user's alone (0600): a new file is created so before
    // the database opens it, an existing one and its journal files are
    // tightened. SQLite gives the journal files the store's own mode.
    static void PrepareFile(const std::string& path) {
        // O_EXCL makes the test and the creation one step, so a file that exists is never touched
        // here. SQLite takes the empty file as a new database. An open that fails for another
        // reason also goes on to the tightening, and TryOpen then reports the trouble.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return;
        }
        paths::TightenDatabaseFiles(path);
    }

    TOpenFailure TryOpen(const std::string& path) {
        TOpenFailure failure;
        // The error details are read before the close, because they belong to the connection.
        // SQLite can hand back a connection even when the open failed, so it is closed here as
        // well; closing a null one does nothing.
        const auto fail = [&](int code) {
            failure.Code = code & 0xFF;
            failure.SystemError = db_ ? sqlite3_system_errno(db_) : 0;
            failure.Message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
            if (!failure.Damaged())
                failure.Unwritable = WhyUnwritable(path);
            sqlite3_close(db_);
            db_ = nullptr;
            return failure;
        };
        if (const int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            code != SQLITE_OK)
            return fail(code);
        // With extended codes on, results carry more than the primary code, which is why codes are
        // masked with 0xFF before they are compared.
        sqlite3_extended_result_codes(db_, 1);
        // A lock held by another process is waited for up to five seconds before a statement fails
        // as busy.
        sqlite3_busy_timeout(db_, 5000);
        // SQLite leaves foreign keys off unless a connection asks for them, and DeleteKey relies
        // on the cascade to remove values with their key. Top-level keys have parent 0. The two
        // UNIQUE rules allow one key per parent and one value per key for each lower-case name,
        // and the write in WriteRaw depends on the second.
        const char* schema = "PRAGMA journal_mode=WAL;"
                             "PRAGMA synchronous=NORMAL;"
                             "PRAGMA foreign_keys=ON;"
                             "CREATE TABLE IF NOT EXISTS reg_keys("
                             " id INTEGER PRIMARY KEY, root INTEGER NOT NULL, parent INTEGER NOT NULL,"
                             " name TEXT NOT NULL, lname TEXT NOT NULL, UNIQUE(root, parent, lname));"
                             "CREATE TABLE IF NOT EXISTS reg_values("
                             " id INTEGER PRIMARY KEY,"
                             " key INTEGER NOT NULL REFERENCES reg_keys(id) ON DELETE CASCADE,"
                             " name TEXT NOT NULL, lname TEXT NOT NULL, type INTEGER NOT NULL, data BLOB,"
                             " UNIQUE(key, lname));"
                             "SELECT count(*) FROM reg_keys;";
        // Opening alone hardly reads the file, so damage shows up here; the closing count makes
        // SQLite read the key table too.
        if (const int code = sqlite3_exec(db_, schema, nullptr, nullptr, nullptr); code != SQLITE_OK)
            return fail(code);
        readOnlyReason_.clear();
        // Asked for writing, SQLite still opens a file it may only read, and gives no error for
        // it.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            // Reads work; a write will fail and say why.
            readOnlyReason_ = WhyUnwritable(path);
        }
        return failure;
    }

    // A file that is not a readable store is never overwritten: it is kept
    // under a name that says so, and an empty store starts. When it cannot
    // be moved, nothing is changed and the store does not open.
    void MoveAside(const std::string& path) {
        const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        const std::string aside = path + ".damaged-" + stamp;
        // The store itself goes first: when that fails, its journal files have not been moved
        // either.
        if (std::rename(path.c_str(), aside.c_str()) != 0)
            throw ERegistryException("The settings store \"" + path + "\" is damaged and could not be kept as \"" +
                                     aside + "\": " + std::strerror(errno) + ". Nothing was changed.");
        // The old write-ahead log must not stay beside the new store, to which it does not belong.
        // The results are ignored because these files often do not exist.
        for (const char* suffix : {"-wal", "-shm"})
            (void)std::rename((path + suffix).c_str(), (aside + suffix).c_str());
        notice = "The settings store \"" + path + "\" could not be read. It was kept as \"" + aside +
                 "\" and the settings start empty.";
        std::cerr << "torvane: " << notice << std::endl;
        // Creates the new store with private access before the second attempt opens it.
        PrepareFile(path);
    }

    sqlite3* db_ = nullptr;
    int depth_ = 0;       // open transactions, outermost included
    bool doomed_ = false; // an inner transaction ended without Commit
    std::string path_;
    std::string readOnlyReason_; // why the open store cannot be written; empty when it can
    std::map<std::string, sqlite3_stmt*> statements_;
};

// Splits at backslashes and drops empty parts, so leading, doubled and closing ones do not matter:
// "\A\\B\" gives "A" and "B", and "\" alone gives none.
std::vector<std::string> SplitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary such as a lower-cased
    // name may be passed. The length is given, so a zero byte does not end the text.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // Read as a blob with its size, so zero bytes inside survive. SQLite gives a null pointer for
    // NULL and for an empty blob; both become the empty string.
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

// Finds (or creates) one child key; 0 when absent and not created.
std::int64_t ChildKey(RegistryDatabase& db, HKEY root, std::int64_t parent, const std::string& name, bool create) {
    sqlite3_stmt* find = db.Statement("SELECT id FROM reg_keys WHERE root=? AND parent=? AND lname=?");
    sqlite3_bind_int64(find, 1, root);
    sqlite3_bind_int64(find, 2, parent);
    BindText(find, 3, LowerCaseAscii(name));
    if (sqlite3_step(find) == SQLITE_ROW)
        return sqlite3_column_int64(find, 0);
    if (!create)
        return 0;
    // No other process can add the same key between the look-up and this insert: ResolveKey holds
    // the write lock whenever it creates.
    sqlite3_stmt* insert = db.Statement("INSERT INTO reg_keys(root, parent, name, lname) VALUES(?,?,?,?)");
    sqlite3_bind_int64(insert, 1, root);
    sqlite3_bind_int64(insert, 2, parent);
    BindText(insert, 3, name);
    BindText(insert, 4, LowerCaseAscii(name));
    if (sqlite3_step(insert) != SQLITE_DONE)
        db.Fail("create key");
    // The id column is the table's INTEGER PRIMARY KEY, so the last row id is the new key's id.
    return sqlite3_last_insert_rowid(sqlite3_db_handle(insert));
}

// Lowest byte first, whatever the host's order: 258 becomes 02 01 00 00 and -1 becomes four FF
// bytes.
std::string Dword(std::int32_t value) {
    std::string bytes(4, '\0');
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return bytes;
}

// The reverse of Dword. The caller makes sure there are four bytes; the cast to unsigned char
// keeps a byte such as FF from spreading its sign into the higher ones.
std::int32_t FromDword(const std::string& bytes) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[static_cast<size_t>(i)])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

} // namespace

namespace registry_store {
// Opens the store first, so a recovery that is due happens before the notice is read.
std::string LastRecoveryNotice() { return RegistryDatabase::Instance().notice; }
// The next access opens the store again; keys held by TRegistry objects are plain ids and stay as
// they are.
void CloseDatabase() { RegistryDatabase::Unopened().Close(); }

TTransaction::TTransaction() {
    RegistryDatabase::Instance().Begin();
    // Reached only when Begin did not throw.
    open_ = true;
}

TTransaction::~TTransaction() {
    if (!open_)
        return;
    // An exception leaving a destructor would end the program, so none is let out.
    try {
        RegistryDatabase::Unopened().End(false);
    } catch (...) {
        // A rollback that fails leaves nothing committed either.
    }
}

void TTransaction::Commit() {
    if (!open_)
        return;
    // Cleared first because End can throw; the destructor would otherwise end the same level a
    // second time, and with it perhaps an outer transaction.
    open_ = false;
    RegistryDatabase::Unopened().End(true);
}
} // namespace registry_store

TRegistry::TRegistry() = default;
TRegistry::TRegistry(HKEY rootKey) : rootKey_(rootKey) {}
TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY rootKey) {
    // The current key's id was found under the old root, so it must not be kept for the new one.
    CloseKey();
    rootKey_ = rootKey;
}

// Answers the key's id, 0 when a part is missing, or -1 for the root. Callers therefore test for
// "> 0".
std::int64_t TRegistry::ResolveKey(const std::string& key, bool create) {
    RegistryDatabase& db = RegistryDatabase::Instance();
    // A leading backslash, or having no key open, starts at the root, whose children have parent
    // 0.
    const bool fromRoot = (!key.empty() && key[0] == '\\') || currentKey_ == 0;
    std::int64_t id = fromRoot ? 0 : currentKey_;
    const auto parts = SplitKeyPath(key);
    if (parts.empty())
        return fromRoot ? -1 : id; // -1: the root itself, which holds no values
    // A path is created whole or not at all: when ChildKey throws on the third part, the
    // transaction ends without Commit and the first two go as well. Looking up needs none.
    std::optional<registry_store::TTransaction> transaction;
    if (create)
        transaction.emplace();
    for (const auto& part : parts) {
        id = ChildKey(db, rootKey_, id, part, create);
        if (id == 0)
            break;
    }
    if (transaction)
        transaction->Commit();
    return id;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    const std::int64_t id = ResolveKey(key, canCreate);
    // The current key, its path and its mode stay as they were when the new one cannot be opened.
    if (id <= 0)
        return false;
    std::string newPath;
    // A relative key is added to the open one: "C" while "A\B" is open gives "A\B\C", whereas "\C"
    // gives "C".
    if (!key.empty() && key[0] != '\\' && currentKey_ != 0)
        newPath = currentPath_ + "\\";
    for (const auto& part : SplitKeyPath(key))
        newPath += (newPath.empty() || newPath.back() == '\\' ? "" : "\\") + part;
    currentKey_ = id;
    currentPath_ = newPath;
    // OpenKeyReadOnly sets this again after its own call here.
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    if (!OpenKey(key, false))
        return false;
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey() {
    currentKey_ = 0;
    currentPath_.clear();
    readOnly_ = false;
}

void TRegistry::RequireKey() const {
    if (currentKey_ == 0)
        throw ERegistryException("No registry key is open.");
}

bool TRegistry::KeyExists(const std::string& key) { return ResolveKey(key, false) > 0; }

bool TRegistry::DeleteKey(const std::string& key) {
    const std::int64_t id = ResolveKey(key, false);
    // The root cannot be deleted, as it resolves to -1; an empty name means the open key itself.
    if (id <= 0)
        return false;
    RegistryDatabase& db = RegistryDatabase::Instance();
    // The recursive part starts at the key and adds the children of what it has found until there
    // are no more, so the whole branch goes in one statement. The values follow through the
    // cascade.
    sqlite3_stmt* del = db.Statement("WITH RECURSIVE sub(id) AS (SELECT ? UNION ALL "
                                     " SELECT k.id FROM reg_keys k JOIN sub ON k.parent = sub.id) "
                                     "DELETE FROM reg_keys WHERE id IN (SELECT id FROM sub)");
    sqlite3_bind_int64(del, 1, id);
    if (sqlite3_step(del) != SQLITE_DONE)
        return false;
    // The id no longer exists, so the object must not go on using it.
    if (currentKey_ == id)
        CloseKey();
    return true;
}

// Lists direct children only, sorted without regard to ASCII case but spelled as first written.
// With no key open the list is empty, not an error.
std::vector<std::string> TRegistry::GetKeyNames() {
    std::vector<std::string> names;
    if (currentKey_ == 0)
        return names;
    sqlite3_stmt* list = RegistryDatabase::Instance().Statement(
        "SELECT name FROM reg_keys WHERE root=? AND parent=? ORDER BY lname, name");
    sqlite3_bind_int64(list, 1, rootKey_);
    sqlite3_bind_int64(list, 2, currentKey_);
    while (sqlite3_step(list) == SQLITE_ROW)
        names.push_back(ColumnText(list, 0));
    return names;
}

std::vector<std::string> TRegistry::GetValueNames() {
    std::vector<std::string> names;
    if (currentKey_ == 0)
        return names;
    // Ordering by id gives the order in which the values were first written; writing one again
    // keeps its row and so its place.
    sqlite3_stmt* list = RegistryDatabase::Instance().Statement("SELECT name FROM reg_values WHERE key=? ORDER BY id");
    sqlite3_bind_int64(list, 1, currentKey_);
    while (sqlite3_step(list) == SQLITE_ROW)
        names.push_back(ColumnText(list, 0));
    return names;
}

bool TRegistry::HasSubKeys() { return !GetKeyNames().empty(); }

// The typed reads and the questions about a value go through here. When it answers false, Value is
// left untouched.
bool TRegistry::ReadRaw(const std::string& name, TRegValue& value) {
    if (currentKey_ == 0)
        return false;
    sqlite3_stmt* read =
        RegistryDatabase::Instance().Statement("SELECT name, type, data FROM reg_values WHERE key=? AND lname=?");
    sqlite3_bind_int64(read, 1, currentKey_);
    BindText(read, 2, LowerCaseAscii(name));
    if (sqlite3_step(read) != SQLITE_ROW)
        return false;
    value.Name = ColumnText(read, 0);
    value.Type = static_cast<std::uint32_t>(sqlite3_column_int64(read, 1));
    value.Data = ColumnText(read, 2);
    return true;
}

void TRegistry::WriteRaw(const std::string& name, std::uint32_t type, const std::string& data) {
    RequireKey();
    if (readOnly_)
        throw ERegistryException(
            Format("Failed to set data for '%s': the key was opened for reading only", name.c_str()));
    RegistryDatabase& db = RegistryDatabase::Instance();
    // An existing value keeps its row, its id and its first spelling: writing "width" over "Width"
    // replaces type and data, and the list still says "Width".
    sqlite3_stmt* write = db.Statement("INSERT INTO reg_values(key, name, lname, type, data) VALUES(?,?,?,?,?) "
                                       "ON CONFLICT(key, lname) DO UPDATE SET type=excluded.type, data=excluded.data");
    sqlite3_bind_int64(write, 1, currentKey_);
    BindText(write, 2, name);
    BindText(write, 3, LowerCaseAscii(name));
    sqlite3_bind_int64(write, 4, type);
    sqlite3_bind_blob(write, 5, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(write) != SQLITE_DONE)
        throw ERegistryException(Format("Failed to set data for '%s': %s", name.c_str(), db.Cause().c_str()));
}

bool TRegistry::ValueExists(const std::string& name) {
    TRegValue value;
    return ReadRaw(name, value);
}

TRegDataType TRegistry::GetDataType(const std::string& name) {
    TRegValue value;
    // A missing value and one of a type not listed below give the same answer.
    if (!ReadRaw(name, value))
        return TRegDataType::rdUnknown;
    switch (value.Type) {
    case REG_SZ:
        return TRegDataType::rdString;
    case REG_EXPAND_SZ:
        return TRegDataType::rdExpandString;
    case REG_DWORD:
        return TRegDataType::rdInteger;
    case REG_BINARY:
        return TRegDataType::rdBinary;
    default:
        return TRegDataType::rdUnknown;
    }
}

int TRegistry::GetDataSize(const std::string& name) {
    TRegValue value;
    if (!ReadRaw(name, value))
        return -1;
    // Text is stored without a closing zero, but the size counts one as the Windows registry does:
    // "abc" gives 4. A missing value gives -1, which tells it from an empty binary one at 0.
    const bool text = value.Type == REG_SZ || value.Type == REG_EXPAND_SZ;
    return static_cast<int>(value.Data.size()) + (text ? 1 : 0);
}

bool TRegistry::DeleteValue(const std::string& name) {
    if (currentKey_ == 0 || readOnly_)
        return false;
    sqlite3_stmt* del = RegistryDatabase::Instance().Statement("DELETE FROM reg_values WHERE key=? AND lname=?");
    sqlite3_bind_int64(del, 1, currentKey_);
    BindText(del, 2, LowerCaseAscii(name));
    // A DELETE that matches no row also ends in SQLITE_DONE, so the count of changed rows tells
    // whether the value was there.
    return sqlite3_step(del) == SQLITE_DONE && sqlite3_changes(sqlite3_db_handle(del)) > 0;
}

namespace {
// Raised for a missing value as well as for one of the wrong type or length; callers that must
// tell these apart ask ValueExists first.
[[noreturn]] void InvalidType(const std::string& name) {
    throw ERegistryException(Format("Invalid data type for '%s'", name.c_str()));
}
} // namespace

std::string TRegistry::ReadString(const std::string& name) {
    TRegValue value;
    if (!ReadRaw(name, value) || (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ))
        InvalidType(name);
    // Text ends at the first zero byte, so data stored with a closing zero reads the same as data
    // without one.
    const auto nul = value.Data.find('\0');
    return nul == std::string::npos ? value.Data : value.Data.substr(0, nul);
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
    TRegValue value;
    if (!ReadRaw(name, value) || value.Type != REG_DWORD || value.Data.size() != 4)
        InvalidType(name);
    return FromDword(value.Data);
}

bool TRegistry::ReadBool(const std::string& name) { return ReadInteger(name) != 0; }

double TRegistry::ReadFloat(const std::string& name) {
    TRegValue value;
    // The length is checked because the copy below takes exactly eight bytes.
    if (!ReadRaw(name, value) || value.Type != REG_BINARY || value.Data.size() != 8)
        InvalidType(name);
    double result = 0;
    std::memcpy(&result, value.Data.data(), 8); // little-endian host
    return result;
}

std::string TRegistry::ReadBinaryData(const std::string& name) {
    TRegValue value;
    if (!ReadRaw(name, value) || value.Type != REG_BINARY)
        InvalidType(name);
    return value.Data;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) { WriteRaw(name, REG_SZ, value); }
void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
    WriteRaw(name, REG_EXPAND_SZ, value);
}
void TRegistry::WriteInteger(const std::string& name, std::int32_t value) { WriteRaw(name, REG_DWORD, Dword(value)); }
void TRegistry::WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
// There is no type for floating-point values, so the eight bytes are stored as binary: GetDataType
// answers rdBinary, and ReadFloat gets back the very same bits.
void TRegistry::WriteFloat(const std::string& name, double value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    WriteRaw(name, REG_BINARY, bytes);
}
void TRegistry::WriteBinaryData(const std::string& name, const std::string& bytes) {
    WriteRaw(name, REG_BINARY, bytes);
}

} // namespace torvane
