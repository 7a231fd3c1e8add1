#pragma once
// Rows the package's bound tests and benchmarks add to a company file.
#include <string>

#include "server/ServerDatabase.h"

namespace torvane::test {

// Adds count invoices of the company file's first customer, reference
// numbers "S0" on, as a shop's years hold (without lines).
inline void AddInvoices(server::TServerDatabase& company, int count) {
    server::TSqlStatement add = company.Prepare(
        "INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, subtotal_cents, "
        "memo, time_created, time_modified, edit_sequence) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "SELECT printf('AI%07X-1400000001', i), 'Invoice', 200000 + i, printf('S%d', i), "
        "date('2022-01-01', printf('+%d days', i % 1000)), (SELECT min(list_id) FROM customers), 10000, '', "
        "'2024-01-02T09:00:00', '2024-01-02T09:00:00', '1704186000' FROM n");
    add.Bind(1, count).Execute();
}

// Adds a remote user of that name with the password Admin has ("books-demo"
// in the sample), unless the file has one of that name.
inline void AddRemoteUser(server::TServerDatabase& company, const std::string& name) {
    server::TSqlStatement add = company.Prepare("INSERT OR IGNORE INTO remote_users SELECT ?1, salt, iterations, "
                                                "password_hash FROM remote_users WHERE user_name = 'Admin'");
    add.Bind(1, name).Execute();
}

} // namespace torvane::test
