#pragma once
// The package's answers, one per request kind: the company query, the list
// and transaction queries behind the kit's object searches, and the add of a
// transaction made from another. Each reads its request element and fills
// its response element with Ret aggregates, or raises EBooksStatus.
#include <pugixml.hpp>

#include <string>

#include "server/ServerDatabase.h"

namespace torvane::books {

using TBooksHandler = void (*)(server::TServerDatabase& company, const pugi::xml_node& request,
                               pugi::xml_node response);

// The handler of a request element name ("CustomerQueryRq"), or nullptr.
TBooksHandler FindBooksHandler(const std::string& requestName);

} // namespace torvane::books
