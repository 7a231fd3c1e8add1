/*
 * Reads employee lists from SQL rows and writes them back in list order, through statements the
 * caller has prepared.
 */
#include "EmployeeRows.h"

#include <memory>
#include <utility>

namespace torvane::server {

void ReadEmployees(TSqlStatement& rows, hvEmployeeArray& employees) {
    while (rows.Step()) {
        auto e = std::make_unique<hvEmployee>();
        e->EmployeeId = rows.Text(0);
        e->Name = rows.Text(1);
        e->PhoneNumber = rows.Text(2);
        employees.Add(std::move(e));
    }
}

void InsertEmployees(TSqlStatement& add, int first, const hvEmployeeArray& employees) {
    int position = 0;
    for (int i = 0; i < employees.Count(); ++i) {
        const hvEmployee* e = employees.GetItems(i);
        if (!e)
            continue;
        add.Reset();
        // The position advances only for stored employees, so a list of A, nil, B is stored as 0
        // and 1, without a gap.
        add.Bind(first, position++).Bind(first + 1, e->EmployeeId).Bind(first + 2, e->Name);
        add.Bind(first + 3, e->PhoneNumber).Execute();
    }
}

} // namespace torvane::server
