#pragma once
// The stand-in server's SQLite database: created from the SQL seed files on
// first start, then opened as it is. Statements bind every outside value as a
// parameter.
//
// Calls run side by side: every thread works on a connection of its own
// (opened on its first use, kept until the database object goes), the file is
// in WAL mode so readers never wait for a writer, and each connection keeps
// its prepared statements for the next call that runs the same SQL.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane::server {

class EServerDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// One prepared statement. Parameters count from 1, columns from 0.
class TSqlStatement {
public:
    TSqlStatement(sqlite3* db, const std::string& sql);
    // A statement lent from a connection's cache: handed back reset, with its
    // bindings cleared, when this object goes.
    TSqlStatement(sqlite3* db, sqlite3_stmt* cached, bool& inUse);
    ~TSqlStatement();
    TSqlStatement(const TSqlStatement&) = delete;
    TSqlStatement& operator=(const TSqlStatement&) = delete;
    TSqlStatement(TSqlStatement&& other) noexcept;

    TSqlStatement& Bind(int index, int value);
    TSqlStatement& Bind(int index, std::int64_t value);
    TSqlStatement& Bind(int index, double value);
    TSqlStatement& Bind(int index, const std::string& value);
    TSqlStatement& Bind(int index, const char* value) { return Bind(index, std::string(value)); }
    TSqlStatement& BindNull(int index);

    // Steps once: true when a row is ready.
    bool Step();
    // Steps to the end (statements without rows).
    void Execute();
    // Back to the start with the bindings kept.
    void Reset();

    int ColumnCount() const;
    // The name of a result column (its alias when the SQL gives one).
    std::string ColumnName(int column) const;
    bool IsNull(int column) const;
    int Int(int column) const;
    std::int64_t Int64(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;

private:
    void Check(int rc, const char* what) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool* lentFlag_ = nullptr; // set while lent from a cache
};

// What an open checks of an existing file before it is used: SQLite's whole
// integrity check, or nothing (the caller checks it otherwise, e.g. a file
// it knows was closed cleanly).
enum class TOpenCheck { Integrity, None };

class TServerDatabase {
public:
    static constexpr const char* kFileName = "torvane-server.db";

    // Opens dataFolder/fileName (torvane-server.db unless another name is
    // given: the accounting stand-in keeps its company files the same way).
    // When the file is missing it is
    // built from every "*.sql" file of seedFolder, in name order, in one
    // transaction, under a temporary name that becomes the real one only
    // when every seed ran; a failed seed leaves no database behind. The file
    // must then pass SQLite's integrity check and hold every table and
    // column the seed files create; otherwise EServerDatabaseError says
    // what is wrong and what to do. TOpenCheck::None leaves the integrity
    // check of an existing file out; the schema is checked either way.
    TServerDatabase(const std::string& dataFolder, const std::string& seedFolder,
                    const std::string& fileName = kFileName, TOpenCheck check = TOpenCheck::Integrity);
    ~TServerDatabase();
    TServerDatabase(const TServerDatabase&) = delete;
    TServerDatabase& operator=(const TServerDatabase&) = delete;

    // The calling thread's connection.
    sqlite3* Handle() const;
    const std::string& FileName() const { return fileName_; }
    // Whether this start created the file from the seeds.
    bool WasSeeded() const { return seeded_; }

    // A statement of sql on the calling thread's connection, from its cache
    // when the same SQL ran there before and is not in use.
    TSqlStatement Prepare(const std::string& sql);
    // Runs fixed SQL without parameters (never outside text).
    void ExecuteFixed(const std::string& sql);
    // What SQLite's integrity check (quick: its quick check, without the
    // indexes' contents) finds wrong in the file, on the calling thread's
    // connection; empty when nothing. Cut to about 500 characters.
    std::string IntegrityProblems(bool quick = false);

private:
    struct TConnection;
    void Verify(const std::string& seedFolder, TOpenCheck check);
    TConnection& Connection() const;

    std::string fileName_;
    bool seeded_ = false;
    // Tells this database's connections apart from those of an earlier one at
    // the same address in a thread's look-up cache.
    const std::uint64_t serial_;
    mutable std::mutex connectionsMutex_;
    mutable std::unordered_map<std::thread::id, std::unique_ptr<TConnection>> connections_;
};

// One write transaction: begun on creation and rolled back on destruction
// unless committed, so an operation that fails half-way leaves nothing of its
// writes behind. Begun inside another transaction of the same connection it is
// a savepoint of it: its commit keeps its writes for the outer one's commit,
// its roll-back undoes only its own.
class TSqlTransaction {
public:
    explicit TSqlTransaction(TServerDatabase& database);
    ~TSqlTransaction();
    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;

    void Commit();

private:
    TServerDatabase& database_;
    const bool nested_;
    bool open_ = true;
};

// A search's bounds: each term costs a pass over the searched rows.
inline constexpr std::size_t kMaxSearchTerms = 32;
inline constexpr std::size_t kMaxSearchTermLength = 256;
// A search whose terms are ids, each found through an index (one probe, not a
// pass), takes as many as a list of the shop's records holds.
inline constexpr std::size_t kMaxLookedUpTerms = 10000;

// Raises Exception when there are more than maxTerms terms or a term is
// longer than kMaxSearchTermLength bytes.
void CheckSearchTerms(const std::vector<std::string>& terms, std::size_t maxTerms);
// The ids (column 0) that match returns for every one of the terms, each
// bound as its parameter ?1: what a search for all of its words finds. Empty
// when there are no terms. More than kMaxSearchTerms terms, or a term longer
// than kMaxSearchTermLength bytes, raise Exception before anything is searched.
std::set<int32_t> IdsMatchingEveryTerm(TSqlStatement& match, const std::vector<std::string>& terms);
// The ids (column 0) that match returns for any of the terms, bound the same
// way: what a search for any of its words finds. Bounded as
// IdsMatchingEveryTerm, with at most maxTerms terms; a larger maxTerms is only
// for a match that finds a term through an index. The statement's other
// parameters are bound by the caller and kept.
std::set<int32_t> IdsMatchingAnyTerm(TSqlStatement& match, const std::vector<std::string>& terms,
                                     std::size_t maxTerms = kMaxSearchTerms);

} // namespace torvane::server
