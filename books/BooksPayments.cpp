/*
 * Answers the requests that add and query received payments. An add checks the whole request,
 * stores the payment, its applications and the customer's lowered balance in one transaction, then
 * reads the stored row back for the answer. A query only builds its SQL here; its rows go through
 * the same AppendPayments, so both answers have one shape. No invoice balance is stored: the
 * selects work it out from payment_applications, so inserting an application row is what lowers
 * it. AppendPayments relies on the column order of kPaymentSelect.
 */
#include "BooksPayments.h"

#include <map>
#include <sstream>

#include "books/BooksChanges.h"
#include "books/BooksHandlers.h"
#include "books/BooksKeyedQueries.h"
#include "books/BooksRequest.h"
#include "books/BooksRetWriter.h"
#include "books/BooksStatus.h"
#include "platform/SysUtils.h"
#include "sales/core/QBValues.h"

namespace torvane::books {

using server::TServerDatabase;
using server::TSqlStatement;
using server::TSqlTransaction;

namespace {

// TxnID must stay the first column, because AppendPayments finds a payment's applications and card
// result by it, and the card columns must stay right before UnusedPayment. UnusedPayment is the
// total less what was applied: 10000 cents with applications of 6000 and 2500 leaves 1500, and
// COALESCE makes it the whole total when nothing was applied. The closing WHERE 1 = 1 lets callers
// append conditions with AND.
constexpr const char* kPaymentSelect =
    "SELECT p.txn_id AS \"TxnID\", p.time_created AS \"TimeCreated\", p.time_modified AS \"TimeModified\", "
    "p.edit_sequence AS \"EditSequence\", p.txn_number AS \"#TxnNumber\", c.list_id AS \"CustomerRef/ListID\", "
    "c.full_name AS \"CustomerRef/FullName\", p.txn_date AS \"TxnDate\", p.ref_number AS \"RefNumber\", "
    "p.total_amount_cents AS \"$TotalAmount\", pm.list_id AS \"PaymentMethodRef/ListID\", pm.name AS "
    "\"PaymentMethodRef/FullName\", p.memo AS \"Memo\", "
    "p.card_number AS \"CreditCardTxnInfo/CreditCardTxnInputInfo/CreditCardNumber\", "
    "p.card_exp_month AS \"#CreditCardTxnInfo/CreditCardTxnInputInfo/ExpirationMonth\", "
    "p.card_exp_year AS \"#CreditCardTxnInfo/CreditCardTxnInputInfo/ExpirationYear\", "
    "p.card_name AS \"CreditCardTxnInfo/CreditCardTxnInputInfo/NameOnCard\", "
    "p.card_address AS \"CreditCardTxnInfo/CreditCardTxnInputInfo/CreditCardAddress\", "
    "p.card_postal_code AS \"CreditCardTxnInfo/CreditCardTxnInputInfo/CreditCardPostalCode\", "
    "p.total_amount_cents - COALESCE((SELECT sum(a.amount_cents) FROM "
    "payment_applications a WHERE a.payment_txn_id = p.txn_id), 0) AS \"$UnusedPayment\" "
    "FROM payments p JOIN customers c ON c.list_id = p.customer_list_id "
    "LEFT JOIN simple_lists pm ON pm.list_id = p.payment_method_list_id WHERE 1 = 1";

// BalanceRemaining subtracts the applications of every payment to the invoice, not just this
// one's, so it is the balance at the time of the query. An invoice of 10000 cents paid with 4000
// and later 1000 shows 5000 under both payments.
constexpr const char* kApplicationSelect =
    "SELECT t.txn_id AS \"TxnID\", t.txn_type AS \"TxnType\", t.txn_date AS \"TxnDate\", t.ref_number AS "
    "\"RefNumber\", t.subtotal_cents + t.sales_tax_total_cents - COALESCE((SELECT sum(b.amount_cents) FROM "
    "payment_applications b WHERE b.invoice_txn_id = t.txn_id), 0) AS \"$BalanceRemaining\", a.amount_cents AS "
    "\"$Amount\" FROM payment_applications a JOIN txns t ON t.txn_id = a.invoice_txn_id WHERE a.payment_txn_id = ?1 "
    "ORDER BY a.position";

// The merchant service's answer as the package has always sent it: parsed
// into CreditCardTxnInfo and written back as pugixml writes it.
std::string NormalizedMarkup(const std::string& markup) {
    pugi::xml_document document;
    pugi::xml_node card = document.append_child("CreditCardTxnInfo");
    // The stored text is a fragment, so it is parsed as children of a wrapper node that exists
    // only here.
    card.append_buffer(markup.data(), markup.size());
    std::ostringstream out;
    // Only the children are printed, since the caller has the CreditCardTxnInfo aggregate open
    // already. The raw format adds no indentation or line breaks.
    for (const pugi::xml_node& child : card.children())
        child.print(out, "", pugi::format_raw);
    return out.str();
}

// Appends the payments the statement selects (kPaymentSelect) with their
// applications.
void AppendPayments(TServerDatabase& company, TSqlStatement& rows, TBooksResponse& response, const TNameSet& included) {
    // Both statements are prepared once and then reset and bound again for each payment.
    TSqlStatement applications = company.Prepare(kApplicationSelect);
    TSqlStatement cardResult = company.Prepare("SELECT card_result FROM payments WHERE txn_id = ?1");
    TXmlWriter& out = response.Results();
    TRetWriter ret(rows, "ReceivePaymentRet");
    TRetWriter applied(applications, "AppliedToTxnRet");
    // The merchant service's answer goes last into CreditCardTxnInfo, before
    // UnusedPayment.
    const int unused = ret.ColumnIndex("$UnusedPayment");
    while (rows.Step()) {
        ret.Open(out, nullptr, &included);
        // The columns are written in two runs, split at UnusedPayment, to leave a place for the
        // card result between them.
        ret.Columns(out, 0, unused);
        // The merchant service's answer is kept as markup of its own.
        cardResult.Reset();
        cardResult.Bind(1, rows.Text(0));
        // A payment added without a card result holds an empty text here and gets no extra markup.
        const std::string markup = cardResult.Step() ? cardResult.Text(0) : std::string();
        if (!markup.empty()) {
            // The aggregate has to be current before raw markup is written, or the result would
            // land outside CreditCardTxnInfo.
            ret.Aggregate(out, "CreditCardTxnInfo");
            out.Markup(NormalizedMarkup(markup));
        }
        ret.Columns(out, unused, rows.ColumnCount());
        // Without the reset and the new binding the statement would go on with the previous
        // payment's applications.
        applications.Reset();
        applications.Bind(1, rows.Text(0));
        while (applications.Step())
            applied.Write(out, &ret);
        ret.Close(out);
    }
}

// The last four digits of a card number, the rest masked.
std::string MaskedCardNumber(const std::string& number) {
    // Returning short values as they are also keeps size() - 4 below from wrapping around. Sixteen
    // characters become twelve "x" and the last four; an empty number stays empty.
    if (number.size() <= 4)
        return number;
    return std::string(number.size() - 4, 'x') + number.substr(number.size() - 4);
}

// One checked application: the invoice's id as the company file spells it, and the cents applied
// to it.
struct TApplication {
    std::string InvoiceId;
    std::int64_t Cents = 0;
};

// Checks each AppliedToTxnAdd and raises at the first that fails, before the caller has written
// anything. The result keeps the request's order, which later becomes the stored position.
// Applying less than the total is allowed, and no applications at all give an empty result.
std::vector<TApplication> ReadApplications(TServerDatabase& company, const pugi::xml_node& add,
                                           const std::string& customer, std::int64_t total,
                                           const std::string& request) {
    std::vector<TApplication> applications;
    // The database balance doesn't move while the request is read, so amounts already taken from
    // an invoice are kept here. With a balance of 10000 cents, a first application of 6000 leaves
    // 4000, and a second of 5000 to the same invoice is refused.
    std::map<std::string, std::int64_t> appliedSoFar;
    std::int64_t sum = 0;
    TSqlStatement invoice = company.Prepare(
        "SELECT t.txn_id, t.customer_list_id, t.ref_number, t.subtotal_cents + t.sales_tax_total_cents - "
        "COALESCE((SELECT sum(a.amount_cents) FROM payment_applications a WHERE a.invoice_txn_id = t.txn_id), 0) "
        "FROM txns t WHERE t.txn_id = ?1 COLLATE NOCASE AND t.txn_type = 'Invoice'");
    for (const pugi::xml_node& applied : add.children("AppliedToTxnAdd")) {
        CheckChildren(applied, {"TxnID", "PaymentAmount"});
        invoice.Reset();
        invoice.Bind(1, Text(applied.child("TxnID")));
        if (!invoice.Step())
            throw EBooksStatus(qb_codes::kObjectNotFound,
                               "The invoice " + Text(applied.child("TxnID")).substr(0, 40) + " does not exist.");
        // The lookup ignores case, so the id is taken from the row: two spellings of one id must
        // share one entry in appliedSoFar.
        const std::string invoiceId = invoice.Text(0);
        if (invoice.Text(1) != customer)
            throw EBooksStatus(qb_codes::kInvalidValue,
                               "The invoice " + invoice.Text(2) + " is not one of the paying customer's.");
        const std::int64_t amount = Cents(applied.child("PaymentAmount"), request);
        // A negative amount would raise the invoice's balance and make room under the payment's
        // total for other applications.
        if (amount <= 0)
            Invalid("PaymentAmount", request);
        const std::int64_t balance = invoice.Int64(3) - appliedSoFar[invoiceId];
        if (amount > balance)
            throw EBooksStatus(qb_codes::kInvalidValue, "The payment of " + QBAmountText(amount) +
                                                            " applied to invoice " + invoice.Text(2) +
                                                            " is above its balance of " + QBAmountText(balance) + ".");
        appliedSoFar[invoiceId] += amount;
        sum += amount;
        applications.push_back({invoiceId, amount});
    }
    if (sum > total)
        throw EBooksStatus(qb_codes::kInvalidValue, "The payment applies " + QBAmountText(sum) +
                                                        ", more than its total of " + QBAmountText(total) + ".");
    return applications;
}

void AnswerPaymentAdd(TServerDatabase& company, const pugi::xml_node& request, TBooksResponse& response) {
    const std::string name = request.name();
    const pugi::xml_node add = request.child("ReceivePaymentAdd");
    if (!add)
        throw EBooksStatus(qb_codes::kNotQBXML, name + " holds no ReceivePaymentAdd.");
    CheckChildren(add, {"CustomerRef", "TxnDate", "RefNumber", "TotalAmount", "PaymentMethodRef", "Memo",
                        "CreditCardTxnInfo", "IsAutoApply", "AppliedToTxnAdd"});
    if (IsTrue(add.child("IsAutoApply"), name))
        throw EBooksStatus(qb_codes::kRequestNotSupported, "This package applies no payment by itself.");
    // The transaction starts before the customer and the invoice balances are read, so the checks
    // and the inserts belong to one unit. Errors raised below leave before Commit.
    TSqlTransaction transaction(company);
    const std::string customer = ReferencedId(company, add.child("CustomerRef"), "customers", "full_name", name);
    if (customer.empty())
        throw EBooksStatus(qb_codes::kObjectNotFound, name + " names no customer.");
    const std::int64_t total = Cents(add.child("TotalAmount"), name);
    if (total < 0)
        Invalid("TotalAmount", name);
    // Needs the resolved customer id, as each invoice's owner is compared with it.
    const std::vector<TApplication> applications = ReadApplications(company, add, customer, total, name);
    const std::string method = ReferencedId(company, add.child("PaymentMethodRef"), "simple_lists", "name", name);

    const pugi::xml_node card = add.child("CreditCardTxnInfo");
    if (card)
        CheckChildren(card, {"CreditCardTxnInputInfo", "CreditCardTxnResultInfo"});
    const pugi::xml_node input = card.child("CreditCardTxnInputInfo");
    if (input)
        CheckChildren(input,
                      {"CreditCardNumber", "ExpirationMonth", "ExpirationYear", "NameOnCard", "CreditCardAddress",
                       "CreditCardPostalCode", "CommercialCardCode", "TransactionMode", "CreditCardTxnType"});
    // Keeps the result element as text, its own tag included; NormalizedMarkup parses this text
    // again when the payment is answered.
    std::string result;
    if (const pugi::xml_node resultInfo = card.child("CreditCardTxnResultInfo")) {
        std::ostringstream out;
        resultInfo.print(out, "", pugi::format_raw);
        result = out.str();
    }

    // One counter value serves twice, as the payment's txn_number and as the number its id is made
    // with.
    const std::int64_t number = NextCounter(company, "txn_number");
    const std::string txnId = NewId(company, "txn_id", number);
    // Empty texts stand for absent elements: an empty ?4 becomes today's local date, and an empty
    // ?7 becomes NULL, so that no payment method is referenced.
    TSqlStatement insert = company.Prepare(
        "INSERT INTO payments (txn_id, txn_number, customer_list_id, txn_date, ref_number, total_amount_cents, "
        "payment_method_list_id, memo, card_number, card_exp_month, card_exp_year, card_name, card_address, "
        "card_postal_code, card_result, time_created, time_modified, edit_sequence) VALUES (?1, ?2, ?3, "
        "CASE WHEN ?4 = '' THEN date('now', 'localtime') ELSE ?4 END, ?5, ?6, NULLIF(?7, ''), ?8, ?9, ?10, ?11, "
        "?12, ?13, ?14, ?15, strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime'), "
        "strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime'), ?16)");
    insert.Bind(1, txnId).Bind(2, number).Bind(3, customer);
    insert.Bind(4, add.child("TxnDate") ? DateText(add.child("TxnDate"), name) : std::string());
    insert.Bind(5, Text(add.child("RefNumber"))).Bind(6, total).Bind(7, method).Bind(8, Text(add.child("Memo")));
    // Masked before it is bound, so the card_number column never receives the full number.
    insert.Bind(9, MaskedCardNumber(Text(input.child("CreditCardNumber"))));
    // An absent month or year is stored as NULL, not as zero.
    auto expiry = [&](int index, const char* element) {
        if (input.child(element))
            insert.Bind(index, PositiveNumber(input.child(element), name));
        else
            insert.BindNull(index);
    };
    expiry(10, "ExpirationMonth");
    expiry(11, "ExpirationYear");
    insert.Bind(12, Text(input.child("NameOnCard"))).Bind(13, Text(input.child("CreditCardAddress")));
    insert.Bind(14, Text(input.child("CreditCardPostalCode"))).Bind(15, result).Bind(16, FirstEditSequence());
    insert.Execute();
    TSqlStatement apply = company.Prepare("INSERT INTO payment_applications (payment_txn_id, position, "
                                          "invoice_txn_id, amount_cents) VALUES (?1, ?2, ?3, ?4)");
    std::int64_t position = 0;
    // Positions count from 0 in the request's order, and kApplicationSelect sorts by them.
    for (const TApplication& application : applications) {
        apply.Reset();
        apply.Bind(1, txnId).Bind(2, position++).Bind(3, application.InvoiceId).Bind(4, application.Cents).Execute();
    }
    // The customer's balance falls by the whole total, applied or not: a payment of 10000 cents
    // with 6000 applied lowers it by 10000.
    TSqlStatement balance =
        company.Prepare("UPDATE customers SET balance_cents = balance_cents - ?1 WHERE list_id = ?2");
    balance.Bind(1, total).Bind(2, customer).Execute();
    transaction.Commit();

    // Reading the row back puts the stored values into the answer, such as the defaulted date, the
    // time stamps and the masked card number.
    TSqlStatement row = company.Prepare(std::string(kPaymentSelect) + " AND p.txn_id = ?1");
    row.Bind(1, txnId);
    AppendPayments(company, row, response, {});
}

// Builds the query without running it. Conditions add up: the date and entity filters also narrow
// payments named by TxnID or RefNumber.
TKeyedQuery SelectPayments(TServerDatabase&, const pugi::xml_node& request) {
    const std::string name = request.name();
    CheckChildren(request,
                  {"TxnID", "RefNumber", "MaxReturned", "TxnDateRangeFilter", "EntityFilter", "IncludeRetElement"});
    TSql sql{kPaymentSelect, {}};
    WhereIdOrRefNumber(sql, request, "p");
    if (const pugi::xml_node dates = request.child("TxnDateRangeFilter")) {
        CheckChildren(dates, {"FromTxnDate", "ToTxnDate"});
        WhereTxnDates(sql, dates, "p", name);
    }
    if (const pugi::xml_node entity = request.child("EntityFilter")) {
        CheckChildren(entity, {"ListID", "FullName"});
        WhereEntity(sql, entity, name);
    }
    // The second text names the row key and the third the order, where txn_number settles payments
    // of the same date.
    return {std::move(sql), "p.rowid", "p.txn_date, p.txn_number"};
}

// The rows must carry the columns of kPaymentSelect in their order; the request is read only for
// IncludeRetElement.
void WritePayments(TServerDatabase& company, const pugi::xml_node& request, TSqlStatement& rows,
                   TBooksResponse& response) {
    AppendPayments(company, rows, response, IncludedElements(request));
}

// A constant at namespace scope, because its address is both a template argument and a table entry
// below.
constexpr TKeyedHandler kPaymentQuery = {&SelectPayments, &WritePayments};

} // namespace

// The query is registered with its keyed handler as well as its whole-answer function; the add has
// only the function.
std::vector<TBooksHandlerEntry> BooksPaymentHandlers() {
    return {{"ReceivePaymentAddRq", &AnswerPaymentAdd},
            {"ReceivePaymentQueryRq", &AnswerWholeKeyed<kPaymentQuery>, &kPaymentQuery}};
}

} // namespace torvane::books
