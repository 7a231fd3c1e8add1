#pragma once
// Reading a request element: SQL built with bound parameters, the values the
// package accepts (amounts, dates, numbers, match criteria, Booleans), the
// elements a request may hold, the elements a query asks for, and the
// company file's counters. A value the package cannot use raises
// EBooksStatus 3002, an element it does not know 3001.
#include <pugixml.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "books/BooksXmlWriter.h"
#include "sales/core/Cents.h"
#include "server/ServerDatabase.h"

namespace torvane::books {

using TParameter = std::variant<std::int64_t, std::string>;

// A statement text with its parameters, bound in order.
struct TSql {
    std::string Text;
    std::vector<TParameter> Parameters;
    void Where(const std::string& condition) { Text += " AND " + condition; }
    // Each made in place: moving a whole variant into the vector made GCC 12
    // at -O2 warn that its number may be uninitialised.
    void Add(std::string value) { Parameters.emplace_back(std::in_place_type<std::string>, std::move(value)); }
    void Add(std::int64_t value) { Parameters.emplace_back(std::in_place_type<std::int64_t>, value); }
};

server::TSqlStatement Prepare(server::TServerDatabase& company, const TSql& sql);

// The filters the transaction and payment queries share, on the rows of
// `alias` joined to their customer as "c":
// - any of the request's TxnID (without case) and RefNumber elements; false
//   when it names none;
bool WhereIdOrRefNumber(TSql& sql, const pugi::xml_node& request, const std::string& alias);
// - FromTxnDate and ToTxnDate of a date range filter;
void WhereTxnDates(TSql& sql, const pugi::xml_node& dates, const std::string& alias, const std::string& request);
// - the ListID or else FullName of an entity filter (3002 with neither).
void WhereEntity(TSql& sql, const pugi::xml_node& entity, const std::string& request);

// Raises EBooksStatus 3002 naming the element and the request.
[[noreturn]] void Invalid(const std::string& element, const std::string& request);

std::string Text(const pugi::xml_node& node);
// A whole number above 0 of up to nine digits.
std::int64_t PositiveNumber(const pugi::xml_node& node, const std::string& request);
// A number ("2", "-1.5").
double Number(const pugi::xml_node& node, const std::string& request);
// Cents of an amount text ("12.34", "-5", "7.5").
TCents Cents(const pugi::xml_node& node, const std::string& request);
// A "yyyy-mm-dd" date.
std::string DateText(const pugi::xml_node& node, const std::string& request);
// A LIKE pattern (escaped with "\") for StartsWith, Contains or EndsWith.
std::string LikePattern(const std::string& criterion, const std::string& value, const std::string& request);
// The SQL operator of a filter's Operator element.
std::string Comparison(const pugi::xml_node& filter, const std::string& request);
// "true" or "false" (without case); a missing or empty element is false.
bool IsTrue(const pugi::xml_node& node, const std::string& request);

// The Ret children the request names with IncludeRetElement (empty: all).
TNameSet IncludedElements(const pugi::xml_node& request);
// Raises EBooksStatus 3001 for a child element not in allowed.
void CheckChildren(const pugi::xml_node& request, const std::set<std::string>& allowed);

// The next value of the company file's counter of that name.
std::int64_t NextCounter(server::TServerDatabase& company, const std::string& name);

} // namespace torvane::books
