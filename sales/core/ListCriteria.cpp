#include "ListCriteria.h"

#include <cmath>

namespace torvane {

namespace {

constexpr double kDaysPerMonth = 30.4375;

double DayOf(TDateTime value) { return std::floor(value); }

} // namespace

int WholeMonthsBetween(TDateTime fromDate, TDateTime toDate) {
    return static_cast<int>(std::trunc((toDate - fromDate) / kDaysPerMonth));
}

std::string CustomerForQuery(const TListCriteria& criteria) {
    return WholeMonthsBetween(criteria.FromDate, criteria.ToDate) > 2 ? criteria.CustomerFullName : std::string();
}

bool WithinAmountBounds(const TListCriteria& criteria, double amount) {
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
