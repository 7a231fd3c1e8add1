#pragma once
// Rows of the company file as qbXML Ret aggregates. A query names its result
// columns after the elements they fill:
//
//   "Name"               a text element (skipped when NULL or empty)
//   "BillAddress/City"   an element inside an aggregate; columns in a row with
//                        the same aggregate fill the same element
//   "$Balance"           cents, written as an amount ("12.34")
//   "?IsActive"          0 or 1, written "false" or "true"
//   "#Sublevel"          a number, written as SQLite gives it
//
// A first column named "@Ret" gives the Ret element's name per row.
#include <pugixml.hpp>

#include <string>

#include "server/ServerDatabase.h"

namespace torvane::books {

// Appends the current row of the statement to parent as one Ret element
// (retName unless the row names its own) and returns it.
pugi::xml_node AppendRet(const server::TSqlStatement& row, pugi::xml_node parent, const std::string& retName);

} // namespace torvane::books
