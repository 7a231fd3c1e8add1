#pragma once
// The stand-in server's SQLite database: created from the SQL seed files on
// first start, then opened as it is. Statements bind every outside value as a
// parameter.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>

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
    bool IsNull(int column) const;
    int Int(int column) const;
    std::int64_t Int64(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;

private:
    void Check(int rc, const char* what) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class TServerDatabase {
public:
    static constexpr const char* kFileName = "torvane-server.db";

    // Opens dataFolder/torvane-server.db. When the file is missing it is
    // built from every "*.sql" file of seedFolder, in name order, in one
    // transaction, under a temporary name that becomes the real one only
    // when every seed ran; a failed seed leaves no database behind. The file
    // must then pass SQLite's integrity check and hold every table and
    // column the seed files create; otherwise EServerDatabaseError says
    // what is wrong and what to do.
    TServerDatabase(const std::string& dataFolder, const std::string& seedFolder);
    ~TServerDatabase();
    TServerDatabase(const TServerDatabase&) = delete;
    TServerDatabase& operator=(const TServerDatabase&) = delete;

    sqlite3* Handle() const { return db_; }
    const std::string& FileName() const { return fileName_; }
    // Whether this start created the file from the seeds.
    bool WasSeeded() const { return seeded_; }

    TSqlStatement Prepare(const std::string& sql) { return TSqlStatement(db_, sql); }
    // Runs fixed SQL without parameters (never outside text).
    void ExecuteFixed(const std::string& sql);

private:
    void Verify(const std::string& seedFolder);

    std::string fileName_;
    sqlite3* db_ = nullptr;
    bool seeded_ = false;
};

// One write transaction: begun on creation and rolled back on destruction
// unless committed, so an operation that fails half-way leaves nothing of its
// writes behind.
class TSqlTransaction {
public:
    explicit TSqlTransaction(TServerDatabase& database);
    ~TSqlTransaction();
    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;

    void Commit();

private:
    TServerDatabase& database_;
    bool open_ = true;
};

} // namespace torvane::server
