#pragma once
// The kinds a transaction search chooses from, by their index in the type
// list ("Any", "Estimate", "Work Order", "Invoice"), and the captions each
// kind gives the search panel.
#include <string>
#include <vector>

namespace torvane {

inline constexpr int kAnyTransactionType = 0;
inline constexpr int kEstimateType = 1;
inline constexpr int kWorkOrderType = 2;
inline constexpr int kInvoiceType = 3;

const std::vector<std::string>& TransactionTypeNames();
// The reference number's caption ("Invoice #:", "Reference #:" for any).
std::string RefNumberCaption(int typeIndex);
// The plural noun of the kind ("Invoices", "Transactions" for any).
std::string TransactionTypeNoun(int typeIndex);

} // namespace torvane
