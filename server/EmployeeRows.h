#pragma once
// The installers of a bay and of an appointment are stored alike: rows of
// employee id, name and phone number in list order.
#include "remote/scheduling/hvScheduling_Intf.h"
#include "server/ServerDatabase.h"

namespace torvane::server {

// Adds an employee for every row of rows (employee id, name, phone number).
void ReadEmployees(TSqlStatement& rows, hvEmployeeArray& employees);

// Inserts every employee of the list with add, whose parameters from first
// on are the position (from 0, nil elements skipped), employee id, name and
// phone number; the parameters before first stay as the caller bound them.
void InsertEmployees(TSqlStatement& add, int first, const hvEmployeeArray& employees);

} // namespace torvane::server
