/*
 * Tests a row against one criterion after another and rejects it at the first it fails; a
 * criterion left unset is skipped.
 */
#include "ListCriteria.h"

#include <cmath>

namespace torvane {

namespace {

// Dropping the time of day lets a row dated 45000.625 pass a ToDate of 45000.
double DayOf(TDateTime value) { return std::floor(value); }

} // namespace

std::string CustomerForQuery(const TListCriteria& criteria) { return criteria.CustomerFullName; }

bool WithinAmountBounds(const TListCriteria& criteria, double amount) {
    // Both bounds are inclusive: with a lower bound of 10, an amount of 10 stays.
    if (criteria.LowerAmount && amount < *criteria.LowerAmount)
        return false;
    return !(criteria.UpperAmount && amount > *criteria.UpperAmount);
}

bool KeepsListRow(const TListCriteria& criteria, double amount, const std::string& customerFullName, TDateTime date) {
    if (!criteria.RefNumber.empty())
        return true;
    if (!WithinAmountBounds(criteria, amount))
        return false;
    if (!criteria.CustomerFullName.empty() && customerFullName != criteria.CustomerFullName)
        return false;
    if (criteria.FromDate != 0 && DayOf(date) < DayOf(criteria.FromDate))
        return false;
    return !(criteria.ToDate != 0 && DayOf(date) > DayOf(criteria.ToDate));
}

} // namespace torvane
