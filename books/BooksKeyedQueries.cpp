/*
 * Builds three statements from a handler's Select: the whole answer with an optional limit, the
 * ordered keys alone, or the rows of given keys. Sharing that Select keeps filters and order alike
 * between the keys and the pages written from them later. Clauses are appended as text, so Rows
 * must arrive without ORDER BY or LIMIT.
 */
#include "BooksKeyedQueries.h"

namespace torvane::books {

using server::TServerDatabase;
using server::TSqlStatement;

void AnswerKeyed(const TKeyedHandler& handler, TServerDatabase& company, const pugi::xml_node& request,
                 TBooksResponse& response) {
    TKeyedQuery query = handler.Select(company, request);
    query.Rows.Text += " ORDER BY " + query.Order;
    if (const pugi::xml_node max = request.child("MaxReturned")) {
        query.Rows.Text += " LIMIT ?";
        // The limit's placeholder is the last in the text, so its value is added after those of
        // Select.
        query.Rows.Add(PositiveNumber(max, request.name()));
    }
    TSqlStatement rows = Prepare(company, query.Rows);
    handler.Write(company, request, rows, response);
}

std::vector<std::int64_t> KeyedRowKeys(const TKeyedHandler& handler, TServerDatabase& company,
                                       const pugi::xml_node& request) {
    // The text must begin with exactly "SELECT ", the seven characters cut off below: "SELECT a
    // FROM t" with key k and order o becomes "SELECT row_key FROM (SELECT k AS row_key, a FROM t
    // ORDER BY o)".
    TKeyedQuery query = handler.Select(company, request);
    // The rows' own select stays, so its joins and filters are the answer's;
    // SQLite computes only the key of each row.
    query.Rows.Text = "SELECT row_key FROM (SELECT " + query.Key + " AS row_key, " + query.Rows.Text.substr(7) +
                      " ORDER BY " + query.Order + ")";
    TSqlStatement rows = Prepare(company, query.Rows);
    std::vector<std::int64_t> keys;
    while (rows.Step())
        keys.push_back(rows.Int64(0));
    return keys;
}

void AnswerKeyedRows(const TKeyedHandler& handler, TServerDatabase& company, const pugi::xml_node& request,
                     const std::vector<std::int64_t>& keys, TBooksResponse& response) {
    if (keys.empty())
        return;
    TKeyedQuery query = handler.Select(company, request);
    // Keys 3 and 8 become "[3,8]", bound as one value however many keys the page has.
    std::string list = "[";
    for (const std::int64_t key : keys)
        list += (list.size() > 1 ? "," : "") + std::to_string(key);
    list += "]";
    // The condition has to go in before ORDER BY is appended. IN gives no order of its own, so the
    // query's order is stated again.
    query.Rows.Where(query.Key + " IN (SELECT value FROM json_each(?))");
    query.Rows.Add(list);
    query.Rows.Text += " ORDER BY " + query.Order;
    TSqlStatement rows = Prepare(company, query.Rows);
    handler.Write(company, request, rows, response);
}

} // namespace torvane::books
