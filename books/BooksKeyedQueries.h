#pragma once
// Queries whose every result is one row of one statement, named by a key
// (the row's rowid): answered whole, or a page at a time by an iterator that
// keeps only the keys of the whole result in order and writes a page's rows
// when that page is asked for.
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "books/BooksRequest.h"
#include "books/BooksResponse.h"
#include "server/ServerDatabase.h"

namespace torvane::books {

// The rows of a query: "SELECT ... WHERE ..." without ORDER BY and LIMIT,
// the key of a row and the order of the rows.
struct TKeyedQuery {
    TSql Rows;
    std::string Key;
    std::string Order;
};

struct TKeyedHandler {
    // Reads the request (raising EBooksStatus as a handler does); MaxReturned
    // is left to the caller.
    TKeyedQuery (*Select)(server::TServerDatabase& company, const pugi::xml_node& request);
    // Writes one result for each row the statement yields.
    void (*Write)(server::TServerDatabase& company, const pugi::xml_node& request, server::TSqlStatement& rows,
                  TBooksResponse& response);
};

// The whole answer, up to MaxReturned rows.
void AnswerKeyed(const TKeyedHandler& handler, server::TServerDatabase& company, const pugi::xml_node& request,
                 TBooksResponse& response);
// The keys of every row of the answer, in its order (MaxReturned aside).
std::vector<std::int64_t> KeyedRowKeys(const TKeyedHandler& handler, server::TServerDatabase& company,
                                       const pugi::xml_node& request);
// The results of the rows of those keys, in the answer's order; a row that
// no longer matches the request is left out.
void AnswerKeyedRows(const TKeyedHandler& handler, server::TServerDatabase& company, const pugi::xml_node& request,
                     const std::vector<std::int64_t>& keys, TBooksResponse& response);

// The plain handler of a keyed query.
template <const TKeyedHandler& Handler>
void AnswerWholeKeyed(server::TServerDatabase& company, const pugi::xml_node& request, TBooksResponse& response) {
    AnswerKeyed(Handler, company, request, response);
}

} // namespace torvane::books
