#pragma once
// What the adds and changes share: references resolved to list ids, the
// edit sequence every change raises and every change must name, new ids in
// the package's form, and the stock quantity on open sales orders.
#include <pugixml.hpp>

#include <set>
#include <string>

#include "server/ServerDatabase.h"

namespace torvane::books {

// The list id a reference (<...Ref><ListID>/<FullName>) names in table,
// matched without case; the empty text for an empty ListID without a
// FullName (a change clears the reference so). 3003 when nothing matches.
std::string ReferencedId(server::TServerDatabase& company, const pugi::xml_node& ref, const std::string& table,
                         const std::string& nameColumn, const std::string& request);

// Raises 3200 unless given equals the row's edit sequence.
void CheckEditSequence(const std::string& stored, const pugi::xml_node& given, const std::string& request);
// An edit sequence above the one stored (and above every earlier one).
std::string NextEditSequence(const std::string& stored);
// The edit sequence of a new row.
std::string FirstEditSequence();

// A new ListID or TxnID: the next value of the counter in hexadecimal, "-",
// and number in ten digits.
std::string NewId(server::TServerDatabase& company, const std::string& counter, long long number);

// Recomputes QuantityOnSalesOrder of the items: the quantities on the lines
// of sales orders that are neither closed by hand nor invoiced.
void RecountQuantityOnSalesOrder(server::TServerDatabase& company, const std::set<std::string>& itemIds);
// The item ids on the lines of a transaction.
std::set<std::string> LineItemsOf(server::TServerDatabase& company, const std::string& txnId);

} // namespace torvane::books
