#include "StoredSizes.h"

namespace torvane::server {

TStoredSizes::TStoredSizes(TServerDatabase& database, std::string table, std::vector<std::string> columns)
    : connection_(database.Handle()), table_(std::move(table)), columns_(std::move(columns)),
      values_(columns_.size(), nullptr) {}

TStoredSizes::~TStoredSizes() {
    for (sqlite3_blob* value : values_)
        sqlite3_blob_close(value);
}

std::size_t TStoredSizes::Of(std::int64_t rowid) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        sqlite3_blob*& value = values_[i];
        // Opening or moving the handle reads the row's header only.
        const int rc =
            value ? sqlite3_blob_reopen(value, rowid)
                  : sqlite3_blob_open(connection_, "main", table_.c_str(), columns_[i].c_str(), rowid, 0, &value);
        if (rc != SQLITE_OK) {
            // A handle that failed to move is of no further use.
            sqlite3_blob_close(value);
            value = nullptr;
            continue;
        }
        bytes += static_cast<std::size_t>(sqlite3_blob_bytes(value));
    }
    return bytes;
}

} // namespace torvane::server
