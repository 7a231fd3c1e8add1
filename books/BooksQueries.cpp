#include "BooksQueries.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <variant>
#include <vector>

#include "books/BooksRetWriter.h"
#include "books/BooksStatus.h"

namespace torvane::books {

using server::TServerDatabase;
using server::TSqlStatement;
using server::TSqlTransaction;

namespace {

// ---- the lists ---------------------------------------------------------------

struct TListKind {
    const char* Request;
    const char* Ret;      // nullptr: the "@Ret" column names it
    const char* Select;   // up to and without WHERE
    const char* Id;       // the list id column
    const char* FullName; // what name filters compare
    const char* Active;   // the active flag column, or nullptr
    const char* Scope;    // a fixed condition, or nullptr
    const char* Balance;  // the total balance in cents (TotalBalanceFilter), or nullptr
    bool HasDataExt;      // OwnerID asks for its DataExtRet
};

#define HEADER(t)                                                                                                      \
    t ".list_id AS \"ListID\", " t ".time_created AS \"TimeCreated\", " t ".time_modified AS \"TimeModified\", " t     \
      ".edit_sequence AS \"EditSequence\", "

constexpr const char* kCustomerSelect = "SELECT " HEADER(
    "c") "c.name AS \"Name\", c.full_name AS \"FullName\", c.is_active AS \"?IsActive\", "
         "p.list_id AS \"ParentRef/ListID\", p.full_name AS \"ParentRef/FullName\", c.sublevel AS \"#Sublevel\", "
         "c.company_name AS \"CompanyName\", c.salutation AS \"Salutation\", c.first_name AS \"FirstName\", "
         "c.middle_name AS \"MiddleName\", c.last_name AS \"LastName\", c.bill_addr1 AS \"BillAddress/Addr1\", "
         "c.bill_addr2 AS \"BillAddress/Addr2\", c.bill_addr3 AS \"BillAddress/Addr3\", c.bill_city AS "
         "\"BillAddress/City\", c.bill_state AS \"BillAddress/State\", c.bill_postal_code AS "
         "\"BillAddress/PostalCode\", "
         "c.bill_country AS \"BillAddress/Country\", c.ship_addr1 AS \"ShipAddress/Addr1\", c.ship_addr2 AS "
         "\"ShipAddress/Addr2\", c.ship_city AS \"ShipAddress/City\", c.ship_state AS \"ShipAddress/State\", "
         "c.ship_postal_code AS \"ShipAddress/PostalCode\", c.phone AS \"Phone\", c.alt_phone AS \"AltPhone\", "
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

constexpr const char* kSimpleSelect =
    "SELECT " HEADER("s") "s.name AS \"Name\", s.is_active AS \"?IsActive\", "
                          "s.payment_method_type AS \"PaymentMethodType\" FROM simple_lists s";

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
};

// ---- the transactions ----------------------------------------------------------

constexpr const char* kTxnTotal = "(t.subtotal_cents + t.sales_tax_total_cents)";
constexpr const char* kTxnPaid =
    "COALESCE((SELECT sum(a.amount_cents) FROM payment_applications a WHERE a.invoice_txn_id = t.txn_id), 0)";

std::string TxnSelect(const std::string& type) {
    std::string select =
        "SELECT t.txn_id AS \"TxnID\", t.time_created AS \"TimeCreated\", t.time_modified AS \"TimeModified\", "
        "t.edit_sequence AS \"EditSequence\", t.txn_number AS \"#TxnNumber\", c.list_id AS \"CustomerRef/ListID\", "
        "c.full_name AS \"CustomerRef/FullName\", k.list_id AS \"ClassRef/ListID\", k.full_name AS "
        "\"ClassRef/FullName\", t.txn_date AS \"TxnDate\", t.ref_number AS \"RefNumber\", c.bill_addr1 AS "
        "\"BillAddress/Addr1\", c.bill_addr2 AS \"BillAddress/Addr2\", c.bill_addr3 AS \"BillAddress/Addr3\", "
        "c.bill_city AS \"BillAddress/City\", c.bill_state AS \"BillAddress/State\", c.bill_postal_code AS "
        "\"BillAddress/PostalCode\", c.bill_country AS \"BillAddress/Country\", t.po_number AS \"PONumber\", "
        "te.list_id AS \"TermsRef/ListID\", te.name AS \"TermsRef/FullName\", t.due_date AS \"DueDate\", "
        "sr.list_id AS \"SalesRepRef/ListID\", sr.initial AS \"SalesRepRef/FullName\", t.ship_date AS "
        "\"ShipDate\", t.subtotal_cents AS \"$Subtotal\", ist.list_id AS \"ItemSalesTaxRef/ListID\", "
        "ist.full_name AS \"ItemSalesTaxRef/FullName\", t.sales_tax_percentage AS \"#SalesTaxPercentage\", "
        "t.sales_tax_total_cents AS \"$SalesTaxTotal\", ";
    if (type == "Invoice")
        select += std::string("-") + kTxnPaid + " AS \"$AppliedAmount\", " + kTxnTotal + " - " + kTxnPaid +
                  " AS \"$BalanceRemaining\", " + kTxnTotal + " <= " + kTxnPaid + " AS \"?IsPaid\", ";
    else
        select += std::string(kTxnTotal) + " AS \"$TotalAmount\", ";
    if (type == "SalesOrder")
        select += "t.is_manually_closed AS \"?IsManuallyClosed\", ";
    select += "t.memo AS \"Memo\", m.list_id AS \"CustomerMsgRef/ListID\", m.name AS \"CustomerMsgRef/FullName\" "
              "FROM txns t JOIN customers c ON c.list_id = t.customer_list_id "
              "LEFT JOIN classes k ON k.list_id = t.class_list_id LEFT JOIN terms te ON te.list_id = t.terms_list_id "
              "LEFT JOIN sales_reps sr ON sr.list_id = t.sales_rep_list_id "
              "LEFT JOIN items ist ON ist.list_id = t.item_sales_tax_list_id "
              "LEFT JOIN simple_lists m ON m.list_id = t.customer_msg_list_id";
    return select;
}

struct TTxnKind {
    const char* Request;
    const char* Type;
};
constexpr TTxnKind kTxns[] = {
    {"InvoiceQueryRq", "Invoice"}, {"EstimateQueryRq", "Estimate"}, {"SalesOrderQueryRq", "SalesOrder"}};

// ---- reading a request ---------------------------------------------------------

using TParameter = std::variant<std::int64_t, std::string>;

struct TSql {
    std::string Text;
    std::vector<TParameter> Parameters;
    void Where(const std::string& condition) { Text += " AND " + condition; }
    void Add(TParameter value) { Parameters.push_back(std::move(value)); }
};

TSqlStatement Prepare(TServerDatabase& company, const TSql& sql) {
    TSqlStatement statement = company.Prepare(sql.Text);
    int index = 1;
    for (const TParameter& parameter : sql.Parameters) {
        if (std::holds_alternative<std::int64_t>(parameter))
            statement.Bind(index++, std::get<std::int64_t>(parameter));
        else
            statement.Bind(index++, std::get<std::string>(parameter));
    }
    return statement;
}

[[noreturn]] void Invalid(const std::string& element, const std::string& request) {
    throw EBooksStatus(status_codes::kInvalidValue, "The value of " + element + " in " + request + " is not valid.");
}

std::string Text(const pugi::xml_node& node) { return node.text().get(); }

std::int64_t PositiveNumber(const pugi::xml_node& node, const std::string& request) {
    const std::string text = Text(node);
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(text) == 0)
        Invalid(node.name(), request);
    return std::stoll(text);
}

// Cents of an amount text ("12.34", "-5", "7.5").
std::int64_t Cents(const pugi::xml_node& node, const std::string& request) {
    const std::string text = Text(node);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(value > -1e13 && value < 1e13))
        Invalid(node.name(), request);
    return std::llround(value * 100);
}

// A "yyyy-mm-dd" date.
std::string DateText(const pugi::xml_node& node, const std::string& request) {
    const std::string text = Text(node);
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        text.find_first_not_of("0123456789-") != std::string::npos)
        Invalid(node.name(), request);
    return text;
}

std::string LikePattern(const std::string& criterion, const std::string& value, const std::string& request) {
    std::string escaped;
    for (char c : value) {
        if (c == '%' || c == '_' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    if (criterion == "StartsWith")
        return escaped + "%";
    if (criterion == "Contains")
        return "%" + escaped + "%";
    if (criterion == "EndsWith")
        return "%" + escaped;
    Invalid("MatchCriterion", request);
}

std::string Comparison(const pugi::xml_node& filter, const std::string& request) {
    const std::string op = Text(filter.child("Operator"));
    if (op == "LessThan")
        return "<";
    if (op == "LessThanEqual")
        return "<=";
    if (op == "Equal")
        return "=";
    if (op == "GreaterThan")
        return ">";
    if (op == "GreaterThanEqual")
        return ">=";
    Invalid("Operator", request);
}

// Keeps only the Ret children the request names with IncludeRetElement.
void KeepIncluded(pugi::xml_node ret, const std::set<std::string>& included) {
    if (included.empty())
        return;
    for (pugi::xml_node child = ret.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (!included.contains(child.name()))
            ret.remove_child(child);
        child = next;
    }
}

std::set<std::string> IncludedElements(const pugi::xml_node& request) {
    std::set<std::string> included;
    for (const pugi::xml_node& element : request.children("IncludeRetElement"))
        included.insert(Text(element));
    return included;
}

void CheckChildren(const pugi::xml_node& request, const std::set<std::string>& allowed) {
    for (const pugi::xml_node& child : request.children())
        if (child.type() == pugi::node_element && !allowed.contains(child.name()))
            throw EBooksStatus(status_codes::kRequestNotSupported, std::string("The element ") + child.name() +
                                                                       " is not supported in " + request.name() + ".");
}

void AppendDataExt(TServerDatabase& company, pugi::xml_node ret, const std::string& listId, const std::string& owner) {
    TSqlStatement ext = company.Prepare(
        "SELECT owner_id AS \"OwnerID\", name AS \"DataExtName\", 'STR255TYPE' AS \"DataExtType\", "
        "value AS \"DataExtValue\" FROM item_data_ext WHERE list_id = ?1 AND (?2 = '' OR owner_id = ?2) "
        "ORDER BY owner_id, name");
    ext.Bind(1, listId).Bind(2, owner == "0" ? std::string("0") : std::string());
    while (ext.Step())
        AppendRet(ext, ret, "DataExtRet");
}

void AppendGroupLines(TServerDatabase& company, pugi::xml_node ret, const std::string& listId) {
    TSqlStatement lines = company.Prepare(
        "SELECT i.list_id AS \"ItemRef/ListID\", i.full_name AS \"ItemRef/FullName\", g.quantity AS \"#Quantity\" "
        "FROM item_group_lines g JOIN items i ON i.list_id = g.item_list_id WHERE g.group_list_id = ?1 "
        "ORDER BY g.position");
    lines.Bind(1, listId);
    while (lines.Step())
        AppendRet(lines, ret, "ItemGroupLine");
}

void AnswerList(const TListKind& kind, TServerDatabase& company, const pugi::xml_node& request,
                pugi::xml_node response) {
    const std::string name = request.name();
    std::set<std::string> allowed = {"ListID",     "FullName",        "MaxReturned",      "ActiveStatus",
                                     "NameFilter", "NameRangeFilter", "IncludeRetElement"};
    if (kind.Balance)
        allowed.insert("TotalBalanceFilter");
    if (kind.HasDataExt)
        allowed.insert("OwnerID");
    CheckChildren(request, allowed);

    TSql sql{std::string(kind.Select) + " WHERE 1 = 1", {}};
    if (kind.Scope)
        sql.Where(kind.Scope);
    std::vector<std::string> ids;
    for (const pugi::xml_node& id : request.children("ListID"))
        ids.push_back(Text(id));
    std::vector<std::string> names;
    for (const pugi::xml_node& fullName : request.children("FullName"))
        names.push_back(Text(fullName));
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
        sql.Where("(" + any + ")");
    } else {
        const std::string active = request.child("ActiveStatus") ? Text(request.child("ActiveStatus")) : "ActiveOnly";
        if (active != "ActiveOnly" && active != "InactiveOnly" && active != "All")
            Invalid("ActiveStatus", name);
        if (kind.Active && active != "All")
            sql.Where(std::string(kind.Active) + (active == "ActiveOnly" ? " = 1" : " = 0"));
        if (const pugi::xml_node filter = request.child("NameFilter")) {
            sql.Where(std::string(kind.FullName) + " LIKE ? ESCAPE '\\'");
            sql.Add(LikePattern(Text(filter.child("MatchCriterion")), Text(filter.child("Name")), name));
        } else if (const pugi::xml_node range = request.child("NameRangeFilter")) {
            if (range.child("FromName") && !Text(range.child("FromName")).empty()) {
                sql.Where(std::string(kind.FullName) + " >= ? COLLATE NOCASE");
                sql.Add(Text(range.child("FromName")));
            }
            if (range.child("ToName") && !Text(range.child("ToName")).empty()) {
                sql.Where(std::string(kind.FullName) + " <= ? COLLATE NOCASE");
                sql.Add(Text(range.child("ToName")));
            }
        }
        if (const pugi::xml_node balance = request.child("TotalBalanceFilter")) {
            sql.Where(std::string(kind.Balance) + " " + Comparison(balance, name) + " ?");
            sql.Add(Cents(balance.child("Amount"), name));
        }
    }
    sql.Text += std::string(" ORDER BY ") + kind.FullName + " COLLATE NOCASE";
    if (const pugi::xml_node max = request.child("MaxReturned")) {
        sql.Text += " LIMIT ?";
        sql.Add(PositiveNumber(max, name));
    }
    const std::set<std::string> included = IncludedElements(request);
    const pugi::xml_node owner = request.child("OwnerID");
    if (owner && Text(owner) != "0")
        Invalid("OwnerID", name);
    TSqlStatement rows = Prepare(company, sql);
    while (rows.Step()) {
        pugi::xml_node ret = AppendRet(rows, response, kind.Ret ? kind.Ret : "");
        if (kind.HasDataExt && owner)
            AppendDataExt(company, ret, rows.Text(1), "0");
        if (std::string(ret.name()) == "ItemGroupRet")
            AppendGroupLines(company, ret, rows.Text(1));
        KeepIncluded(ret, included);
    }
}

void AppendTxnLines(TServerDatabase& company, pugi::xml_node ret, const std::string& type, const std::string& txnId) {
    TSqlStatement lines = company.Prepare(
        "SELECT l.txn_line_id AS \"TxnLineID\", i.list_id AS \"ItemRef/ListID\", i.full_name AS \"ItemRef/FullName\", "
        "l.description AS \"Desc\", l.quantity AS \"#Quantity\", l.rate_cents AS \"$Rate\", l.amount_cents AS "
        "\"$Amount\", tc.list_id AS \"SalesTaxCodeRef/ListID\", tc.name AS \"SalesTaxCodeRef/FullName\" "
        "FROM txn_lines l LEFT JOIN items i ON i.list_id = l.item_list_id "
        "LEFT JOIN sales_tax_codes tc ON tc.list_id = l.sales_tax_code_list_id WHERE l.txn_id = ?1 "
        "ORDER BY l.position");
    lines.Bind(1, txnId);
    while (lines.Step())
        AppendRet(lines, ret, type + "LineRet");
}

void AppendLinkedTxns(TServerDatabase& company, pugi::xml_node ret, const std::string& txnId) {
    TSqlStatement links = company.Prepare(
        "SELECT t.txn_id AS \"TxnID\", t.txn_type AS \"TxnType\", t.txn_date AS \"TxnDate\", t.ref_number AS "
        "\"RefNumber\", 'QUANTYPE' AS \"LinkType\", t.subtotal_cents + t.sales_tax_total_cents AS \"$Amount\" "
        "FROM txn_links k JOIN txns t ON t.txn_id = CASE WHEN k.from_txn_id = ?1 THEN k.to_txn_id ELSE k.from_txn_id "
        "END WHERE k.from_txn_id = ?1 OR k.to_txn_id = ?1 ORDER BY t.txn_date, t.txn_id");
    links.Bind(1, txnId);
    while (links.Step())
        AppendRet(links, ret, "LinkedTxn");
}

bool IsTrue(const pugi::xml_node& node, const std::string& request) {
    const std::string text = Text(node);
    if (text == "true")
        return true;
    if (text == "false" || text.empty())
        return false;
    Invalid(node.name(), request);
}

void AnswerTxns(const TTxnKind& kind, TServerDatabase& company, const pugi::xml_node& request,
                pugi::xml_node response) {
    const std::string name = request.name();
    const std::string type = kind.Type;
    std::set<std::string> allowed = {
        "TxnID",           "RefNumber",          "MaxReturned",      "TxnDateRangeFilter", "EntityFilter",
        "RefNumberFilter", "TotalBalanceFilter", "IncludeLineItems", "IncludeLinkedTxns",  "IncludeRetElement"};
    if (type == "Invoice")
        allowed.insert("PaidStatus");
    CheckChildren(request, allowed);
    TSql sql{TxnSelect(type) + " WHERE t.txn_type = ?", {type}};
    std::vector<std::string> ids;
    for (const pugi::xml_node& id : request.children("TxnID"))
        ids.push_back(Text(id));
    std::vector<std::string> refs;
    for (const pugi::xml_node& ref : request.children("RefNumber"))
        refs.push_back(Text(ref));
    if (!ids.empty() || !refs.empty()) {
        std::string any;
        for (const std::string& id : ids) {
            any += std::string(any.empty() ? "" : " OR ") + "t.txn_id = ? COLLATE NOCASE";
            sql.Add(id);
        }
        for (const std::string& ref : refs) {
            any += std::string(any.empty() ? "" : " OR ") + "t.ref_number = ?";
            sql.Add(ref);
        }
        sql.Where("(" + any + ")");
    } else {
        if (const pugi::xml_node dates = request.child("TxnDateRangeFilter")) {
            if (dates.child("FromTxnDate")) {
                sql.Where("t.txn_date >= ?");
                sql.Add(DateText(dates.child("FromTxnDate"), name));
            }
            if (dates.child("ToTxnDate")) {
                sql.Where("t.txn_date <= ?");
                sql.Add(DateText(dates.child("ToTxnDate"), name));
            }
        }
        if (const pugi::xml_node entity = request.child("EntityFilter")) {
            if (entity.child("ListID")) {
                sql.Where("c.list_id = ? COLLATE NOCASE");
                sql.Add(Text(entity.child("ListID")));
            } else if (entity.child("FullName")) {
                sql.Where("c.full_name = ? COLLATE NOCASE");
                sql.Add(Text(entity.child("FullName")));
            } else {
                Invalid("EntityFilter", name);
            }
        }
        if (const pugi::xml_node filter = request.child("RefNumberFilter")) {
            sql.Where("t.ref_number LIKE ? ESCAPE '\\'");
            sql.Add(LikePattern(Text(filter.child("MatchCriterion")), Text(filter.child("RefNumber")), name));
        }
        if (const pugi::xml_node paid = request.child("PaidStatus")) {
            const std::string status = Text(paid);
            if (status == "PaidOnly")
                sql.Where(std::string(kTxnTotal) + " <= " + kTxnPaid);
            else if (status == "NotPaidOnly")
                sql.Where(std::string(kTxnTotal) + " > " + kTxnPaid);
            else if (status != "All")
                Invalid("PaidStatus", name);
        }
        if (const pugi::xml_node balance = request.child("TotalBalanceFilter")) {
            sql.Where(std::string(kTxnTotal) + " " + Comparison(balance, name) + " ?");
            sql.Add(Cents(balance.child("Amount"), name));
        }
    }
    sql.Text += " ORDER BY t.txn_date, t.txn_number";
    if (const pugi::xml_node max = request.child("MaxReturned")) {
        sql.Text += " LIMIT ?";
        sql.Add(PositiveNumber(max, name));
    }
    const bool lines = IsTrue(request.child("IncludeLineItems"), name);
    const bool linked = IsTrue(request.child("IncludeLinkedTxns"), name);
    const std::set<std::string> included = IncludedElements(request);
    TSqlStatement rows = Prepare(company, sql);
    while (rows.Step()) {
        pugi::xml_node ret = AppendRet(rows, response, type + "Ret");
        const std::string txnId = rows.Text(0);
        if (linked)
            AppendLinkedTxns(company, ret, txnId);
        if (lines)
            AppendTxnLines(company, ret, type, txnId);
        KeepIncluded(ret, included);
    }
}

// ---- the company -----------------------------------------------------------------

void AnswerCompany(TServerDatabase& company, const pugi::xml_node& request, pugi::xml_node response) {
    CheckChildren(request, {"IncludeRetElement"});
    TSqlStatement row = company.Prepare(
        "SELECT name AS \"CompanyName\", legal_name AS \"LegalCompanyName\", addr1 AS \"Address/Addr1\", addr2 AS "
        "\"Address/Addr2\", addr3 AS \"Address/Addr3\", addr4 AS \"Address/Addr4\", city AS \"Address/City\", "
        "state AS \"Address/State\", postal_code AS \"Address/PostalCode\", country AS \"Address/Country\", "
        "phone AS \"Phone\", fax AS \"Fax\", email AS \"Email\", web_site AS \"CompanyWebSite\" FROM company");
    if (!row.Step())
        throw EBooksStatus(status_codes::kWrongCompanyFile, "The company file holds no company.");
    KeepIncluded(AppendRet(row, response, "CompanyRet"), IncludedElements(request));
}

// ---- adding a transaction made from another ----------------------------------------

// A new id in the package's form, from the file's counter of that name.
std::int64_t NextCounter(TServerDatabase& company, const std::string& name) {
    TSqlStatement next = company.Prepare("UPDATE counters SET value = value + 1 WHERE name = ?1 RETURNING value");
    next.Bind(1, name);
    if (!next.Step())
        throw EBooksStatus(status_codes::kCompanyFileFailed, "The company file has no counter " + name + ".");
    return next.Int64(0);
}

std::string CustomerIdOf(TServerDatabase& company, const pugi::xml_node& ref, const std::string& request) {
    TSqlStatement find =
        company.Prepare("SELECT list_id FROM customers WHERE (?1 <> '' AND list_id = ?1 COLLATE NOCASE) OR "
                        "(?1 = '' AND full_name = ?2 COLLATE NOCASE)");
    find.Bind(1, Text(ref.child("ListID"))).Bind(2, Text(ref.child("FullName")));
    if (!ref || !find.Step())
        throw EBooksStatus(status_codes::kObjectNotFound,
                           "The customer named in CustomerRef of " + request + " does not exist.");
    return find.Text(0);
}

void AnswerTxnAdd(const std::string& type, TServerDatabase& company, const pugi::xml_node& request,
                  pugi::xml_node response) {
    const std::string name = request.name();
    const pugi::xml_node add = request.child((type + "Add").c_str());
    if (!add)
        throw EBooksStatus(status_codes::kNotQBXML, name + " holds no " + type + "Add.");
    std::set<std::string> allowed = {"CustomerRef", "TxnDate", "RefNumber", "PONumber", "Memo"};
    if (type != "Estimate")
        allowed.insert("LinkToTxnID");
    CheckChildren(add, allowed);

    TSqlTransaction transaction(company);
    const std::string customer = CustomerIdOf(company, add.child("CustomerRef"), name);
    const std::string source = Text(add.child("LinkToTxnID"));
    if (!source.empty()) {
        TSqlStatement exists = company.Prepare("SELECT txn_id FROM txns WHERE txn_id = ?1 COLLATE NOCASE");
        exists.Bind(1, source);
        if (!exists.Step())
            throw EBooksStatus(status_codes::kObjectNotFound, "The transaction " + source + " does not exist.");
        TSqlStatement linked = company.Prepare("SELECT t.txn_id FROM txn_links k JOIN txns t ON t.txn_id = k.to_txn_id "
                                               "WHERE k.from_txn_id = ?1 COLLATE NOCASE AND t.txn_type = ?2");
        linked.Bind(1, source).Bind(2, type);
        if (linked.Step())
            throw EBooksStatus(status_codes::kAlreadyLinked,
                               "The transaction " + source + " is linked to a " + type + " already.");
    }
    const std::int64_t number = NextCounter(company, "txn_number");
    const std::string txnId =
        Format("%llX-%010lld", static_cast<long long>(NextCounter(company, "txn_id")), static_cast<long long>(number));
    std::string ref = Text(add.child("RefNumber"));
    if (ref.empty())
        ref = std::to_string(NextCounter(company, type));
    const std::string date = add.child("TxnDate") ? DateText(add.child("TxnDate"), name) : std::string();
    TSqlStatement insert = company.Prepare(
        "INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, terms_list_id, "
        "sales_rep_list_id, item_sales_tax_list_id, po_number, memo, sales_tax_percentage, time_created, "
        "time_modified, edit_sequence) "
        "SELECT ?1, ?2, ?3, ?4, CASE WHEN ?5 = '' THEN date('now', 'localtime') ELSE ?5 END, c.list_id, "
        "c.terms_list_id, c.sales_rep_list_id, c.item_sales_tax_list_id, ?6, ?7, CASE WHEN "
        "c.sales_tax_code_list_id = '80000001-1250000001' THEN 7.25 ELSE 0 END, "
        "strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime'), strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime'), "
        "CAST(strftime('%s', 'now') AS TEXT) FROM customers c WHERE c.list_id = ?8");
    insert.Bind(1, txnId).Bind(2, type).Bind(3, number).Bind(4, ref).Bind(5, date);
    insert.Bind(6, Text(add.child("PONumber"))).Bind(7, Text(add.child("Memo"))).Bind(8, customer);
    insert.Execute();
    if (!source.empty()) {
        TSqlStatement copy = company.Prepare(
            "INSERT INTO txn_lines (txn_id, position, txn_line_id, item_list_id, description, quantity, rate_cents, "
            "amount_cents, sales_tax_code_list_id) SELECT ?1, position, ?1 || '-' || (position + 1), item_list_id, "
            "description, quantity, rate_cents, amount_cents, sales_tax_code_list_id FROM txn_lines "
            "WHERE txn_id = ?2 COLLATE NOCASE");
        copy.Bind(1, txnId).Bind(2, source);
        copy.Execute();
        TSqlStatement totals = company.Prepare(
            "UPDATE txns SET subtotal_cents = s.subtotal_cents, sales_tax_total_cents = s.sales_tax_total_cents, "
            "class_list_id = s.class_list_id FROM (SELECT subtotal_cents, sales_tax_total_cents, class_list_id "
            "FROM txns WHERE txn_id = ?2 COLLATE NOCASE) AS s WHERE txns.txn_id = ?1");
        totals.Bind(1, txnId).Bind(2, source);
        totals.Execute();
        TSqlStatement link = company.Prepare(
            "INSERT INTO txn_links (from_txn_id, to_txn_id) SELECT txn_id, ?1 FROM txns WHERE txn_id = ?2 COLLATE "
            "NOCASE");
        link.Bind(1, txnId).Bind(2, source);
        link.Execute();
    }
    transaction.Commit();
    TSql sql{TxnSelect(type) + " WHERE t.txn_id = ?", {txnId}};
    TSqlStatement row = Prepare(company, sql);
    if (row.Step()) {
        pugi::xml_node ret = AppendRet(row, response, type + "Ret");
        AppendLinkedTxns(company, ret, txnId);
        AppendTxnLines(company, ret, type, txnId);
    }
}

template <std::size_t N> TBooksHandler ListHandler() {
    return [](TServerDatabase& company, const pugi::xml_node& request, pugi::xml_node response) {
        AnswerList(kLists[N], company, request, response);
    };
}
template <std::size_t N> TBooksHandler TxnHandler() {
    return [](TServerDatabase& company, const pugi::xml_node& request, pugi::xml_node response) {
        AnswerTxns(kTxns[N], company, request, response);
    };
}

struct TEntry {
    const char* Request;
    TBooksHandler Handler;
};

const std::vector<TEntry>& Handlers() {
    static const std::vector<TEntry> handlers = [] {
        std::vector<TEntry> all = {
            {"CompanyQueryRq", &AnswerCompany},
            {"InvoiceAddRq",
             [](TServerDatabase& c, const pugi::xml_node& r, pugi::xml_node s) { AnswerTxnAdd("Invoice", c, r, s); }},
            {"SalesOrderAddRq", [](TServerDatabase& c, const pugi::xml_node& r,
                                   pugi::xml_node s) { AnswerTxnAdd("SalesOrder", c, r, s); }},
            {"EstimateAddRq",
             [](TServerDatabase& c, const pugi::xml_node& r, pugi::xml_node s) { AnswerTxnAdd("Estimate", c, r, s); }},
        };
        const TBooksHandler lists[] = {ListHandler<0>(),  ListHandler<1>(), ListHandler<2>(),  ListHandler<3>(),
                                       ListHandler<4>(),  ListHandler<5>(), ListHandler<6>(),  ListHandler<7>(),
                                       ListHandler<8>(),  ListHandler<9>(), ListHandler<10>(), ListHandler<11>(),
                                       ListHandler<12>(), ListHandler<13>()};
        static_assert(std::size(kLists) == 14);
        for (std::size_t i = 0; i < std::size(kLists); ++i)
            all.push_back({kLists[i].Request, lists[i]});
        const TBooksHandler txns[] = {TxnHandler<0>(), TxnHandler<1>(), TxnHandler<2>()};
        for (std::size_t i = 0; i < std::size(kTxns); ++i)
            all.push_back({kTxns[i].Request, txns[i]});
        return all;
    }();
    return handlers;
}

} // namespace

TBooksHandler FindBooksHandler(const std::string& requestName) {
    for (const TEntry& entry : Handlers())
        if (requestName == entry.Request)
            return entry.Handler;
    return nullptr;
}

} // namespace torvane::books
