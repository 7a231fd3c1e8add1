#pragma once
// A company file holding a shop's year as the list benchmarks see it
// (ShopYear.h): the sample company's lists and documents, 20,000 customers,
// the year's 57,000 estimates, sales orders and invoices (a line each) over
// 19,000 of them, and its 25,000 received payments, each applied to what
// the payer's first invoice of the year still owes when it owes something. The year runs from
// first for 365 days. For the real program against torvane-books
// (torvane-shop-year).
#include <QDate>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "platform/SysUtils.h"
#include "server/ServerDatabase.h"
#include "support/ShopCompanyFile.h"
#include "support/ShopYear.h"

namespace torvane::bench {

struct TShopYearCounts {
    int Customers = 0;
    int Transactions = 0;
    int Payments = 0;
    int AppliedPayments = 0;
};

inline std::string ShopYearCustomerId(int customer) { return Format("SY%06X-1300000001", customer); }

// Makes the company file; false when a file of that name exists (left as it
// is).
inline bool CreateShopYearCompanyFile(const std::string& file, const QDate& first, TShopYearCounts& counts) {
    if (!books::CreateCompanyFile(file))
        return false;
    auto company = books::OpenCompanyFile(file);
    server::TServerDatabase& database = *company;
    server::TSqlTransaction transaction(database);
    constexpr const char* kStamp = "2024-01-02T09:00:00";

    server::TSqlStatement customer =
        database.Prepare("INSERT INTO customers (list_id, name, full_name, time_created, time_modified, "
                         "edit_sequence) VALUES (?1, ?2, ?2, ?3, ?3, '1704186000')");
    for (int at = 0; at < kShopCustomers; ++at) {
        customer.Reset();
        customer.Bind(1, ShopYearCustomerId(at)).Bind(2, YearCustomerName(at)).Bind(3, kStamp).Execute();
    }
    counts.Customers = kShopCustomers;

    server::TSqlStatement document = database.Prepare(
        "INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, subtotal_cents, "
        "memo, time_created, time_modified, edit_sequence) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9, "
        "'1704186000')");
    server::TSqlStatement line =
        database.Prepare("INSERT INTO txn_lines (txn_id, position, txn_line_id, description, quantity, amount_cents) "
                         "VALUES (?1, 0, ?2, 'Installation labour and parts', 1, ?3)");
    // The first invoice of each customer, for the payments.
    std::map<int, std::pair<std::string, int>> firstInvoice;
    std::map<int, std::int64_t> owes;
    int at = 0;
    for (const TYearTransaction& row : YearTransactions(kYearTransactions, first)) {
        const std::string id = Format("SY%07X-1400000001", at);
        document.Reset();
        document.Bind(1, id).Bind(2, row.Type).Bind(3, 200000 + at).Bind(4, std::to_string(row.RefNumber));
        document.Bind(5, row.Date).Bind(6, ShopYearCustomerId(row.Customer)).Bind(7, row.Cents);
        document.Bind(8, std::string(row.Type) == "Invoice" ? "Installation" : "").Bind(9, row.Date + "T09:00:00");
        document.Execute();
        line.Reset();
        line.Bind(1, id).Bind(2, "L" + id).Bind(3, row.Cents).Execute();
        if (std::string(row.Type) == "Invoice") {
            firstInvoice.emplace(row.Customer, std::make_pair(id, row.Cents));
            owes[row.Customer] += row.Cents;
        }
        ++at;
    }
    counts.Transactions = kYearTransactions;

    // The sample file's payment methods, by name.
    std::map<std::string, std::string> methods;
    server::TSqlStatement method =
        database.Prepare("SELECT name, list_id FROM simple_lists WHERE list_name = 'PaymentMethod'");
    while (method.Step())
        methods[method.Text(0)] = method.Text(1);

    server::TSqlStatement payment = database.Prepare(
        "INSERT INTO payments (txn_id, txn_number, customer_list_id, txn_date, ref_number, total_amount_cents, "
        "payment_method_list_id, memo, card_number, card_exp_month, card_exp_year, card_name, time_created, "
        "time_modified, edit_sequence) VALUES (?1, ?2, ?3, ?4, ?5, ?6, NULLIF(?7, ''), ?8, ?9, ?10, ?11, ?12, ?13, "
        "?13, '1704186000')");
    server::TSqlStatement application =
        database.Prepare("INSERT INTO payment_applications (payment_txn_id, position, invoice_txn_id, amount_cents) "
                         "VALUES (?1, 0, ?2, ?3)");
    at = 0;
    for (const TYearPayment& row : YearPayments(kYearPayments, first)) {
        const std::string id = Format("SY%07X-1500000001", at);
        auto invoice = firstInvoice.find(row.Customer);
        if (invoice != firstInvoice.end() && invoice->second.second == 0)
            invoice = firstInvoice.end();
        // A payment applied to an invoice pays no more than the invoice still owes.
        const int cents = invoice == firstInvoice.end() ? row.Cents : std::min(row.Cents, invoice->second.second);
        payment.Reset();
        payment.Bind(1, id).Bind(2, 300000 + at).Bind(3, ShopYearCustomerId(row.Customer)).Bind(4, row.Date);
        payment.Bind(5, "R" + std::to_string(row.RefNumber)).Bind(6, cents).Bind(7, methods[row.Method->Name]);
        payment.Bind(8, Format("Payment %d", at));
        if (row.Method->Card) {
            // As the package keeps a payment's card: the last four digits.
            payment.Bind(9, std::string(row.CardNumber.size() - 4, 'x') +
                                row.CardNumber.substr(row.CardNumber.size() - 4));
            payment.Bind(10, row.CardExpirationMonth).Bind(11, 2031).Bind(12, YearCustomerName(row.Customer));
        } else {
            payment.Bind(9, "").BindNull(10).BindNull(11).Bind(12, "");
        }
        payment.Bind(13, row.Date + "T12:00:00").Execute();
        if (invoice != firstInvoice.end()) {
            application.Reset();
            application.Bind(1, id).Bind(2, invoice->second.first).Bind(3, cents).Execute();
            owes[row.Customer] -= cents;
            invoice->second.second -= cents;
            ++counts.AppliedPayments;
        }
        ++at;
    }
    counts.Payments = kYearPayments;

    // What each customer of the year still owes on its invoices.
    server::TSqlStatement balance = database.Prepare("UPDATE customers SET balance_cents = ?2 WHERE list_id = ?1");
    for (const auto& [customerAt, owed] : owes) {
        balance.Reset();
        balance.Bind(1, ShopYearCustomerId(customerAt)).Bind(2, owed).Execute();
    }
    // New documents of the package number on after the year's.
    database.ExecuteFixed("UPDATE counters SET value = max(value, 400000) WHERE name = 'txn_number'");
    transaction.Commit();
    database.ExecuteFixed("ANALYZE");
    return true;
}

} // namespace torvane::bench
