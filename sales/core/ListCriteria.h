#pragma once
// The criteria of the transaction and payment lists and the rules both
// lists apply to what the package returns: which customer a query is asked
// for, and which returned rows the list keeps.
#include <optional>
#include <string>

#include "platform/remoting/ROTypes.h"

namespace torvane {

struct TListCriteria {
    std::string CustomerFullName;
    // 0: not given.
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    std::string RefNumber;
    std::optional<double> LowerAmount;
    std::optional<double> UpperAmount;
};

// The customer the package is asked for: the criteria's whenever one is
// given (a customer's rows are few; the dates are then kept on this side).
std::string CustomerForQuery(const TListCriteria& criteria);

// Whether the amount lies inside the given bounds.
bool WithinAmountBounds(const TListCriteria& criteria, double amount);

// Whether a returned row is listed: every row when a reference number was
// given; otherwise the amount bounds, the exact customer name and the
// calendar days of the dates decide.
bool KeepsListRow(const TListCriteria& criteria, double amount, const std::string& customerFullName, TDateTime date);

} // namespace torvane
