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

// Whole months between the dates (days / 30.4375, truncated).
int WholeMonthsBetween(TDateTime fromDate, TDateTime toDate);

// The customer the package is asked for: only for spans of more than two
// whole months (a short span is asked by dates and the customer dropped on
// this side); empty otherwise.
std::string CustomerForQuery(const TListCriteria& criteria);

// Whether the amount lies inside the given bounds.
bool WithinAmountBounds(const TListCriteria& criteria, double amount);

// Whether a returned row is listed: every row when a reference number was
// given; otherwise the amount bounds, the exact customer name and the
// calendar days of the dates decide.
bool KeepsListRow(const TListCriteria& criteria, double amount, const std::string& customerFullName, TDateTime date);

} // namespace torvane
