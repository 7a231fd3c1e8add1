#pragma once
// A company file of the stand-in package with many customers whose names
// start with "B" ("Bench, Customer 00000" on), made once per benchmark.
#include <string>

#include "books/BooksCompanyFile.h"
#include "server/ServerDatabase.h"

namespace torvane::bench {

// Creates the sample company at file with count more customers.
inline void CreateCompanyWithCustomers(const std::string& file, int count) {
    books::CreateCompanyFile(file);
    auto database = books::OpenCompanyFile(file);
    server::TSqlStatement customers = database->Prepare(
        "INSERT INTO customers (list_id, name, full_name, phone, email, bill_addr1, bill_city, bill_state, "
        "bill_postal_code, balance_cents, time_created, time_modified, edit_sequence) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "SELECT printf('BC%07X-170%07d', i, i), printf('Bench, Customer %05d', i), "
        "printf('Bench, Customer %05d', i), '(217) 555-0100', 'bench@example.com', '1 Main Street', "
        "'Springfield', 'IL', '62702', i, '2024-01-02T09:00:00', '2024-01-02T09:00:00', '1704186000' FROM n");
    customers.Bind(1, count).Execute();
}

} // namespace torvane::bench
