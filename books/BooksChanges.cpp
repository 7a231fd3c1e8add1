/*
 * Shared steps for changing records of the company file: resolving a reference to a stored id,
 * refusing stale edits, making ids and edit sequences, and refreshing the quantities derived from
 * sales order lines. A reference or edit sequence that fails its check throws EBooksStatus.
 */
#include "BooksChanges.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "books/BooksRequest.h"
#include "books/BooksStatus.h"
#include "platform/SysUtils.h"

namespace torvane::books {

using server::TServerDatabase;
using server::TSqlStatement;

std::string ReferencedId(TServerDatabase& company, const pugi::xml_node& ref, const std::string& table,
                         const std::string& nameColumn, const std::string& request) {
    const std::string id = Text(ref.child("ListID"));
    const std::string name = Text(ref.child("FullName"));
    if (id.empty() && name.empty())
        return {};
    // table and nameColumn are the package's own names, never the request's.
    TSqlStatement find = company.Prepare("SELECT list_id FROM " + table +
                                         " WHERE (?1 <> '' AND list_id = ?1 COLLATE "
                                         "NOCASE) OR (?1 = '' AND " +
                                         nameColumn + " = ?2 COLLATE NOCASE)");
    // The id beats the name: with a ListID given, FullName is not tried even when the id finds
    // nothing.
    find.Bind(1, id).Bind(2, name);
    if (!find.Step())
        throw EBooksStatus(qb_codes::kObjectNotFound,
                           "The object named in " + std::string(ref.name()) + " of " + request + " does not exist.");
    // This is the id as stored, whose case may differ from the request's.
    return find.Text(0);
}

void CheckEditSequence(const std::string& stored, const pugi::xml_node& given, const std::string& request) {
    if (!given)
        throw EBooksStatus(qb_codes::kInvalidValue, request + " names no EditSequence.");
    // Compared as text, so 0123 does not match 123. The cut to 40 characters bounds what the
    // message repeats of the request.
    if (Text(given) != stored)
        throw EBooksStatus(qb_codes::kEditSequenceStale,
                           "The edit sequence " + Text(given).substr(0, 40) + " in " + request +
                               " is out of date; the object was changed since it was read.");
}

std::string FirstEditSequence() { return std::to_string(static_cast<long long>(std::time(nullptr))); }

std::string NextEditSequence(const std::string& stored) {
    const long long previous = std::atoll(stored.c_str());
    // Always above the stored number, even for two changes in one second or a clock set back:
    // 1704186000 changed again in that second gives 1704186001. Text that is not a number reads as
    // 0, so the clock decides.
    return std::to_string(std::max(previous + 1, static_cast<long long>(std::time(nullptr))));
}

std::string NewId(TServerDatabase& company, const std::string& counter, long long number) {
    // A counter value of 255 with number 42 gives FF-0000000042.
    return Format("%llX-%010lld", static_cast<long long>(NextCounter(company, counter)), number);
}

// Reads the lines as they stand now, so items an edit will remove have to be collected before it.
std::set<std::string> LineItemsOf(TServerDatabase& company, const std::string& txnId) {
    TSqlStatement items =
        company.Prepare("SELECT DISTINCT item_list_id FROM txn_lines WHERE txn_id = ?1 AND item_list_id IS NOT NULL");
    items.Bind(1, txnId);
    std::set<std::string> ids;
    while (items.Step())
        ids.insert(items.Text(0));
    return ids;
}

void RecountQuantityOnSalesOrder(TServerDatabase& company, const std::set<std::string>& itemIds) {
    // Sums afresh instead of adding a difference, so repeating it does no harm. With open orders
    // of 5 and 3, the second linked to an invoice, the item gets 5; with none left it gets 0, not
    // NULL.
    TSqlStatement recount = company.Prepare(
        "UPDATE items SET quantity_on_sales_order = (SELECT COALESCE(sum(l.quantity), 0) FROM txn_lines l "
        "JOIN txns t ON t.txn_id = l.txn_id WHERE l.item_list_id = items.list_id AND t.txn_type = 'SalesOrder' "
        "AND t.is_manually_closed = 0 AND NOT EXISTS (SELECT 1 FROM txn_links k JOIN txns i ON i.txn_id = "
        "k.to_txn_id WHERE k.from_txn_id = t.txn_id AND i.txn_type = 'Invoice')) "
        "WHERE list_id = ?1 AND kind IN ('Inventory', 'InventoryAssembly')");
    for (const std::string& id : itemIds) {
        recount.Bind(1, id);
        recount.Execute();
        // SQLite takes new bindings only on a statement that has been reset.
        recount.Reset();
    }
}

} // namespace torvane::books
