#pragma once
// A raw query read a page at a time through the package's iterator, so a
// list larger than one answer arrives whole: the request with
// iterator="Start" and MaxReturned on its query element, then "Continue"
// with the answer's iteratorID until no results remain.
#include <cstddef>
#include <functional>
#include <string>

namespace torvane {

// Rows asked for per page: a page of the transaction or payment lists stays
// far below the package's answer bound.
inline constexpr std::size_t kQueryPageRows = 2000;

// The request text (one query element, as QBXMLRequestText writes it) with
// the iterator's attributes and MaxReturned on its requestName element.
std::string PagedRequestText(const std::string& request, const std::string& requestName,
                             const std::string& iteratorAttributes, std::size_t pageRows);

// Sends the request a page at a time over the connection string (the kit's
// QBXMLVersion as given, "" for its default) and hands each answer to read,
// in order. The kit's errors, a page the package refuses among them, reach
// the caller with the pages read before.
void SendPagedQuery(const std::string& connectionString, const std::string& kitVersion, const std::string& request,
                    const std::string& requestName, const std::function<void(const std::string&)>& read,
                    std::size_t pageRows = kQueryPageRows);

} // namespace torvane
