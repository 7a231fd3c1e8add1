#pragma once
// Table files: the whole of a table's rows with a header that names the
// format version and the encoded fields, and a CRC-32 over everything
// before it (layout in docs/data-tables.md).
#include <cstddef>
#include <string>

#include "platform/data/DAFieldDefs.h"
#include "platform/data/DARowStore.h"
#include "platform/remoting/transport/ROMessageFrame.h"

namespace torvane {

inline constexpr std::uint32_t kTableFileVersion = 1;

// The largest table file read. The tables kept in files are the rows of one
// answer of the data services, encoded as on the wire (an answer is at most
// kDefaultMaxMessageSize), with a header of field names and a check sum.
inline constexpr std::size_t kMaxTableFileBytes = ROFrame::kDefaultMaxMessageSize + (std::size_t(1) << 20);

// Writes every row to fileName, replacing an earlier file only once the new
// one is complete. EDATableFileError naming table and file when it cannot.
void SaveTableFile(const std::string& fileName, const std::string& tableName, const TDAFieldDefs& fields,
                   const TDARowStore& rows);

// The rows of fileName for a table of these fields. A missing, truncated,
// damaged or foreign file (another version, other fields), and anything but
// a regular file of at most kMaxTableFileBytes reached by no link (a pipe is
// never waited for), raises EDATableFileError naming table, file and why;
// the file is only read.
TDARowStore LoadTableFile(const std::string& fileName, const std::string& tableName, const TDAFieldDefs& fields);

} // namespace torvane
