/*
 * Turns add and change requests for estimates, sales orders and invoices into rows of txns,
 * txn_lines and txn_links, and answers each with the stored document. One TDocKind constant per
 * kind steers the shared AnswerAdd and AnswerMod. Both check the element names first, then work
 * inside one transaction: header, lines, totals, customer balance and sales order quantities, in
 * that order, because each step reads what the earlier ones wrote. The response is written after
 * the commit. The transaction query is kept apart as a select step and a write step, so that the
 * same pair can serve a whole answer or a paged one.
 */
#include "BooksDocuments.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "books/BooksChanges.h"
#include "books/BooksColumns.h"
#include "books/BooksHandlers.h"
#include "books/BooksKeyedQueries.h"
#include "books/BooksRequest.h"
#include "books/BooksRetWriter.h"
#include "books/BooksStatus.h"

namespace torvane::books {

using server::TServerDatabase;
using server::TSqlStatement;
using server::TSqlTransaction;

namespace {

// What sets one document kind apart from the others. The flags decide which elements a request may
// hold; the code that writes them is mostly shared and does not look at the kind again.
struct TDocKind {
    // Serves as the prefix of element names (InvoiceAdd, InvoiceLineMod), as the txn_type stored
    // in txns and as the name of the reference number counter, so a changed spelling would no
    // longer match the rows already stored.
    const char* Type;
    // Also admits ShipMethodRef and ShipAddress, not the date alone.
    bool ShipDate;
    // Whether an add may name a source document in LinkToTxnID; a change never may.
    bool Link;
    bool PriceLevels;
    bool Markups;
};
constexpr TDocKind kEstimate{"Estimate", false, false, false, true};
constexpr TDocKind kSalesOrder{"SalesOrder", true, true, true, false};
constexpr TDocKind kInvoice{"Invoice", true, true, true, false};

// Header elements and the columns they fill (the package's own names).
constexpr TRefColumn kHeaderRefs[] = {
    {"ClassRef", "class_list_id", "classes", "full_name"},
    {"TermsRef", "terms_list_id", "terms", "name"},
    {"SalesRepRef", "sales_rep_list_id", "sales_reps", "initial"},
    {"ItemSalesTaxRef", "item_sales_tax_list_id", "items", "full_name"},
    {"CustomerMsgRef", "customer_msg_list_id", "simple_lists", "name"},
    {"CustomerSalesTaxCodeRef", "customer_sales_tax_code_list_id", "sales_tax_codes", "name"}};
constexpr TColumn kHeaderTexts[] = {{"RefNumber", "ref_number"}, {"PONumber", "po_number"}, {"Memo", "memo"}};
// Sales orders and invoices only.
constexpr TRefColumn kShipMethodRef = {"ShipMethodRef", "ship_method_list_id", "simple_lists", "name"};
// ShipDate stands here for every kind, though an estimate has none: HeaderElements keeps it out of
// an estimate's allowed names.
constexpr TColumn kHeaderDates[] = {{"TxnDate", "txn_date"}, {"DueDate", "due_date"}, {"ShipDate", "ship_date"}};
constexpr TColumn kHeaderFlags[] = {{"IsToBePrinted", "is_to_be_printed"}, {"IsManuallyClosed", "is_manually_closed"}};

// Builds the names CheckChildren is given for a header. ApplyHeader looks for every header element
// whatever the kind, so this set is the one place where the kinds differ; a new header element
// needs an entry here as well as in its column table.
std::set<std::string> HeaderElements(const TDocKind& kind, bool add) {
    std::set<std::string> allowed = {"CustomerRef",   "TxnDate",
                                     "DueDate",       "BillAddress",
                                     "IsToBePrinted", std::string(kind.Type) + (add ? "LineAdd" : "LineMod")};
    for (const TRefColumn& ref : kHeaderRefs)
        allowed.insert(ref.Element);
    for (const TColumn& text : kHeaderTexts)
        allowed.insert(text.Element);
    if (kind.ShipDate)
        allowed.insert({"ShipDate", kShipMethodRef.Element, "ShipAddress"});
    if (add && kind.Link)
        allowed.insert("LinkToTxnID");
    // The id and the edit sequence find and guard a stored document, so they belong to a change.
    // Closing by hand is likewise a change of an existing sales order and cannot be asked for in
    // an add.
    if (!add) {
        allowed.insert({"TxnID", "EditSequence"});
        if (std::string(kind.Type) == "SalesOrder")
            allowed.insert("IsManuallyClosed");
    }
    return allowed;
}

// Writes one column of one document. The column name is joined into the SQL text because a name
// cannot be a bound parameter, so it must come from the constant tables or a literal, never from a
// request. No value stores NULL, whereas an empty string is stored as an empty string.
void SetDocumentColumn(TServerDatabase& company, const std::string& txnId, const std::string& column,
                       const std::optional<std::string>& value) {
    TSqlStatement update = company.Prepare("UPDATE txns SET " + column + " = ?1 WHERE txn_id = ?2");
    if (value)
        update.Bind(1, *value);
    else
        update.BindNull(1);
    update.Bind(2, txnId).Execute();
}

// A document's own address aggregate: its elements into the columns, and
// the flag that it no longer takes the customer's.
void ApplyAddress(TServerDatabase& company, const pugi::xml_node& address, const std::string& txnId,
                  const char* ownColumn, const TColumn (&columns)[8]) {
    std::set<std::string> allowed;
    for (const TColumn& line : columns)
        allowed.insert(line.Element);
    CheckChildren(address, allowed);
    SetDocumentColumn(company, txnId, ownColumn, "1");
    // All eight columns are written, also those whose element the address leaves out. A partial
    // address therefore replaces the old one as a whole, and no line of the former address stays
    // behind.
    for (const TColumn& line : columns)
        SetDocumentColumn(company, txnId, line.Column, Text(address.child(line.Element)));
}

// Writes the header elements the node holds (the customer apart; on an add
// the number too, which the new row already holds).
void ApplyHeader(TServerDatabase& company, const pugi::xml_node& node, const std::string& txnId,
                 const std::string& request, bool add) {
    // An absent element leaves the column as it is. One that is present but yields no id sets the
    // column to NULL, which is how a request clears a reference, including one that an add took
    // over from the customer.
    auto applyRef = [&](const TRefColumn& ref) {
        if (const pugi::xml_node element = node.child(ref.Element)) {
            const std::string id = ReferencedId(company, element, ref.Table, ref.NameColumn, request);
            SetDocumentColumn(company, txnId, ref.Column, id.empty() ? std::nullopt : std::optional<std::string>(id));
        }
    };
    for (const TRefColumn& ref : kHeaderRefs)
        applyRef(ref);
    applyRef(kShipMethodRef);
    for (const TColumn& text : kHeaderTexts)
        if (const pugi::xml_node element = node.child(text.Element))
            if (!add || std::string_view(text.Element) != "RefNumber")
                SetDocumentColumn(company, txnId, text.Column, Text(element));
    // An empty due or ship date clears it; the transaction date stays.
    for (const TColumn& date : kHeaderDates)
        if (const pugi::xml_node element = node.child(date.Element)) {
            if (Text(element).empty() && std::string(date.Column) != "txn_date")
                SetDocumentColumn(company, txnId, date.Column, std::nullopt);
            else
                SetDocumentColumn(company, txnId, date.Column, DateText(element, request));
        }
    for (const TColumn& flag : kHeaderFlags)
        if (const pugi::xml_node element = node.child(flag.Element))
            SetDocumentColumn(company, txnId, flag.Column, IsTrue(element, request) ? "1" : "0");
    if (const pugi::xml_node address = node.child("BillAddress"))
        ApplyAddress(company, address, txnId, "own_bill_address", kBillAddress);
    if (const pugi::xml_node address = node.child("ShipAddress"))
        ApplyAddress(company, address, txnId, "own_ship_address", kShipAddress);
}

// Inserts the node's lines in the order they stand in the request, numbering positions from 0. It
// does not remove earlier lines, so a change has to delete them first.
void InsertLines(TServerDatabase& company, const pugi::xml_node& node, const TDocKind& kind, bool add,
                 const std::string& txnId, const std::string& request) {
    const std::string lineName = std::string(kind.Type) + (add ? "LineAdd" : "LineMod");
    std::set<std::string> allowed = {"ItemRef",     "ItemGroupRef", "Desc",   "Quantity",       "Rate",
                                     "RatePercent", "ClassRef",     "Amount", "SalesTaxCodeRef"};
    if (!add)
        allowed.insert("TxnLineID");
    if (kind.PriceLevels)
        allowed.insert("PriceLevelRef");
    if (kind.Markups)
        allowed.insert({"MarkupRate", "MarkupRatePercent"});
    // The line id comes from the document id and the position: the first line of document X, at
    // position 0, becomes X-1. A line without Desc takes the item's sales description, while an
    // empty Desc stays empty; a line without a tax code takes the item's. Selecting from a one-row
    // subquery with a left join keeps lines that name no item, which a plain join would drop.
    TSqlStatement insert = company.Prepare(
        "INSERT INTO txn_lines (txn_id, position, txn_line_id, item_list_id, group_list_id, description, quantity, "
        "rate_cents, rate_percent, price_level_list_id, class_list_id, amount_cents, sales_tax_code_list_id, "
        "markup_rate, markup_rate_percent) SELECT ?1, ?2, ?1 || '-' || (?2 + 1), ?3, ?4, CASE WHEN ?5 IS NULL THEN "
        "COALESCE(i.sales_desc, '') ELSE ?5 END, ?6, ?7, ?8, ?9, ?10, ?11, CASE WHEN ?12 IS NULL THEN "
        "i.sales_tax_code_list_id ELSE ?12 END, ?13, ?14 FROM (SELECT 1) LEFT JOIN items i ON i.list_id = ?3");
    std::int64_t position = 0;
    for (const pugi::xml_node& line : node.children(lineName.c_str())) {
        CheckChildren(line, allowed);
        // An absent reference and one that yields no id both become NULL, so for the tax code both
        // fall back to the item's.
        auto ref = [&](const char* element, const char* table, const char* nameColumn) -> std::optional<std::string> {
            const std::string id = ReferencedId(company, line.child(element), table, nameColumn, request);
            return id.empty() ? std::nullopt : std::optional<std::string>(id);
        };
        auto number = [&](const char* element) -> std::optional<double> {
            return line.child(element) ? std::optional<double>(Number(line.child(element), request)) : std::nullopt;
        };
        const std::optional<std::string> item = ref("ItemRef", "items", "full_name");
        const std::optional<double> quantity = number("Quantity");
        std::optional<std::int64_t> rate;
        if (line.child("Rate"))
            rate = Cents(line.child("Rate"), request);
        // A given Amount wins over the calculation. Otherwise the rate is multiplied by the
        // quantity, a missing quantity counting as 1: 333 cents times 1.5 is 499.5 and is rounded
        // to 500, halves going away from zero. With neither Amount nor Rate the line is worth 0;
        // RatePercent plays no part in it.
        std::int64_t amount = 0;
        if (line.child("Amount"))
            amount = Cents(line.child("Amount"), request);
        else if (rate)
            amount = std::llround(static_cast<double>(*rate) * quantity.value_or(1.0));
        // One prepared statement serves all the lines. Every parameter is bound again for each,
        // absent values as explicit NULLs, so nothing of the previous line can carry over.
        insert.Reset();
        insert.Bind(1, txnId).Bind(2, position++);
        auto bind = [&](int index, const auto& value) {
            if (value)
                insert.Bind(index, *value);
            else
                insert.BindNull(index);
        };
        bind(3, item);
        bind(4, ref("ItemGroupRef", "items", "full_name"));
        bind(5, line.child("Desc") ? std::optional<std::string>(Text(line.child("Desc"))) : std::nullopt);
        bind(6, quantity);
        bind(7, rate);
        bind(8, number("RatePercent"));
        bind(9, ref("PriceLevelRef", "price_levels", "name"));
        bind(10, ref("ClassRef", "classes", "full_name"));
        insert.Bind(11, amount);
        bind(12, ref("SalesTaxCodeRef", "sales_tax_codes", "name"));
        bind(13, number("MarkupRate"));
        bind(14, number("MarkupRatePercent"));
        insert.Execute();
    }
}

// Tells a request that brings its own lines from one that holds none. The first makes a change
// replace the stored lines; the second makes it keep them, and makes a linked add copy its
// source's.
bool HasLines(const pugi::xml_node& node, const TDocKind& kind, bool add) {
    return static_cast<bool>(node.child((std::string(kind.Type) + (add ? "LineAdd" : "LineMod")).c_str()));
}

// Derives the tax rate, subtotal and tax from the stored rows, so it must run after both the
// header and the lines are written. The stored totals are replaced, not added to, and running it
// twice gives the same result.
void RecomputeTotals(TServerDatabase& company, const std::string& txnId) {
    // A document without a sales tax item, or whose item has no rate, gets 0 percent; one without
    // lines gets a subtotal of 0.
    TSqlStatement totals = company.Prepare(
        "UPDATE txns SET sales_tax_percentage = COALESCE((SELECT tax_rate FROM items WHERE list_id = "
        "txns.item_sales_tax_list_id), 0), subtotal_cents = (SELECT COALESCE(sum(amount_cents), 0) FROM txn_lines "
        "WHERE txn_id = ?1) WHERE txn_id = ?1");
    totals.Bind(1, txnId).Execute();
    // Runs second because it reads the sales_tax_percentage just stored. The tax is rounded once,
    // on the sum of the taxable lines: with 10000 cents taxable, 5000 not and a rate of 8.25, the
    // subtotal is 15000 and the tax 825. The join leaves out lines without a tax code, so they are
    // not taxed.
    TSqlStatement tax = company.Prepare(
        "UPDATE txns SET sales_tax_total_cents = CAST(round((SELECT COALESCE(sum(l.amount_cents), 0) FROM txn_lines l "
        "JOIN sales_tax_codes c ON c.list_id = l.sales_tax_code_list_id WHERE l.txn_id = ?1 AND c.is_taxable = 1) "
        "* sales_tax_percentage / 100) AS INTEGER) WHERE txn_id = ?1");
    tax.Bind(1, txnId).Execute();
}

// Reads the stored total, so within a request its answer depends on whether RecomputeTotals has
// run yet. AnswerMod uses that to get the old total and then the new one.
std::int64_t TotalOf(TServerDatabase& company, const std::string& txnId) {
    TSqlStatement total = company.Prepare("SELECT subtotal_cents + sales_tax_total_cents FROM txns WHERE txn_id = ?1");
    total.Bind(1, txnId);
    return total.Step() ? total.Int64(0) : 0;
}

// Shifts the balance by a difference and does not set it, so amounts from other transactions
// remain; a negative number of cents takes a former total back.
void MoveBalance(TServerDatabase& company, const std::string& customerId, std::int64_t cents) {
    TSqlStatement balance =
        company.Prepare("UPDATE customers SET balance_cents = balance_cents + ?1 WHERE list_id = ?2");
    balance.Bind(1, cents).Bind(2, customerId).Execute();
}

void Touch(TServerDatabase& company, const std::string& txnId, const std::string& editSequence) {
    TSqlStatement touch = company.Prepare("UPDATE txns SET edit_sequence = ?1, time_modified = strftime("
                                          "'%Y-%m-%dT%H:%M:%S', 'now', 'localtime') WHERE txn_id = ?2");
    touch.Bind(1, editSequence).Bind(2, txnId).Execute();
}

// Turns an empty id into a status of its own. The add selects its new row from customers and would
// otherwise insert nothing at all, without an error.
std::string RequiredCustomer(TServerDatabase& company, const pugi::xml_node& ref, const std::string& request) {
    const std::string customer = ReferencedId(company, ref, "customers", "full_name", request);
    if (customer.empty())
        throw EBooksStatus(qb_codes::kObjectNotFound, request + " names no customer.");
    return customer;
}

// Creates a document in layers: a row with the customer's defaults, then the request's header over
// it, then lines, link, totals and balance. A status thrown on the way leaves before Commit, so
// counters, rows and balance are not committed in part.
void AnswerAdd(const TDocKind& kind, TServerDatabase& company, const pugi::xml_node& request,
               TBooksResponse& response) {
    const std::string name = request.name();
    const std::string type = kind.Type;
    const pugi::xml_node add = request.child((type + "Add").c_str());
    if (!add)
        throw EBooksStatus(qb_codes::kNotQBXML, name + " holds no " + type + "Add.");
    CheckChildren(add, HeaderElements(kind, true));

    TSqlTransaction transaction(company);
    const std::string customer = RequiredCustomer(company, add.child("CustomerRef"), name);
    std::string source;
    std::string sourceType;
    if (const pugi::xml_node link = add.child("LinkToTxnID")) {
        // The id is matched without regard to case, but from here on the stored spelling is used,
        // since the later comparisons on txn_links and txn_lines are exact.
        TSqlStatement exists = company.Prepare("SELECT txn_id, txn_type FROM txns WHERE txn_id = ?1 COLLATE NOCASE");
        exists.Bind(1, Text(link));
        if (!exists.Step())
            throw EBooksStatus(qb_codes::kObjectNotFound, "The transaction " + Text(link) + " does not exist.");
        source = exists.Text(0);
        sourceType = exists.Text(1);
        // Only a linked document of the same kind stands in the way: an estimate that already led
        // to a sales order can still lead to an invoice, but not to a second sales order.
        TSqlStatement linked = company.Prepare("SELECT t.txn_id FROM txn_links k JOIN txns t ON t.txn_id = k.to_txn_id "
                                               "WHERE k.from_txn_id = ?1 AND t.txn_type = ?2");
        linked.Bind(1, source).Bind(2, type);
        if (linked.Step())
            throw EBooksStatus(qb_codes::kAlreadyLinked,
                               "The transaction " + source + " is linked to a " + type + " already.");
    }
    // This counter is shared by all the kinds and gives both the transaction number and the id.
    // The reference number below has a counter for each kind, which is drawn from only when the
    // request names no number.
    const std::int64_t number = NextCounter(company, "txn_number");
    const std::string txnId = NewId(company, "txn_id", number);
    // The number the request names, else the next of the document kind's
    // counter; an empty one names none.
    std::string refNumber = Text(add.child("RefNumber"));
    if (refNumber.empty())
        refNumber = std::to_string(NextCounter(company, type));
    // Terms, sales rep, sales tax item and tax code start as the customer's, the class as that of
    // the linked source if there is one, and the date as today in local time. ApplyHeader runs
    // afterwards, so whatever the request holds overrides these defaults.
    TSqlStatement insert = company.Prepare(
        "INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, class_list_id, "
        "terms_list_id, sales_rep_list_id, item_sales_tax_list_id, customer_sales_tax_code_list_id, time_created, "
        "time_modified, edit_sequence) SELECT ?1, ?2, ?3, ?4, date('now', 'localtime'), c.list_id, "
        "(SELECT class_list_id FROM txns WHERE txn_id = ?6), c.terms_list_id, c.sales_rep_list_id, "
        "c.item_sales_tax_list_id, c.sales_tax_code_list_id, strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime'), "
        "strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime'), ?7 FROM customers c WHERE c.list_id = ?5");
    insert.Bind(1, txnId).Bind(2, type).Bind(3, number).Bind(4, refNumber);
    insert.Bind(5, customer).Bind(6, source).Bind(7, FirstEditSequence());
    insert.Execute();
    ApplyHeader(company, add, txnId, name, true);
    if (HasLines(add, kind, true)) {
        InsertLines(company, add, kind, true, txnId, name);
    } else if (!source.empty()) {
        // Copied lines keep their positions but get ids under the new document. The markup columns
        // are not carried over, as the kinds that can be linked take no markups.
        TSqlStatement copy = company.Prepare(
            "INSERT INTO txn_lines (txn_id, position, txn_line_id, item_list_id, group_list_id, description, "
            "quantity, rate_cents, rate_percent, price_level_list_id, class_list_id, amount_cents, "
            "sales_tax_code_list_id) SELECT ?1, position, ?1 || '-' || (position + 1), item_list_id, group_list_id, "
            "description, quantity, rate_cents, rate_percent, price_level_list_id, class_list_id, amount_cents, "
            "sales_tax_code_list_id FROM txn_lines WHERE txn_id = ?2");
        copy.Bind(1, txnId).Bind(2, source).Execute();
    }
    // The link has to be stored before the recount below, because a sales order counts no longer
    // once it is invoiced.
    if (!source.empty()) {
        TSqlStatement link = company.Prepare("INSERT INTO txn_links (from_txn_id, to_txn_id) VALUES (?1, ?2)");
        link.Bind(1, source).Bind(2, txnId).Execute();
    }
    RecomputeTotals(company, txnId);
    if (type == "Invoice")
        MoveBalance(company, customer, TotalOf(company, txnId));
    // Collects the items whose count may have moved: those of a new sales order, and those of a
    // sales order used as the source. The source's items are recounted even when the new document
    // brought different lines of its own. The set holds an item once however many lines name it.
    std::set<std::string> items;
    if (type == "SalesOrder")
        items = LineItemsOf(company, txnId);
    if (sourceType == "SalesOrder")
        items.merge(LineItemsOf(company, source));
    RecountQuantityOnSalesOrder(company, items);
    transaction.Commit();
    AppendTxnRet(company, response, type, txnId);
}

// Changes a stored document in place. The old customer, total and items are read before the first
// write, because the balance and the item counts are corrected by comparing before and after.
void AnswerMod(const TDocKind& kind, TServerDatabase& company, const pugi::xml_node& request,
               TBooksResponse& response) {
    const std::string name = request.name();
    const std::string type = kind.Type;
    const pugi::xml_node mod = request.child((type + "Mod").c_str());
    if (!mod)
        throw EBooksStatus(qb_codes::kNotQBXML, name + " holds no " + type + "Mod.");
    CheckChildren(mod, HeaderElements(kind, false));

    TSqlTransaction transaction(company);
    // The kind is part of the search, so the id of an invoice sent in an estimate's change is
    // answered as not existing.
    TSqlStatement row = company.Prepare("SELECT txn_id, edit_sequence, customer_list_id FROM txns "
                                        "WHERE txn_id = ?1 COLLATE NOCASE AND txn_type = ?2");
    row.Bind(1, Text(mod.child("TxnID"))).Bind(2, type);
    if (!row.Step())
        throw EBooksStatus(qb_codes::kObjectNotFound,
                           "The " + type + " " + Text(mod.child("TxnID")).substr(0, 40) + " does not exist.");
    const std::string txnId = row.Text(0);
    const std::string editSequence = row.Text(1);
    const std::string oldCustomer = row.Text(2);
    // Stands before any write, so a client holding an outdated copy is turned away with the
    // document untouched.
    CheckEditSequence(editSequence, mod.child("EditSequence"), name);
    const std::int64_t oldTotal = TotalOf(company, txnId);
    std::set<std::string> items = LineItemsOf(company, txnId);

    std::string customer = oldCustomer;
    if (const pugi::xml_node ref = mod.child("CustomerRef")) {
        customer = RequiredCustomer(company, ref, name);
        SetDocumentColumn(company, txnId, "customer_list_id", customer);
    }
    ApplyHeader(company, mod, txnId, name, false);
    // Lines are replaced as a whole and not matched one by one: a line the request leaves out is
    // gone, and the remaining ones are numbered afresh.
    if (HasLines(mod, kind, false)) {
        TSqlStatement clear = company.Prepare("DELETE FROM txn_lines WHERE txn_id = ?1");
        clear.Bind(1, txnId).Execute();
        InsertLines(company, mod, kind, false, txnId, name);
    }
    RecomputeTotals(company, txnId);
    Touch(company, txnId, NextEditSequence(editSequence));
    // The old total leaves the old customer and the new one goes to the customer now named. From
    // 10000 to 12000 cents, an unchanged customer gains 2000; if the invoice moves from one
    // customer to another, the first loses 10000 and the second gains 12000.
    if (type == "Invoice") {
        MoveBalance(company, oldCustomer, -oldTotal);
        MoveBalance(company, customer, TotalOf(company, txnId));
    }
    // Items from before and after are recounted together. With the new lines alone, an item
    // removed by this change would keep its old count.
    if (type == "SalesOrder") {
        items.merge(LineItemsOf(company, txnId));
        RecountQuantityOnSalesOrder(company, items);
    }
    transaction.Commit();
    AppendTxnRet(company, response, type, txnId);
}

// ---- the transaction query ---------------------------------------------------

TKeyedQuery SelectTransactions(TServerDatabase&, const pugi::xml_node& request) {
    const std::string name = request.name();
    CheckChildren(request, {"TxnID", "RefNumber", "MaxReturned", "TransactionDateRangeFilter",
                            "TransactionEntityFilter", "TransactionTypeFilter", "IncludeRetElement"});
    // The condition that always holds gives the optional filters below something to add to,
    // whichever of them are present.
    TSql sql{"SELECT t.txn_id AS \"TxnID\", t.txn_type AS \"TxnType\", t.time_created AS \"TimeCreated\", "
             "t.time_modified AS \"TimeModified\", c.list_id AS \"EntityRef/ListID\", c.full_name AS "
             "\"EntityRef/FullName\", t.txn_date AS \"TxnDate\", t.ref_number AS \"RefNumber\", "
             "t.subtotal_cents + t.sales_tax_total_cents AS \"$Amount\", t.memo AS \"Memo\" FROM txns t "
             "JOIN customers c ON c.list_id = t.customer_list_id WHERE 1 = 1",
             {}};
    WhereIdOrRefNumber(sql, request, "t");
    if (const pugi::xml_node dates = request.child("TransactionDateRangeFilter")) {
        CheckChildren(dates, {"FromTxnDate", "ToTxnDate"});
        WhereTxnDates(sql, dates, "t", name);
    }
    if (const pugi::xml_node entity = request.child("TransactionEntityFilter")) {
        CheckChildren(entity, {"ListID", "FullName"});
        WhereEntity(sql, entity, name);
    }
    if (const pugi::xml_node types = request.child("TransactionTypeFilter")) {
        CheckChildren(types, {"TxnTypeFilter"});
        // Builds one placeholder per type, so two types give IN (?, ?), and adds the values in the
        // same order. The values are positional: no other condition may be put between these
        // additions and the Where that uses them. Without any type the condition is left out,
        // since an empty list would match no row.
        std::string kinds;
        for (const pugi::xml_node& type : types.children("TxnTypeFilter")) {
            const std::string value = Text(type);
            if (value != "Estimate" && value != "SalesOrder" && value != "Invoice")
                Invalid("TxnTypeFilter", name);
            kinds += std::string(kinds.empty() ? "" : ", ") + "?";
            sql.Add(value);
        }
        if (!kinds.empty())
            sql.Where("t.txn_type IN (" + kinds + ")");
    }
    // The transaction number settles the order among documents of one date, so that the sequence
    // of rows is fixed.
    return {std::move(sql), "t.rowid", "t.txn_date, t.txn_number"};
}

void WriteTransactions(TServerDatabase&, const pugi::xml_node& request, TSqlStatement& rows, TBooksResponse& response) {
    const TNameSet included = IncludedElements(request);
    TRetWriter ret(rows, "TransactionRet");
    while (rows.Step())
        ret.Write(response.Results(), nullptr, &included);
}

constexpr TKeyedHandler kTransactionQuery = {&SelectTransactions, &WriteTransactions};

// Gives each kind a plain function with the handler's signature, the kind being bound at compile
// time. A reference as a template argument needs an object with static storage, which is why the
// kinds are constants at namespace level.
template <const TDocKind& Kind> void Add(TServerDatabase& c, const pugi::xml_node& r, TBooksResponse& s) {
    AnswerAdd(Kind, c, r, s);
}
template <const TDocKind& Kind> void Mod(TServerDatabase& c, const pugi::xml_node& r, TBooksResponse& s) {
    AnswerMod(Kind, c, r, s);
}

} // namespace

// The query alone fills the third field, its keyed form, because adds and changes cannot be paged
// through.
std::vector<TBooksHandlerEntry> BooksDocumentHandlers() {
    return {{"EstimateAddRq", &Add<kEstimate>},
            {"SalesOrderAddRq", &Add<kSalesOrder>},
            {"InvoiceAddRq", &Add<kInvoice>},
            {"EstimateModRq", &Mod<kEstimate>},
            {"SalesOrderModRq", &Mod<kSalesOrder>},
            {"InvoiceModRq", &Mod<kInvoice>},
            {"TransactionQueryRq", &AnswerWholeKeyed<kTransactionQuery>, &kTransactionQuery}};
}

} // namespace torvane::books
