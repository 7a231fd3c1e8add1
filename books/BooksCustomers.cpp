/*
 * Answers the requests that add and change customers. Both handlers check the element names, open
 * a transaction, work out where the customer stands in the tree of customers and jobs, and write
 * the row's name, parent and edit sequence. A shared writer then updates the remaining columns one
 * by one from the elements sent. The answer is built from the list id after the commit, and an
 * exception before that point skips the commit.
 */
#include "BooksCustomers.h"

#include <optional>

#include "books/BooksCardNumbers.h"
#include "books/BooksChanges.h"
#include "books/BooksColumns.h"
#include "books/BooksHandlers.h"
#include "books/BooksRequest.h"
#include "books/BooksStatus.h"
#include "platform/SysUtils.h"

namespace torvane::books {

using server::TServerDatabase;
using server::TSqlStatement;
using server::TSqlTransaction;

namespace {

// Elements and the columns they fill (the package's own names).
constexpr TColumn kTexts[] = {{"CompanyName", "company_name"},
                              {"Salutation", "salutation"},
                              {"FirstName", "first_name"},
                              {"MiddleName", "middle_name"},
                              {"LastName", "last_name"},
                              {"Phone", "phone"},
                              {"AltPhone", "alt_phone"},
                              {"Fax", "fax"},
                              {"Email", "email"},
                              {"Contact", "contact"},
                              {"AltContact", "alt_contact"},
                              {"ResaleNumber", "resale_number"},
                              {"AccountNumber", "account_number"}};
// A sales rep is looked up by its initial and an item by its full name; the other lists are looked
// up by name.
constexpr TRefColumn kRefs[] = {{"CustomerTypeRef", "customer_type_list_id", "simple_lists", "name"},
                                {"TermsRef", "terms_list_id", "terms", "name"},
                                {"SalesRepRef", "sales_rep_list_id", "sales_reps", "initial"},
                                {"SalesTaxCodeRef", "sales_tax_code_list_id", "sales_tax_codes", "name"},
                                {"ItemSalesTaxRef", "item_sales_tax_list_id", "items", "full_name"},
                                {"PreferredPaymentMethodRef", "payment_method_list_id", "simple_lists", "name"},
                                {"PriceLevelRef", "price_level_list_id", "price_levels", "name"}};
// The card number itself is kept sealed (BooksCardNumbers.h).
constexpr TColumn kCardTexts[] = {
    {"NameOnCard", "card_name"}, {"CreditCardAddress", "card_address"}, {"CreditCardPostalCode", "card_postal_code"}};

// Built from the tables above, so a new row in kTexts or kRefs is both accepted here and written
// by ApplyFields. OpenBalance is listed for an add only, since ApplyFields does not tell the two
// requests apart.
std::set<std::string> Allowed(bool add) {
    std::set<std::string> allowed = {"Name",        "IsActive",    "ParentRef",     "BillAddress",
                                     "ShipAddress", "CreditLimit", "CreditCardInfo"};
    for (const TColumn& text : kTexts)
        allowed.insert(text.Element);
    for (const TRefColumn& ref : kRefs)
        allowed.insert(ref.Element);
    if (add)
        allowed.insert({"OpenBalance", "OpenBalanceDate"});
    else
        allowed.insert({"ListID", "EditSequence"});
    return allowed;
}

// SQL cannot bind a column name, so it is pasted into the statement: column must come from the
// tables above or a literal, never from the request. No value writes NULL, while an empty text is
// stored as an empty text.
void SetCustomerColumn(TServerDatabase& company, const std::string& listId, const std::string& column,
                       const std::optional<std::string>& value) {
    TSqlStatement update = company.Prepare("UPDATE customers SET " + column + " = ?1 WHERE list_id = ?2");
    if (value)
        update.Bind(1, *value);
    else
        update.BindNull(1);
    update.Bind(2, listId).Execute();
}

// The same for whole numbers: amounts go in as cents and is_active as 1 or 0. The rule about the
// column name holds here too.
void SetNumber(TServerDatabase& company, const std::string& listId, const std::string& column,
               std::optional<std::int64_t> value) {
    TSqlStatement update = company.Prepare("UPDATE customers SET " + column + " = ?1 WHERE list_id = ?2");
    if (value)
        update.Bind(1, *value);
    else
        update.BindNull(1);
    update.Bind(2, listId).Execute();
}

// Replaces the address as a whole: all eight columns are written, so an aggregate holding only
// City does not leave the old Addr1 beside the new city. The array parameter is bound to eight
// rows; a table of another length does not compile.
void SetAddress(TServerDatabase& company, const std::string& listId, const pugi::xml_node& address,
                const TColumn (&columns)[8]) {
    std::set<std::string> allowed;
    for (const TColumn& line : columns)
        allowed.insert(line.Element);
    CheckChildren(address, allowed);
    for (const TColumn& line : columns)
        SetCustomerColumn(company, listId, line.Column, Text(address.child(line.Element)));
}

// The expiry month or year of a card: a whole number, none when absent.
std::optional<std::int64_t> Expiry(const pugi::xml_node& node, const std::string& request) {
    return node ? std::optional<std::int64_t>(PositiveNumber(node, request)) : std::nullopt;
}

// Writes the elements the node holds, the name and parent apart.
void ApplyFields(TServerDatabase& company, const pugi::xml_node& node, const std::string& listId,
                 const std::string& request) {
    // An element that is absent leaves its column as it was, and one that is present is written
    // even when empty. A change can therefore send just the fields it means to alter.
    for (const TColumn& text : kTexts)
        if (const pugi::xml_node element = node.child(text.Element))
            SetCustomerColumn(company, listId, text.Column, Text(element));
    for (const TRefColumn& ref : kRefs)
        if (const pugi::xml_node element = node.child(ref.Element)) {
            // An empty id means that the request clears the reference; the column then becomes
            // NULL instead of holding an empty id.
            const std::string id = ReferencedId(company, element, ref.Table, ref.NameColumn, request);
            SetCustomerColumn(company, listId, ref.Column, id.empty() ? std::nullopt : std::optional<std::string>(id));
        }
    if (const pugi::xml_node active = node.child("IsActive"))
        SetNumber(company, listId, "is_active", IsTrue(active, request) ? 1 : 0);
    if (const pugi::xml_node address = node.child("BillAddress"))
        SetAddress(company, listId, address, kBillAddress);
    if (const pugi::xml_node address = node.child("ShipAddress"))
        SetAddress(company, listId, address, kShipAddress);
    if (const pugi::xml_node limit = node.child("CreditLimit"))
        SetNumber(company, listId, "credit_limit_cents", Cents(limit, request));
    if (const pugi::xml_node balance = node.child("OpenBalance"))
        SetNumber(company, listId, "balance_cents", Cents(balance, request));
    // The date is not stored; DateText is called only for what it may raise.
    if (const pugi::xml_node date = node.child("OpenBalanceDate"))
        DateText(date, request);
    if (const pugi::xml_node card = node.child("CreditCardInfo")) {
        CheckChildren(card, {"CreditCardNumber", "ExpirationMonth", "ExpirationYear", "NameOnCard", "CreditCardAddress",
                             "CreditCardPostalCode"});
        // Like an address, the card is replaced as a whole: each of its columns is written
        // whichever parts were sent, so details of an earlier card do not stay beside a new
        // number. A missing month or year becomes NULL.
        for (const TColumn& text : kCardTexts)
            SetCustomerColumn(company, listId, text.Column, Text(card.child(text.Element)));
        SetCustomerColumn(company, listId, "card_number", SealCardNumber(Text(card.child("CreditCardNumber"))));
        SetNumber(company, listId, "card_exp_month", Expiry(card.child("ExpirationMonth"), request));
        SetNumber(company, listId, "card_exp_year", Expiry(card.child("ExpirationYear"), request));
    }
}

// The longest customer name and full name (a job's with its parents') the
// company file keeps, in characters.
constexpr std::size_t kMaxCustomerNameChars = 41;
// Five names of the full 41 characters with the four colons between them still fit: 5 * 41 + 4 =
// 209.
constexpr std::size_t kMaxCustomerFullNameChars = 209;

// Counts the bytes that do not continue a UTF-8 sequence (those not of the form 10xxxxxx). "é" is
// the bytes C3 A9: C3 counts, A9 does not, which gives one character.
std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A customer's position in the tree. At the top level ParentId is empty, FullName is the plain
// name and Sublevel is 0.
struct TPlace {
    std::string ParentId;
    std::string FullName;
    std::int64_t Sublevel = 0;
};

// Where a customer of that name under that parent stands; 805 when another
// customer has the full name.
TPlace PlaceOf(TServerDatabase& company, const std::string& name, const std::string& parentId, const std::string& self,
               const std::string& request) {
    if (Trim(name).empty())
        throw EBooksStatus(qb_codes::kInvalidValue, request + " names no customer name.");
    // The colon joins the names in a full name, so a name holding one could not be told from a
    // parent and its job.
    if (name.find(':') != std::string::npos)
        Invalid("Name", request);
    if (CharacterCount(name) > kMaxCustomerNameChars)
        throw EBooksStatus(qb_codes::kInvalidValue,
                           Format("%s: the customer name is longer than %zu characters, the most the company file "
                                  "keeps.",
                                  request.c_str(), kMaxCustomerNameChars));
    TPlace place{parentId, name, 0};
    if (!parentId.empty()) {
        TSqlStatement parent = company.Prepare("SELECT full_name, sublevel FROM customers WHERE list_id = ?1");
        parent.Bind(1, parentId);
        // The parent's row must exist: its id comes from ReferencedId, which raises when nothing
        // matches, or from the parent stored with the customer being changed.
        parent.Step();
        // "Kitchen" under the top-level "Smith" becomes "Smith:Kitchen" at sublevel 1. Only the
        // direct parent is read, because its full name already holds those above it.
        place.FullName = parent.Text(0) + ":" + name;
        place.Sublevel = parent.Int64(1) + 1;
        if (CharacterCount(place.FullName) > kMaxCustomerFullNameChars)
            throw EBooksStatus(qb_codes::kInvalidValue,
                               Format("%s: the job's full name (with its parents' names) is longer than %zu "
                                      "characters, the most the company file keeps.",
                                      request.c_str(), kMaxCustomerFullNameChars));
    }
    TSqlStatement taken =
        company.Prepare("SELECT 1 FROM customers WHERE full_name = ?1 COLLATE NOCASE AND list_id <> ?2");
    // Full names are compared, so two customers may each have a job "Kitchen". Leaving out self
    // lets a change keep the customer's own name; for an add it is the new id.
    taken.Bind(1, place.FullName).Bind(2, self);
    if (taken.Step())
        throw EBooksStatus(qb_codes::kNameInUse,
                           "The name \"" + place.FullName + "\" of the list element is already in use.");
    return place;
}

void AnswerCustomerAdd(TServerDatabase& company, const pugi::xml_node& request, TBooksResponse& response) {
    const std::string name = request.name();
    const pugi::xml_node add = request.child("CustomerAdd");
    if (!add)
        throw EBooksStatus(qb_codes::kNotQBXML, name + " holds no CustomerAdd.");
    CheckChildren(add, Allowed(true));
    // Opened before the parent lookup, the new id and the name check, so that these and the writes
    // belong to one transaction.
    TSqlTransaction transaction(company);
    const std::string parentId = ReferencedId(company, add.child("ParentRef"), "customers", "full_name", name);
    // stoll needs FirstEditSequence to start with a decimal number and throws otherwise. The row's
    // own edit sequence comes from a second call below, so the two numbers need not be equal.
    const std::string listId = NewId(company, "list_id", std::stoll(FirstEditSequence()));
    const TPlace place = PlaceOf(company, Text(add.child("Name")), parentId, listId, name);
    TSqlStatement insert = company.Prepare(
        "INSERT INTO customers (list_id, name, full_name, parent_list_id, sublevel, time_created, time_modified, "
        "edit_sequence) VALUES (?1, ?2, ?3, NULLIF(?4, ''), ?5, strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime'), "
        "strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime'), ?6)");
    insert.Bind(1, listId).Bind(2, Text(add.child("Name"))).Bind(3, place.FullName).Bind(4, parentId);
    // The row has to exist before ApplyFields runs, since that only issues UPDATE statements,
    // which would match nothing.
    insert.Bind(5, place.Sublevel).Bind(6, FirstEditSequence()).Execute();
    ApplyFields(company, add, listId, name);
    transaction.Commit();
    AppendCustomerRet(company, response, listId);
}

void AnswerCustomerMod(TServerDatabase& company, const pugi::xml_node& request, TBooksResponse& response) {
    const std::string name = request.name();
    const pugi::xml_node mod = request.child("CustomerMod");
    if (!mod)
        throw EBooksStatus(qb_codes::kNotQBXML, name + " holds no CustomerMod.");
    CheckChildren(mod, Allowed(false));
    TSqlTransaction transaction(company);
    TSqlStatement row = company.Prepare("SELECT list_id, edit_sequence, name, COALESCE(parent_list_id, ''), full_name, "
                                        "sublevel FROM customers WHERE list_id = ?1 COLLATE NOCASE");
    row.Bind(1, Text(mod.child("ListID")));
    // At most 40 bytes of the ListID sent are repeated in the message.
    if (!row.Step())
        throw EBooksStatus(qb_codes::kObjectNotFound,
                           "The customer " + Text(mod.child("ListID")).substr(0, 40) + " does not exist.");
    // The request's ListID was matched without case, but the updates below compare list_id
    // exactly, so they use the spelling stored in the row.
    const std::string listId = row.Text(0);
    // Tested before anything is written: a client working from an outdated copy is refused and
    // does not overwrite a newer change.
    CheckEditSequence(row.Text(1), mod.child("EditSequence"), name);
    const std::string oldFullName = row.Text(4);
    const std::int64_t oldSublevel = row.Int64(5);
    // Without a Name or ParentRef the stored values stand. A ParentRef that resolves to the empty
    // text moves the customer to the top level.
    const std::string newName = mod.child("Name") ? Text(mod.child("Name")) : row.Text(2);
    const std::string parentId = mod.child("ParentRef")
                                     ? ReferencedId(company, mod.child("ParentRef"), "customers", "full_name", name)
                                     : row.Text(3);
    const TPlace place = PlaceOf(company, newName, parentId, listId, name);
    // The new full name starts with the old one and a colon exactly when the new parent is the
    // customer itself or one of its jobs. Moving "Smith" under "Smith:Kitchen" gives
    // "Smith:Kitchen:Smith", whose first 6 characters are "Smith:". The colon keeps "Smithson"
    // from matching.
    if (SameTextAscii(place.FullName.substr(0, oldFullName.size() + 1), oldFullName + ":"))
        throw EBooksStatus(qb_codes::kInvalidValue, "A customer cannot be a job of its own jobs.");
    // Both a new name and a new parent change the full name, and every job below carries it as a
    // prefix. Without this step the jobs would keep the old prefix.
    if (place.FullName != oldFullName) {
        // The jobs move with their customer.
        TSqlStatement jobs = company.Prepare(
            "UPDATE customers SET full_name = ?1 || substr(full_name, length(?2) + 1), sublevel = sublevel + ?3 "
            "WHERE substr(full_name, 1, length(?2) + 1) = ?2 || ':' COLLATE NOCASE");
        // Renaming "Smith" to "Jones" keeps ":Kitchen", the text from character 6 on, and makes
        // "Jones:Kitchen". Jobs at every depth match and shift by the same number of levels. The
        // customer's own row has no colon after the name, so it is left to the update below.
        jobs.Bind(1, place.FullName).Bind(2, oldFullName).Bind(3, place.Sublevel - oldSublevel).Execute();
    }
    TSqlStatement update = company.Prepare(
        "UPDATE customers SET name = ?1, full_name = ?2, parent_list_id = NULLIF(?3, ''), sublevel = ?4, "
        "edit_sequence = ?5, time_modified = strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime') WHERE list_id = ?6");
    update.Bind(1, newName).Bind(2, place.FullName).Bind(3, parentId).Bind(4, place.Sublevel);
    // The new sequence is derived from the stored one, so the next change must name the value this
    // update writes.
    update.Bind(5, NextEditSequence(row.Text(1))).Bind(6, listId).Execute();
    ApplyFields(company, mod, listId, name);
    transaction.Commit();
    AppendCustomerRet(company, response, listId);
}

} // namespace

// The handlers are local to this unit, so this table is how a request name reaches them.
std::vector<TBooksHandlerEntry> BooksCustomerHandlers() {
    return {{"CustomerAddRq", &AnswerCustomerAdd}, {"CustomerModRq", &AnswerCustomerMod}};
}

} // namespace torvane::books
