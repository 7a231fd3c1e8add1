#pragma once
// A company file of a shop's size for the accounting benchmarks: 20,000
// customers ("Shop 00000, Customer" on) and count invoices spread over them
// and over 1,000 days, made once per benchmark. A worked file also gives
// each invoice a memo and two lines, as a shop's year has.
#include <string>

#include "books/BooksCompanyFile.h"
#include "server/ServerDatabase.h"

namespace torvane::bench {

inline constexpr int kShopCustomers = 20000;

enum class TShopInvoices { Bare, Worked };

inline void CreateShopCompanyFile(const std::string& file, int count, TShopInvoices invoices) {
    const bool worked = invoices == TShopInvoices::Worked;
    books::CreateCompanyFile(file);
    auto database = books::OpenCompanyFile(file);
    server::TSqlStatement customers = database->Prepare(
        "INSERT INTO customers (list_id, name, full_name, time_created, time_modified, edit_sequence) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "SELECT printf('BS%06X-1300000001', i), printf('Shop %05d, Customer', i), "
        "printf('Shop %05d, Customer', i), '2024-01-02T09:00:00', '2024-01-02T09:00:00', '1704186000' FROM n");
    customers.Bind(1, kShopCustomers).Execute();
    server::TSqlStatement documents = database->Prepare(
        std::string("INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, "
                    "subtotal_cents, memo, time_created, time_modified, edit_sequence) "
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
                    "SELECT printf('BS%07X-140%07d', i, i), 'Invoice', 100000 + i, printf('S%d', i), "
                    "date('2022-01-01', printf('+%d days', i % 1000)), printf('BS%06X-1300000001', i % ?2), 10000, ") +
        (worked ? "printf('Installed a head unit, speakers and a remote start in vehicle %d', i)" : "''") +
        ", '2024-01-02T09:00:00', '2024-01-02T09:00:00', '1704186000' FROM n");
    documents.Bind(1, count).Bind(2, kShopCustomers).Execute();
    if (worked) {
        server::TSqlStatement lines = database->Prepare(
            "INSERT INTO txn_lines (txn_line_id, txn_id, position, description, quantity, amount_cents) "
            "SELECT printf('L%s-%d', t.txn_id, k.k), t.txn_id, k.k, 'Installation labour and parts', 1, 5000 "
            "FROM txns t, (SELECT 0 AS k UNION ALL SELECT 1) k WHERE t.txn_id LIKE 'BS%'");
        lines.Execute();
        database->ExecuteFixed("ANALYZE");
    }
}

} // namespace torvane::bench
