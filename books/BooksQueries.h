#pragma once
// The package's answers, one per request kind: the company query, the list
// and transaction queries behind the kit's object searches, and the add of a
// transaction made from another. Each reads its request element and fills
// its response element with Ret aggregates, or raises EBooksStatus.
#include <pugixml.hpp>

#include <string>

#include "books/BooksResponse.h"
#include "server/ServerDatabase.h"

namespace torvane::books {

using TBooksHandler = void (*)(server::TServerDatabase& company, const pugi::xml_node& request,
                               TBooksResponse& response);

// Appends the Ret of one estimate, sales order or invoice ("Estimate",
// "SalesOrder", "Invoice") with its links and lines; 3003 when it does not
// exist.
void AppendTxnRet(server::TServerDatabase& company, TBooksResponse& response, const std::string& type,
                  const std::string& txnId);

// Appends the CustomerRet of one customer; 3003 when it does not exist.
void AppendCustomerRet(server::TServerDatabase& company, TBooksResponse& response, const std::string& listId);

// The handler of a request element name ("CustomerQueryRq"), or nullptr.
TBooksHandler FindBooksHandler(const std::string& requestName);
struct TKeyedHandler;
// The keyed form of a query (BooksKeyedQueries.h), or nullptr for a request
// that cannot be iterated.
const TKeyedHandler* FindKeyedHandler(const std::string& requestName);

} // namespace torvane::books
