#pragma once
// Table files: the whole of a table's rows with a header that names the
// format version and the encoded fields, and a CRC-32 over everything
// before it (layout in docs/data-tables.md).
#include <string>

#include "platform/data/DAFieldDefs.h"
#include "platform/data/DARowStore.h"

namespace torvane {

inline constexpr std::uint32_t kTableFileVersion = 1;

// Writes every row to fileName, replacing an earlier file only once the new
// one is complete. EDATableFileError naming table and file when it cannot.
void SaveTableFile(const std::string& fileName, const std::string& tableName, const TDAFieldDefs& fields,
                   const TDARowStore& rows);

// The rows of fileName for a table of these fields. A missing, truncated,
// damaged or foreign file (another version, other fields) raises
// EDATableFileError naming table and file; the file is only read.
TDARowStore LoadTableFile(const std::string& fileName, const std::string& tableName, const TDAFieldDefs& fields);

} // namespace torvane
