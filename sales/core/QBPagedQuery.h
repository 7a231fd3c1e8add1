#pragma once
// A list's raw query, sent as written, its answer's records read as they
// arrive (QBAnswerSlicer.h); read a page at a time through the package's
// iterator only when the package refuses the whole answer as too
// large (3010), and only under a version whose form has iterators (5.0 on)
// that the package accepts (the connection's 6.0 probe): the request again
// under that version with iterator="Start" and MaxReturned on its query
// element, then "Continue" with the answer's iteratorID until no results
// remain. An older package's answer is taken as it comes, its refusal
// included.
#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <string>

#include "sales/core/QBVersions.h"

namespace torvane {

class TQBConnection;

// Rows asked for per page: a page of the transaction or payment lists stays
// far below the package's answer bound.
inline constexpr std::size_t kQueryPageRows = 2000;
// The version the pages are asked in: the highest the connection probes.
inline constexpr TQBXMLVersion kQueryPagingVersion{6, 0};

// The request text (one query element, as QBXMLRequestText writes it) under
// the version given, with the iterator's attributes and MaxReturned on its
// requestName element. Raises torvane::Exception for a request it cannot
// page: no such element, or one that selects by TxnID or RefNumber (qbXML
// has no MaxReturned beside them).
std::string PagedRequestText(const std::string& request, const std::string& requestName,
                             const std::string& iteratorAttributes, std::size_t pageRows,
                             TQBXMLVersion version = kQueryPagingVersion);

// What reads a list's records: the children of parent, in the answer's
// order (a slice of the one answer or of a page, QBAnswerSlicer.h).
using TQBReadRecords = std::function<void(const pugi::xml_node& parent)>;

// Sends the request over the connection (the kit's QBXMLVersion as given, ""
// for its default) and hands the records of its answer to read as they
// arrive, in order: those of the one answer, or of the pages as above. The
// kit's errors, a page the package refuses among them, reach the caller
// with the records read before.
void SendListQuery(TQBConnection& connection, const std::string& kitVersion, const std::string& request,
                   const std::string& requestName, const TQBReadRecords& read, std::size_t pageRows = kQueryPageRows);

} // namespace torvane
