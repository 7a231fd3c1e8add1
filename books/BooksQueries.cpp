/*
 * Turns list, transaction and company queries into SQL, writes the rows as response elements, and
 * finds the handler for a request name. Each row of kLists and kTxns describes one kind of query;
 * SelectList or SelectTxns adds the request's conditions to it, and WriteList or WriteTxns later
 * steps through the rows and adds nested elements. The column aliases tie the two halves together:
 * they give the element path of a value, with a leading mark such as "$" for cents. AppendTxnRet
 * and AppendCustomerRet reuse the same selects for a single object. The handler table is built at
 * the first lookup and also takes in the entries of the customer, document, payment and report
 * handlers.
 */
#include "BooksQueries.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "books/BooksCardNumbers.h"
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

// ---- the lists ---------------------------------------------------------------

struct TListKind {
    // Also the key by which the handler lookup finds this kind.
    const char* Request;
    const char* Ret;      // nullptr: the "@Ret" column names it
    const char* Select;   // up to and without WHERE
    // Must be written as alias.column, because SelectList takes the part before the dot to name
    // the row key: "c.list_id" leads to "c.rowid".
    const char* Id;       // the list id column
    // Also the sort key for every list but the item query. Lists without a hierarchy give their
    // plain name here, and sales reps their initials.
    const char* FullName; // what name filters compare
    const char* Active;   // the active flag column, or nullptr
    const char* Scope;    // a fixed condition, or nullptr
    // Put into a condition as it stands, so it may be a whole expression. Null also means that
    // TotalBalanceFilter is not among the accepted elements.
    const char* Balance;  // the total balance in cents (TotalBalanceFilter), or nullptr
    // A kind that sets this needs "@Ret" as its first column, since WriteList takes the list id
    // from column 1.
    bool HasDataExt;      // OwnerID asks for its DataExtRet
};

// Items come by kind, in the package's order of kinds, then by full name: a
// sub-item of one kind comes before its parent of a later kind.
constexpr const char* kItemOrder =
    "CASE i.kind WHEN 'Service' THEN 1 WHEN 'NonInventory' THEN 2 WHEN 'OtherCharge' THEN 3 WHEN 'Inventory' THEN 4 "
    "WHEN 'InventoryAssembly' THEN 5 WHEN 'FixedAsset' THEN 6 WHEN 'Subtotal' THEN 7 WHEN 'Discount' THEN 8 "
    "WHEN 'Payment' THEN 9 WHEN 'SalesTax' THEN 10 WHEN 'SalesTaxGroup' THEN 11 ELSE 12 END, "
    "i.full_name COLLATE NOCASE";

// The order of a list's answer: items by kind, the others by full name.
std::string OrderBy(const TListKind& kind) {
    // Compared as strings, because comparing two const char* would compare addresses.
    if (std::string(kind.Request) == "ItemQueryRq")
        return kItemOrder;
    return std::string(kind.FullName) + " COLLATE NOCASE";
}

// The alias must be a string literal, as the pieces are joined at compile time. The text ends in a
// comma, so another column has to follow it.
#define HEADER(t)                                                                                                      \
    t ".list_id AS \"ListID\", " t ".time_created AS \"TimeCreated\", " t ".time_modified AS \"TimeModified\", " t     \
      ".edit_sequence AS \"EditSequence\", "

// TotalBalance adds the balances of direct children only: a customer at 1000 cents with jobs at
// 2000 and 500 shows 3500, and a job's own sub-jobs are not counted. The customer row of kLists
// repeats this expression for its filter, so the two must change together. The left joins keep
// customers whose references are not set.
constexpr const char* kCustomerSelect = "SELECT " HEADER(
    "c") "c.name AS \"Name\", c.full_name AS \"FullName\", c.is_active AS \"?IsActive\", "
         "p.list_id AS \"ParentRef/ListID\", p.full_name AS \"ParentRef/FullName\", c.sublevel AS \"#Sublevel\", "
         "c.company_name AS \"CompanyName\", c.salutation AS \"Salutation\", c.first_name AS \"FirstName\", "
         "c.middle_name AS \"MiddleName\", c.last_name AS \"LastName\", c.bill_addr1 AS \"BillAddress/Addr1\", "
         "c.bill_addr2 AS \"BillAddress/Addr2\", c.bill_addr3 AS \"BillAddress/Addr3\", c.bill_addr4 AS "
         "\"BillAddress/Addr4\", c.bill_city AS "
         "\"BillAddress/City\", c.bill_state AS \"BillAddress/State\", c.bill_postal_code AS "
         "\"BillAddress/PostalCode\", "
         "c.bill_country AS \"BillAddress/Country\", c.ship_addr1 AS \"ShipAddress/Addr1\", c.ship_addr2 AS "
         "\"ShipAddress/Addr2\", c.ship_addr3 AS \"ShipAddress/Addr3\", c.ship_addr4 AS \"ShipAddress/Addr4\", "
         "c.ship_city AS \"ShipAddress/City\", c.ship_state AS \"ShipAddress/State\", "
         "c.ship_postal_code AS \"ShipAddress/PostalCode\", c.ship_country AS \"ShipAddress/Country\", c.phone AS "
         "\"Phone\", c.alt_phone AS \"AltPhone\", "
         "c.fax AS \"Fax\", c.email AS \"Email\", c.contact AS \"Contact\", c.alt_contact AS \"AltContact\", "
         "ct.list_id AS \"CustomerTypeRef/ListID\", ct.name AS \"CustomerTypeRef/FullName\", "
         "te.list_id AS \"TermsRef/ListID\", te.name AS \"TermsRef/FullName\", "
         "sr.list_id AS \"SalesRepRef/ListID\", sr.initial AS \"SalesRepRef/FullName\", "
         "c.balance_cents AS \"$Balance\", c.balance_cents + COALESCE((SELECT sum(j.balance_cents) FROM customers j "
         "WHERE j.parent_list_id = c.list_id), 0) AS \"$TotalBalance\", "
         "tc.list_id AS \"SalesTaxCodeRef/ListID\", tc.name AS \"SalesTaxCodeRef/FullName\", "
         "ist.list_id AS \"ItemSalesTaxRef/ListID\", ist.full_name AS \"ItemSalesTaxRef/FullName\", "
         "c.resale_number AS \"ResaleNumber\", c.account_number AS \"AccountNumber\", "
         "c.credit_limit_cents AS \"$CreditLimit\", pm.list_id AS \"PreferredPaymentMethodRef/ListID\", "
         "pm.name AS \"PreferredPaymentMethodRef/FullName\", c.card_number AS \"CreditCardInfo/CreditCardNumber\", "
         "c.card_exp_month AS \"#CreditCardInfo/ExpirationMonth\", c.card_exp_year AS "
         "\"#CreditCardInfo/ExpirationYear\", c.card_name AS \"CreditCardInfo/NameOnCard\", c.card_address AS "
         "\"CreditCardInfo/CreditCardAddress\", c.card_postal_code AS \"CreditCardInfo/CreditCardPostalCode\", "
         "c.notes AS \"Notes\", pl.list_id AS \"PriceLevelRef/ListID\", pl.name AS \"PriceLevelRef/FullName\" "
         "FROM customers c LEFT JOIN customers p ON p.list_id = c.parent_list_id "
         "LEFT JOIN simple_lists ct ON ct.list_id = c.customer_type_list_id "
         "LEFT JOIN terms te ON te.list_id = c.terms_list_id LEFT JOIN sales_reps sr ON sr.list_id = "
         "c.sales_rep_list_id "
         "LEFT JOIN sales_tax_codes tc ON tc.list_id = c.sales_tax_code_list_id "
         "LEFT JOIN items ist ON ist.list_id = c.item_sales_tax_list_id "
         "LEFT JOIN simple_lists pm ON pm.list_id = c.payment_method_list_id "
         "LEFT JOIN price_levels pl ON pl.list_id = c.price_level_list_id";

// The first column builds the element name from the kind, so 'Service' gives ItemServiceRet, and
// it moves the list id to column 1. Each CASE without ELSE yields NULL for kinds that don't have
// the field. Price is also NULL when a percentage is set, so an item never carries both Price and
// PricePercent.
constexpr const char* kItemSelect = "SELECT 'Item' || i.kind || 'Ret' AS \"@Ret\", " HEADER(
    "i") "i.name AS \"Name\", i.full_name AS \"FullName\", "
         "i.is_active AS \"?IsActive\", p.list_id AS \"ParentRef/ListID\", p.full_name AS \"ParentRef/FullName\", "
         "i.sublevel AS \"#Sublevel\", tc.list_id AS \"SalesTaxCodeRef/ListID\", tc.name AS "
         "\"SalesTaxCodeRef/FullName\", "
         "CASE WHEN i.kind IN ('Service', 'NonInventory', 'OtherCharge', 'Discount') THEN i.sales_desc END AS "
         "\"SalesOrPurchase/Desc\", "
         "CASE WHEN i.kind IN ('Service', 'NonInventory', 'OtherCharge', 'Discount') AND i.price_percent IS NULL THEN "
         "i.sales_price_cents END AS \"$SalesOrPurchase/Price\", "
         "CASE WHEN i.kind IN ('Service', 'NonInventory', 'OtherCharge', 'Discount') THEN i.price_percent END AS "
         "\"#SalesOrPurchase/PricePercent\", "
         "CASE WHEN i.kind IN ('Inventory', 'InventoryAssembly') THEN i.sales_desc END AS \"SalesDesc\", "
         "CASE WHEN i.kind IN ('Inventory', 'InventoryAssembly') THEN i.sales_price_cents END AS \"$SalesPrice\", "
         "CASE WHEN i.kind IN ('Inventory', 'InventoryAssembly') THEN i.purchase_desc END AS \"PurchaseDesc\", "
         "CASE WHEN i.kind IN ('Inventory', 'InventoryAssembly') THEN i.purchase_cost_cents END AS \"$PurchaseCost\", "
         "i.reorder_point AS \"#ReorderPoint\", i.quantity_on_hand AS \"#QuantityOnHand\", "
         "i.quantity_on_order AS \"#QuantityOnOrder\", i.quantity_on_sales_order AS \"#QuantityOnSalesOrder\", "
         "CASE WHEN i.kind NOT IN ('Service', 'NonInventory', 'OtherCharge', 'Discount', 'Inventory', "
         "'InventoryAssembly') THEN i.sales_desc END AS \"ItemDesc\", "
         "CASE WHEN i.kind IN ('SalesTax', 'SalesTaxGroup') THEN i.tax_rate END AS \"#TaxRate\", "
         "i.tax_vendor_name AS \"TaxVendorRef/FullName\" "
         "FROM items i LEFT JOIN items p ON p.list_id = i.parent_list_id "
         "LEFT JOIN sales_tax_codes tc ON tc.list_id = i.sales_tax_code_list_id";

// Several lists share the simple_lists table, so each kind using this select needs a Scope on
// list_name; without it the entries of all of them would mix.
constexpr const char* kSimpleSelect =
    "SELECT " HEADER("s") "s.name AS \"Name\", s.is_active AS \"?IsActive\", "
                          "s.payment_method_type AS \"PaymentMethodType\" FROM simple_lists s";

// A row's position becomes the template argument of its handler, and AddLists registers every row,
// so a new list needs only a new row here. Kinds that share a table are kept apart by their Scope.
constexpr TListKind kLists[] = {
    {"CustomerQueryRq", "CustomerRet", kCustomerSelect, "c.list_id", "c.full_name", "c.is_active", nullptr,
     "(c.balance_cents + COALESCE((SELECT sum(j.balance_cents) FROM customers j WHERE j.parent_list_id = "
     "c.list_id), 0))",
     false},
    {"ItemQueryRq", nullptr, kItemSelect, "i.list_id", "i.full_name", "i.is_active", nullptr, nullptr, true},
    {"ItemSalesTaxQueryRq", "ItemSalesTaxRet",
     "SELECT " HEADER("i") "i.name AS \"Name\", i.is_active AS \"?IsActive\", i.sales_desc AS \"ItemDesc\", "
                           "i.tax_rate AS \"#TaxRate\", i.tax_vendor_name AS \"TaxVendorRef/FullName\" FROM items i",
     "i.list_id", "i.full_name", "i.is_active", "i.kind = 'SalesTax'", nullptr, false},
    {"EmployeeQueryRq", "EmployeeRet",
     "SELECT " HEADER("e") "e.name AS \"Name\", e.is_active AS \"?IsActive\", e.first_name AS \"FirstName\", "
                           "e.last_name AS \"LastName\", e.phone AS \"Phone\", e.email AS \"Email\" FROM employees e",
     "e.list_id", "e.name", "e.is_active", nullptr, nullptr, false},
    {"SalesRepQueryRq", "SalesRepRet",
     "SELECT " HEADER("r") "r.initial AS \"Initial\", r.is_active AS \"?IsActive\", e.list_id AS "
                           "\"SalesRepEntityRef/ListID\", e.name AS \"SalesRepEntityRef/FullName\" FROM sales_reps r "
                           "JOIN employees e ON e.list_id = r.employee_list_id",
     "r.list_id", "r.initial", "r.is_active", nullptr, nullptr, false},
    {"SalesTaxCodeQueryRq", "SalesTaxCodeRet",
     "SELECT " HEADER("t") "t.name AS \"Name\", t.is_active AS \"?IsActive\", t.is_taxable AS \"?IsTaxable\", "
                           "t.description AS \"Desc\" FROM sales_tax_codes t",
     "t.list_id", "t.name", "t.is_active", nullptr, nullptr, false},
    {"CustomerMsgQueryRq", "CustomerMsgRet", kSimpleSelect, "s.list_id", "s.name", "s.is_active",
     "s.list_name = 'CustomerMsg'", nullptr, false},
    {"PaymentMethodQueryRq", "PaymentMethodRet", kSimpleSelect, "s.list_id", "s.name", "s.is_active",
     "s.list_name = 'PaymentMethod'", nullptr, false},
    {"CustomerTypeQueryRq", "CustomerTypeRet", kSimpleSelect, "s.list_id", "s.name", "s.is_active",
     "s.list_name = 'CustomerType'", nullptr, false},
    {"ShipMethodQueryRq", "ShipMethodRet", kSimpleSelect, "s.list_id", "s.name", "s.is_active",
     "s.list_name = 'ShipMethod'", nullptr, false},
    {"PriceLevelQueryRq", "PriceLevelRet",
     "SELECT " HEADER(
         "l") "l.name AS \"Name\", l.is_active AS \"?IsActive\", 'FixedPercentage' AS "
              "\"PriceLevelType\", l.fixed_percentage AS \"#PriceLevelFixedPercentage\" FROM price_levels l",
     "l.list_id", "l.name", "l.is_active", nullptr, nullptr, false},
    {"ClassQueryRq", "ClassRet",
     "SELECT " HEADER(
         "k") "k.name AS \"Name\", k.full_name AS \"FullName\", k.is_active AS \"?IsActive\", "
              "p.list_id AS \"ParentRef/ListID\", p.full_name AS \"ParentRef/FullName\", k.sublevel AS \"#Sublevel\" "
              "FROM classes k LEFT JOIN classes p ON p.list_id = k.parent_list_id",
     "k.list_id", "k.full_name", "k.is_active", nullptr, nullptr, false},
    {"StandardTermsQueryRq", "StandardTermsRet",
     "SELECT " HEADER(
         "t") "t.name AS \"Name\", t.is_active AS \"?IsActive\", t.std_due_days AS \"#StdDueDays\", "
              "t.std_discount_days AS \"#StdDiscountDays\", t.discount_pct AS \"#DiscountPct\" FROM terms t",
     "t.list_id", "t.name", "t.is_active", "t.kind = 'Standard'", nullptr, false},
    {"DateDrivenTermsQueryRq", "DateDrivenTermsRet",
     "SELECT " HEADER(
         "t") "t.name AS \"Name\", t.is_active AS \"?IsActive\", t.day_of_month_due AS "
              "\"#DayOfMonthDue\", t.due_next_month_days AS \"#DueNextMonthDays\", t.discount_day_of_month AS "
              "\"#DiscountDayOfMonth\", t.discount_pct AS \"#DiscountPct\" FROM terms t",
     "t.list_id", "t.name", "t.is_active", "t.kind = 'DateDriven'", nullptr, false},
    // The sales tax groups with the sales tax items they add up (the item
    // query holds them too). Their id comes second, as the item query's.
    {"ItemSalesTaxGroupQueryRq", nullptr,
     "SELECT 'ItemSalesTaxGroupRet' AS \"@Ret\", " HEADER(
         "i") "i.name AS \"Name\", i.is_active AS \"?IsActive\", i.sales_desc AS \"ItemDesc\" FROM items i",
     "i.list_id", "i.full_name", "i.is_active", "i.kind = 'SalesTaxGroup'", nullptr, false},
    // The item groups with their lines (the item query holds them too).
    // Its id comes second, as the item query's, for the lines.
    {"ItemGroupQueryRq", nullptr,
     "SELECT 'ItemGroupRet' AS \"@Ret\", " HEADER(
         "i") "i.name AS \"Name\", i.is_active AS \"?IsActive\", i.sales_desc AS \"ItemDesc\" FROM items i",
     "i.list_id", "i.full_name", "i.is_active", "i.kind = 'Group'", nullptr, false},
};

// ---- the transactions ----------------------------------------------------------

constexpr const char* kTxnTotal = "(t.subtotal_cents + t.sales_tax_total_cents)";
// A sales order an invoice was made from.
constexpr const char* kTxnFullyInvoiced = "EXISTS (SELECT 1 FROM txn_links fi JOIN txns ft ON ft.txn_id = fi.to_txn_id "
                                          "WHERE fi.from_txn_id = t.txn_id AND ft.txn_type = 'Invoice')";
// Refers to the alias t of the surrounding query. COALESCE turns the missing sum of an unpaid
// invoice into 0, without which the comparisons and differences built on it would be NULL.
constexpr const char* kTxnPaid =
    "COALESCE((SELECT sum(a.amount_cents) FROM payment_applications a WHERE a.invoice_txn_id = t.txn_id), 0)";

// The document's own address field, else the customer's (aggregate
// "BillAddress" or "ShipAddress", column "bill_..." or "ship_...").
std::string AddressField(const char* aggregate, const std::string& column, const char* element) {
    // One flag switches the whole address, so a blank line in a document's own address is not
    // filled from the customer's. For "ship_city" the result is CASE WHEN t.own_ship_address = 1
    // THEN t.ship_city ELSE c.ship_city END.
    const std::string own = column.substr(0, 4) == "ship" ? "t.own_ship_address" : "t.own_bill_address";
    // The fourth line falls back to an empty text and not to the customer's column. The length
    // test keeps size() - 5 from wrapping around for short names.
    const bool lastLine = column.size() > 5 && column.substr(column.size() - 5) == "addr4";
    return "CASE WHEN " + own + " = 1 THEN t." + column + " ELSE " + (lastLine ? std::string("''") : "c." + column) +
           " END AS \"" + aggregate + "/" + element + "\", ";
}

// Every piece ends in a comma and a space, so the result can stand directly before further columns
// but not before FROM.
std::string AddressFields(const char* aggregate, const TColumn (&columns)[8]) {
    std::string fields;
    for (const TColumn& column : columns)
        fields += AddressField(aggregate, column.Column, column.Element);
    return fields;
}

// Builds the select for one transaction type, up to and without WHERE. TxnID has to stay the first
// column, as WriteTxns looks up links and lines by it.
std::string TxnSelect(const std::string& type) {
    std::string select =
        "SELECT t.txn_id AS \"TxnID\", t.time_created AS \"TimeCreated\", t.time_modified AS \"TimeModified\", "
        "t.edit_sequence AS \"EditSequence\", t.txn_number AS \"#TxnNumber\", c.list_id AS \"CustomerRef/ListID\", "
        "c.full_name AS \"CustomerRef/FullName\", k.list_id AS \"ClassRef/ListID\", k.full_name AS "
        "\"ClassRef/FullName\", t.txn_date AS \"TxnDate\", t.ref_number AS \"RefNumber\", ";
    select += AddressFields("BillAddress", kBillAddress);
    // Estimates are answered without a shipping address.
    const bool shipping = type == "SalesOrder" || type == "Invoice";
    if (shipping)
        select += AddressFields("ShipAddress", kShipAddress);
    select += "t.po_number AS \"PONumber\", "
              "te.list_id AS \"TermsRef/ListID\", te.name AS \"TermsRef/FullName\", t.due_date AS \"DueDate\", "
              "sr.list_id AS \"SalesRepRef/ListID\", sr.initial AS \"SalesRepRef/FullName\", t.ship_date AS "
              "\"ShipDate\", sm.list_id AS \"ShipMethodRef/ListID\", sm.name AS \"ShipMethodRef/FullName\", "
              "t.subtotal_cents AS \"$Subtotal\", ist.list_id AS \"ItemSalesTaxRef/ListID\", "
              "ist.full_name AS \"ItemSalesTaxRef/FullName\", t.sales_tax_percentage AS \"#SalesTaxPercentage\", "
              "t.sales_tax_total_cents AS \"$SalesTaxTotal\", ";
    // An invoice with a subtotal of 10000 cents, 800 tax and 5000 paid gives an AppliedAmount of
    // -5000, a BalanceRemaining of 5800 and is not paid. One with a total of 0 counts as paid at
    // once. The other types show their total instead.
    if (type == "Invoice")
        select += std::string("-") + kTxnPaid + " AS \"$AppliedAmount\", " + kTxnTotal + " - " + kTxnPaid +
                  " AS \"$BalanceRemaining\", " + kTxnTotal + " <= " + kTxnPaid + " AS \"?IsPaid\", ";
    else
        select += std::string(kTxnTotal) + " AS \"$TotalAmount\", ";
    // One linked invoice is enough for IsFullyInvoiced; amounts and quantities are not compared.
    if (type == "SalesOrder")
        select += "t.is_manually_closed AS \"?IsManuallyClosed\", " + std::string(kTxnFullyInvoiced) +
                  " AS \"?IsFullyInvoiced\", ";
    // Only the customer is joined strictly; the other references may be missing without losing the
    // transaction. The simple_lists table is joined twice, as m for the message and as sm for the
    // shipping method.
    select += "t.memo AS \"Memo\", m.list_id AS \"CustomerMsgRef/ListID\", m.name AS \"CustomerMsgRef/FullName\", "
              "t.is_to_be_printed AS \"?IsToBePrinted\", ctc.list_id AS \"CustomerSalesTaxCodeRef/ListID\", "
              "ctc.name AS \"CustomerSalesTaxCodeRef/FullName\" "
              "FROM txns t JOIN customers c ON c.list_id = t.customer_list_id "
              "LEFT JOIN classes k ON k.list_id = t.class_list_id LEFT JOIN terms te ON te.list_id = t.terms_list_id "
              "LEFT JOIN sales_reps sr ON sr.list_id = t.sales_rep_list_id "
              "LEFT JOIN items ist ON ist.list_id = t.item_sales_tax_list_id "
              "LEFT JOIN simple_lists m ON m.list_id = t.customer_msg_list_id "
              "LEFT JOIN simple_lists sm ON sm.list_id = t.ship_method_list_id "
              "LEFT JOIN sales_tax_codes ctc ON ctc.list_id = t.customer_sales_tax_code_list_id";
    return select;
}

struct TTxnKind {
    // Type below is both the stored txn_type and the start of the element names: "Invoice" leads
    // to InvoiceRet and InvoiceLineRet.
    const char* Request;
    const char* Type;
};
// As with kLists, a row's index selects its handler and AddTxns registers every row.
constexpr TTxnKind kTxns[] = {
    {"InvoiceQueryRq", "Invoice"}, {"EstimateQueryRq", "Estimate"}, {"SalesOrderQueryRq", "SalesOrder"}};

void AppendDataExt(TServerDatabase& company, TXmlWriter& out, const TRetWriter& ret, const std::string& listId,
                   const std::string& owner) {
    TSqlStatement ext = company.Prepare(
        "SELECT owner_id AS \"OwnerID\", name AS \"DataExtName\", 'STR255TYPE' AS \"DataExtType\", "
        "value AS \"DataExtValue\" FROM item_data_ext WHERE list_id = ?1 AND (?2 = '' OR owner_id = ?2) "
        "ORDER BY owner_id, name");
    // An owner of "0" limits the rows to that owner; anything else is bound as an empty text,
    // which makes the condition true for all owners.
    ext.Bind(1, listId).Bind(2, owner == "0" ? std::string("0") : std::string());
    TRetWriter writer(ext, "DataExtRet");
    while (ext.Step())
        writer.Write(out, &ret);
}

// The lines of item groups and the members of sales tax groups are both rows of item_group_lines,
// in the order of their position.
void AppendGroupLines(TServerDatabase& company, TXmlWriter& out, const TRetWriter& ret, const std::string& listId) {
    TSqlStatement lines = company.Prepare(
        "SELECT i.list_id AS \"ItemRef/ListID\", i.full_name AS \"ItemRef/FullName\", g.quantity AS \"#Quantity\" "
        "FROM item_group_lines g JOIN items i ON i.list_id = g.item_list_id WHERE g.group_list_id = ?1 "
        "ORDER BY g.position");
    lines.Bind(1, listId);
    TRetWriter writer(lines, "ItemGroupLine");
    while (lines.Step())
        writer.Write(out, &ret);
}

// A sales tax group's members, as the package names them.
void AppendTaxGroupMembers(TServerDatabase& company, TXmlWriter& out, const TRetWriter& ret,
                           const std::string& listId) {
    // Unlike an item group's lines, a member has no quantity, and its id and name stand directly
    // in the ItemSalesTaxRef element.
    TSqlStatement members = company.Prepare(
        "SELECT i.list_id AS \"ListID\", i.full_name AS \"FullName\" FROM item_group_lines g JOIN items i "
        "ON i.list_id = g.item_list_id WHERE g.group_list_id = ?1 ORDER BY g.position");
    members.Bind(1, listId);
    TRetWriter writer(members, "ItemSalesTaxRef");
    while (members.Step())
        writer.Write(out, &ret);
}

// A customer answer carries the card numbers open.
void OpenCardNumbers(TRetWriter& writer) {
    // Has to run before the rows are written. A select without the card number column gives a
    // negative index, and the writer is then left as it was.
    const int column = writer.ColumnIndex("CreditCardInfo/CreditCardNumber");
    if (column >= 0)
        writer.OpenValues(column, AnsweredCardNumberOpener());
}

// Checks the request and builds the statement text, its parameters, the row key and the order;
// nothing is run here. Each "?" takes the next added value, so conditions and values must be added
// in the same order.
TKeyedQuery SelectList(const TListKind& kind, const pugi::xml_node& request) {
    const std::string name = request.name();
    std::set<std::string> allowed = {"ListID",     "FullName",        "MaxReturned",      "ActiveStatus",
                                     "NameFilter", "NameRangeFilter", "IncludeRetElement"};
    // The accepted elements follow the kind's table row. The code below relies on this, as it uses
    // kind.Balance without testing it again.
    if (kind.Balance)
        allowed.insert("TotalBalanceFilter");
    if (kind.HasDataExt)
        allowed.insert("OwnerID");
    CheckChildren(request, allowed);

    TSql sql{std::string(kind.Select) + " WHERE 1 = 1", {}};
    // The scope holds for named objects too: the id of a customer message asked for through
    // PaymentMethodQueryRq finds nothing.
    if (kind.Scope)
        sql.Where(kind.Scope);
    std::vector<std::string> ids;
    for (const pugi::xml_node& id : request.children("ListID"))
        ids.push_back(Text(id));
    std::vector<std::string> names;
    for (const pugi::xml_node& fullName : request.children("FullName"))
        names.push_back(Text(fullName));
    // Objects named by id or full name leave out the filters of the other branch, ActiveStatus
    // included, so an inactive object is found when it is named. Ids and names may be mixed, and a
    // row matching any one of them is selected.
    if (!ids.empty() || !names.empty()) {
        std::string any;
        for (const std::string& id : ids) {
            any += (any.empty() ? "" : " OR ") + std::string(kind.Id) + " = ? COLLATE NOCASE";
            sql.Add(id);
        }
        for (const std::string& fullName : names) {
            any += (any.empty() ? "" : " OR ") + std::string(kind.FullName) + " = ? COLLATE NOCASE";
            sql.Add(fullName);
        }
        // The parentheses keep the ORs together; without them a match on a later name would get
        // past the scope.
        sql.Where("(" + any + ")");
    } else {
        // Without ActiveStatus, inactive objects are left out.
        const std::string active = request.child("ActiveStatus") ? Text(request.child("ActiveStatus")) : "ActiveOnly";
        if (active != "ActiveOnly" && active != "InactiveOnly" && active != "All")
            Invalid("ActiveStatus", name);
        if (kind.Active && active != "All")
            sql.Where(std::string(kind.Active) + (active == "ActiveOnly" ? " = 1" : " = 0"));
        // NameFilter takes precedence: a NameRangeFilter sent along with it is not applied.
        if (const pugi::xml_node filter = request.child("NameFilter")) {
            sql.Where(std::string(kind.FullName) + " LIKE ? ESCAPE '\\'");
            sql.Add(LikePattern(Text(filter.child("MatchCriterion")), Text(filter.child("Name")), name));
        } else if (const pugi::xml_node range = request.child("NameRangeFilter")) {
            // Either end may be absent or empty, which leaves the range open on that side. Both
            // ends are inclusive.
            if (range.child("FromName") && !Text(range.child("FromName")).empty()) {
                sql.Where(std::string(kind.FullName) + " >= ? COLLATE NOCASE");
                sql.Add(Text(range.child("FromName")));
            }
            if (range.child("ToName") && !Text(range.child("ToName")).empty()) {
                sql.Where(std::string(kind.FullName) + " <= ? COLLATE NOCASE");
                sql.Add(Text(range.child("ToName")));
            }
        }
        // Only the operator is placed in the text; the amount is bound in cents, the unit of the
        // balance expression.
        if (const pugi::xml_node balance = request.child("TotalBalanceFilter")) {
            sql.Where(std::string(kind.Balance) + " " + Comparison(balance, name) + " ?");
            sql.Add(Cents(balance.child("Amount"), name));
        }
    }
    // Zero is the only owner accepted, and it is checked even when objects are named.
    const pugi::xml_node owner = request.child("OwnerID");
    if (owner && Text(owner) != "0")
        Invalid("OwnerID", name);
    const std::string id = kind.Id;
    // The alias is cut from the id column: "i.list_id" gives "i" and so the row key "i.rowid".
    return {std::move(sql), id.substr(0, id.find('.')) + ".rowid", OrderBy(kind)};
}

// Writes one element per row, with the nested elements that its kind or the request calls for. The
// rows must come from the same kind's select, since ids are read by column position.
void WriteList(const TListKind& kind, TServerDatabase& company, const pugi::xml_node& request, TSqlStatement& rows,
               TBooksResponse& response) {
    const TNameSet included = IncludedElements(request);
    const pugi::xml_node owner = request.child("OwnerID");
    TXmlWriter& out = response.Results();
    // With an empty name the "@Ret" column names each element, so ret.Name() can change from row
    // to row.
    TRetWriter ret(rows, kind.Ret ? kind.Ret : "");
    // The card number opener is set once, before the first row.
    if (kind.Ret && std::string_view(kind.Ret) == "CustomerRet")
        OpenCardNumbers(ret);
    while (rows.Step()) {
        ret.Open(out, nullptr, &included);
        ret.Columns(out);
        // Column 1 is the list id here, as column 0 holds "@Ret".
        if (kind.HasDataExt && owner)
            AppendDataExt(company, out, ret, rows.Text(1), "0");
        // Decided by the row's element name and not by the request, because the item query returns
        // groups among other items. The group query's rows come through here as well.
        if (ret.Name() == "ItemGroupRet")
            AppendGroupLines(company, out, ret, rows.Text(1));
        if (ret.Name() == "ItemSalesTaxGroupRet")
            AppendTaxGroupMembers(company, out, ret, rows.Text(1));
        ret.Close(out);
    }
}

// Every reference is a left join, so a line with neither an item nor a group, such as a plain
// description, is still written.
void AppendTxnLines(TServerDatabase& company, TXmlWriter& out, const TRetWriter& ret, const std::string& type,
                    const std::string& txnId) {
    TSqlStatement lines = company.Prepare(
        "SELECT l.txn_line_id AS \"TxnLineID\", i.list_id AS \"ItemRef/ListID\", i.full_name AS \"ItemRef/FullName\", "
        "g.list_id AS \"ItemGroupRef/ListID\", g.full_name AS \"ItemGroupRef/FullName\", "
        "l.description AS \"Desc\", l.quantity AS \"#Quantity\", l.rate_cents AS \"$Rate\", l.rate_percent AS "
        "\"#RatePercent\", pl.list_id AS \"PriceLevelRef/ListID\", pl.name AS \"PriceLevelRef/FullName\", "
        "k.list_id AS \"ClassRef/ListID\", k.full_name AS \"ClassRef/FullName\", l.amount_cents AS "
        "\"$Amount\", tc.list_id AS \"SalesTaxCodeRef/ListID\", tc.name AS \"SalesTaxCodeRef/FullName\", "
        "l.markup_rate AS \"#MarkupRate\", l.markup_rate_percent AS \"#MarkupRatePercent\" "
        "FROM txn_lines l LEFT JOIN items i ON i.list_id = l.item_list_id "
        "LEFT JOIN items g ON g.list_id = l.group_list_id LEFT JOIN price_levels pl ON pl.list_id = "
        "l.price_level_list_id LEFT JOIN classes k ON k.list_id = l.class_list_id "
        "LEFT JOIN sales_tax_codes tc ON tc.list_id = l.sales_tax_code_list_id WHERE l.txn_id = ?1 "
        "ORDER BY l.position");
    lines.Bind(1, txnId);
    // The line element takes its name from the transaction type: "Estimate" gives EstimateLineRet.
    TRetWriter writer(lines, type + "LineRet");
    while (lines.Step())
        writer.Write(out, &ret);
}

void AppendLinkedTxns(TServerDatabase& company, TXmlWriter& out, const TRetWriter& ret, const std::string& txnId) {
    TSqlStatement links = company.Prepare(
        "SELECT t.txn_id AS \"TxnID\", t.txn_type AS \"TxnType\", t.txn_date AS \"TxnDate\", t.ref_number AS "
        "\"RefNumber\", 'QUANTYPE' AS \"LinkType\", t.subtotal_cents + t.sales_tax_total_cents AS \"$Amount\" "
        "FROM txn_links k JOIN txns t ON t.txn_id = CASE WHEN k.from_txn_id = ?1 THEN k.to_txn_id ELSE k.from_txn_id "
        "END WHERE k.from_txn_id = ?1 OR k.to_txn_id = ?1 ORDER BY t.txn_date, t.txn_id");
    links.Bind(1, txnId);
    TRetWriter writer(links, "LinkedTxn");
    while (links.Step())
        writer.Write(out, &ret);
}

// Builds the query for one transaction type without running it. The element names are checked
// first, so PaidStatus can only reach the code below for invoices.
TKeyedQuery SelectTxns(const TTxnKind& kind, const pugi::xml_node& request) {
    const std::string name = request.name();
    const std::string type = kind.Type;
    std::set<std::string> allowed = {
        "TxnID",           "RefNumber",          "MaxReturned",      "TxnDateRangeFilter", "EntityFilter",
        "RefNumberFilter", "TotalBalanceFilter", "IncludeLineItems", "IncludeLinkedTxns",  "IncludeRetElement"};
    if (type == "Invoice")
        allowed.insert("PaidStatus");
    CheckChildren(request, allowed);
    // The type is the first bound value, and the filters add theirs after it.
    TSql sql{TxnSelect(type) + " WHERE t.txn_type = ?", {type}};
    // Named transactions ignore the other filters.
    if (!WhereIdOrRefNumber(sql, request, "t")) {
        if (const pugi::xml_node dates = request.child("TxnDateRangeFilter"))
            WhereTxnDates(sql, dates, "t", name);
        if (const pugi::xml_node entity = request.child("EntityFilter"))
            WhereEntity(sql, entity, name);
        if (const pugi::xml_node filter = request.child("RefNumberFilter")) {
            sql.Where("t.ref_number LIKE ? ESCAPE '\\'");
            sql.Add(LikePattern(Text(filter.child("MatchCriterion")), Text(filter.child("RefNumber")), name));
        }
        // Uses the same comparison as the IsPaid column, so the filter and the answered flag
        // agree. "All" adds no condition, and other values are refused.
        if (const pugi::xml_node paid = request.child("PaidStatus")) {
            const std::string status = Text(paid);
            if (status == "PaidOnly")
                sql.Where(std::string(kTxnTotal) + " <= " + kTxnPaid);
            else if (status == "NotPaidOnly")
                sql.Where(std::string(kTxnTotal) + " > " + kTxnPaid);
            else if (status != "All")
                Invalid("PaidStatus", name);
        }
        // Compares the document's whole total, subtotal and tax together, in cents.
        if (const pugi::xml_node balance = request.child("TotalBalanceFilter")) {
            sql.Where(std::string(kTxnTotal) + " " + Comparison(balance, name) + " ?");
            sql.Add(Cents(balance.child("Amount"), name));
        }
    }
    // The results are dropped here and read again by WriteTxns; the calls let a malformed flag
    // fail before any row is selected.
    IsTrue(request.child("IncludeLineItems"), name);
    IsTrue(request.child("IncludeLinkedTxns"), name);
    // Transactions of the same date are ordered by their number.
    return {std::move(sql), "t.rowid", "t.txn_date, t.txn_number"};
}

// Each row needs one more query when links are asked for and another when lines are, so large
// answers without these flags cost much less.
void WriteTxns(const TTxnKind& kind, TServerDatabase& company, const pugi::xml_node& request, TSqlStatement& rows,
               TBooksResponse& response) {
    const std::string name = request.name();
    const std::string type = kind.Type;
    const bool lines = IsTrue(request.child("IncludeLineItems"), name);
    const bool linked = IsTrue(request.child("IncludeLinkedTxns"), name);
    const TNameSet included = IncludedElements(request);
    TXmlWriter& out = response.Results();
    TRetWriter ret(rows, type + "Ret");
    while (rows.Step()) {
        ret.Open(out, nullptr, &included);
        ret.Columns(out);
        // Relies on TxnID being the first column of TxnSelect.
        const std::string txnId = rows.Text(0);
        // Links come before lines, the same order that AppendTxnRet writes.
        if (linked)
            AppendLinkedTxns(company, out, ret, txnId);
        if (lines)
            AppendTxnLines(company, out, ret, type, txnId);
        ret.Close(out);
    }
}

// ---- the company -----------------------------------------------------------------

void AnswerCompany(TServerDatabase& company, const pugi::xml_node& request, TBooksResponse& response) {
    CheckChildren(request, {"IncludeRetElement"});
    TSqlStatement row = company.Prepare(
        "SELECT name AS \"CompanyName\", legal_name AS \"LegalCompanyName\", addr1 AS \"Address/Addr1\", addr2 AS "
        "\"Address/Addr2\", addr3 AS \"Address/Addr3\", addr4 AS \"Address/Addr4\", city AS \"Address/City\", "
        "state AS \"Address/State\", postal_code AS \"Address/PostalCode\", country AS \"Address/Country\", "
        "phone AS \"Phone\", fax AS \"Fax\", email AS \"Email\", web_site AS \"CompanyWebSite\" FROM company");
    // A company file without a company row is reported as an error status and not as an empty
    // answer; only the first row is read.
    if (!row.Step())
        throw EBooksStatus(qb_codes::kWrongCompanyFile, "The company file holds no company.");
    const TNameSet included = IncludedElements(request);
    TRetWriter(row, "CompanyRet").Write(response.Results(), nullptr, &included);
}

// The table index is a template argument because the lambdas become plain function pointers and
// can't capture it. Each index gives a handler of its own with a fixed address.
template <std::size_t N>
constexpr TKeyedHandler kListQuery = {
    [](TServerDatabase&, const pugi::xml_node& request) { return SelectList(kLists[N], request); },
    [](TServerDatabase& company, const pugi::xml_node& request, TSqlStatement& rows, TBooksResponse& response) {
        WriteList(kLists[N], company, request, rows, response);
    }};
// The same scheme as kListQuery, over the rows of kTxns.
template <std::size_t N>
constexpr TKeyedHandler kTxnQuery = {
    [](TServerDatabase&, const pugi::xml_node& request) { return SelectTxns(kTxns[N], request); },
    [](TServerDatabase& company, const pugi::xml_node& request, TSqlStatement& rows, TBooksResponse& response) {
        WriteTxns(kTxns[N], company, request, rows, response);
    }};

// The fold adds one entry per index in table order, each with the whole-answer function and the
// address of its keyed handler.
template <std::size_t... N> void AddLists(std::vector<TBooksHandlerEntry>& all, std::index_sequence<N...>) {
    (all.push_back({kLists[N].Request, &AnswerWholeKeyed<kListQuery<N>>, &kListQuery<N>}), ...);
}
template <std::size_t... N> void AddTxns(std::vector<TBooksHandlerEntry>& all, std::index_sequence<N...>) {
    (all.push_back({kTxns[N].Request, &AnswerWholeKeyed<kTxnQuery<N>>, &kTxnQuery<N>}), ...);
}

// Built once, at the first lookup, and not changed afterwards. The language makes this
// initialisation run only once even when several threads arrive together, so lookups need no lock.
const std::vector<TBooksHandlerEntry>& Handlers() {
    static const std::vector<TBooksHandlerEntry> handlers = [] {
        // The company query has no keyed handler, as it answers a single row.
        std::vector<TBooksHandlerEntry> all = {
            {"CompanyQueryRq", &AnswerCompany},
        };
        // The index range follows the table's size, so added rows are registered without a change
        // here.
        AddLists(all, std::make_index_sequence<std::size(kLists)>());
        AddTxns(all, std::make_index_sequence<std::size(kTxns)>());
        // Adds, changes and the queries kept in their own files.
        for (auto more : {BooksCustomerHandlers, BooksDocumentHandlers, BooksPaymentHandlers, BooksReportHandlers})
            for (const TBooksHandlerEntry& entry : more())
                all.push_back(entry);
        return all;
    }();
    return handlers;
}

} // namespace

// Writes one transaction with its links and lines, whatever the request's include flags say. The
// lookup goes by id alone, so the caller must pass the transaction's real type: it decides the
// columns and the element names. An unknown id raises a status.
void AppendTxnRet(TServerDatabase& company, TBooksResponse& response, const std::string& type,
                  const std::string& txnId) {
    TSql sql{TxnSelect(type) + " WHERE t.txn_id = ?", {txnId}};
    TSqlStatement row = Prepare(company, sql);
    if (!row.Step())
        throw EBooksStatus(qb_codes::kObjectNotFound, "The transaction " + txnId + " does not exist.");
    TXmlWriter& out = response.Results();
    TRetWriter ret(row, type + "Ret");
    ret.Open(out);
    ret.Columns(out);
    AppendLinkedTxns(company, out, ret, txnId);
    AppendTxnLines(company, out, ret, type, txnId);
    ret.Close(out);
}

// Writes one customer by its exact id, active or not, with the query's select and its opened card
// numbers. An unknown id raises a status.
void AppendCustomerRet(TServerDatabase& company, TBooksResponse& response, const std::string& listId) {
    TSql sql{std::string(kCustomerSelect) + " WHERE c.list_id = ?", {listId}};
    TSqlStatement row = Prepare(company, sql);
    if (!row.Step())
        throw EBooksStatus(qb_codes::kObjectNotFound, "The customer " + listId + " does not exist.");
    TRetWriter ret(row, "CustomerRet");
    OpenCardNumbers(ret);
    ret.Write(response.Results());
}

// The name must match exactly, case included, and the first entry found wins. An unknown request
// gives null, which the caller has to test.
TBooksHandler FindBooksHandler(const std::string& requestName) {
    for (const TBooksHandlerEntry& entry : Handlers())
        if (requestName == entry.Request)
            return entry.Handler;
    return nullptr;
}

// Null can mean two things: an unknown request, or a known one without a keyed handler, such as
// CompanyQueryRq. FindBooksHandler tells them apart.
const TKeyedHandler* FindKeyedHandler(const std::string& requestName) {
    for (const TBooksHandlerEntry& entry : Handlers())
        if (requestName == entry.Request)
            return entry.Keyed;
    return nullptr;
}

} // namespace torvane::books
