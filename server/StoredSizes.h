#pragma once
// The sizes of text and blob values as SQLite keeps them in each row's
// header, read without the values themselves: a row's values of a few bytes
// and of many megabytes cost the same to measure. For a bound that must
// refuse work before it reads what it bounds.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/ServerDatabase.h"

namespace torvane::server {

class TStoredSizes {
public:
    // The columns (text or blob) of table, on the calling thread's
    // connection; used on that thread only.
    TStoredSizes(TServerDatabase& database, std::string table, std::vector<std::string> columns);
    ~TStoredSizes();
    TStoredSizes(const TStoredSizes&) = delete;
    TStoredSizes& operator=(const TStoredSizes&) = delete;

    // The bytes of the row's values of the columns together; a value that is
    // no text or blob (NULL, a number) and a row that is gone count 0.
    std::size_t Of(std::int64_t rowid);

private:
    sqlite3* connection_;
    std::string table_;
    std::vector<std::string> columns_;
    // One handle per column, moved from row to row; null until opened and
    // after a row it could not open.
    std::vector<sqlite3_blob*> values_;
};

} // namespace torvane::server
