#pragma once
// A customer's open invoices as the apply-payments frame lists them: the
// package's unpaid invoices of that customer, in the package's order, those
// with a balance left becoming rows of the payment's application.
#include <cstdint>
#include <string>

namespace torvane {

class TPaymentApplication;

// Replaces the application's invoices by the customer's open ones and
// answers the customer's balance (every unpaid invoice's balance, in cents).
// Kit errors other than an empty result (702) reach the caller with no rows.
std::int64_t LoadOpenInvoices(const std::string& connectionString, const std::string& customerFullName,
                              TPaymentApplication& application);

} // namespace torvane
