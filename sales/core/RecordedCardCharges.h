#pragma once
// Whether the package holds the payment of an approved card charge: the
// payment carries the merchant service's transaction id of its charge
// (CreditCardTxnResultInfo/CreditCardTransID), so a charge whose payment
// went unanswered is looked up by it before the payment is sent again, and
// the start-up notice names only charges the package does not hold.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "sales/core/CardChargeJournal.h"

namespace torvane {

// Asks the package of the connection string for the customer's payments
// (by list id, else by full name) and answers whether one carries the
// transaction id; raises EIBizQB when the package cannot tell.
bool PackageRecordsCharge(const std::string& connectionString, const std::string& customerListId,
                          const std::string& customerFullName, const std::string& transactionId);

// What the start-up notice tells: the charges whose payments were not found,
// and how many journal entries could not be read.
struct TUnrecordedChargeNotice {
    std::vector<TJournaledCharge> Unrecorded;
    std::size_t Unreadable = 0;
    // Empty when there is nothing to tell.
    std::string Text() const;
};

// Answers whether the package holds the charge's payment; raises when it
// cannot tell.
using TChargeRecordedCheck = std::function<bool(const TJournaledCharge&)>;

// Reads the journal at start: removes its stray temporary copies, and takes
// out the entries whose payments the package holds (an entry without a
// transaction id, or one the package cannot be asked about, is told about).
TUnrecordedChargeNotice ReadUnrecordedCharges(TCardChargeJournal& journal, const TChargeRecordedCheck& recorded);

} // namespace torvane
