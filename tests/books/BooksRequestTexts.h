#pragma once
// Request texts the package's bound tests and benchmarks send.
#include <string>

#include "sales/core/QBEnvelope.h"

namespace torvane::test {

// text, times over.
inline std::string ManyTimes(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

inline std::string CustomerAddText(const std::string& name) {
    return "<CustomerAddRq><CustomerAdd><Name>" + name + "</Name></CustomerAdd></CustomerAddRq>";
}

// The requests as one set under continueOnError, so that nothing but the
// package's bounds stops it part way.
inline std::string ContinuingSetText(const std::string& requests, const std::string& version = "2.1") {
    std::string text = QBXMLRequestText(version, requests);
    return text.replace(text.find("stopOnError"), 11, "continueOnError");
}

// A query that finds nothing in the sample or a shop's file: its response
// is a status alone.
inline constexpr const char* kQueryFindingNothing =
    "<CustomerQueryRq><FullName>Nobody Here</FullName></CustomerQueryRq>";

// A query that reads every invoice's reference number and finds none: over a
// shop's invoices, about the most work one request makes.
inline constexpr const char* kQueryScanningInvoices =
    "<InvoiceQueryRq><RefNumberFilter><MatchCriterion>Contains</MatchCriterion>"
    "<RefNumber>zz</RefNumber></RefNumberFilter></InvoiceQueryRq>";

} // namespace torvane::test
