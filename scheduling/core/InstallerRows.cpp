/*
 * Turns employees from two sources into one row shape and keeps them in a vector whose order is
 * the order of adding. Load replaces that vector, Merge only extends it, and Save builds a fresh
 * employee array from it. Sorting by name touches indices alone, so a position in the sorted view
 * has to be mapped through DisplayOrder before it is given to Remove.
 */
#include "scheduling/core/InstallerRows.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "sales/core/ibqEmployee.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {
namespace {

TInstallerRow RowOf(const hvEmployee& employee) {
    return {employee.EmployeeId, employee.Name, FormatPhoneNumber(employee.PhoneNumber)};
}

} // namespace

TInstallerRow EmployeeRow(const TibqEmployee& employee) {
    return {employee.EmployeeId, employee.Name, FormatPhoneNumber(employee.Phone)};
}

void TInstallerRows::Append(TInstallerRow row) { rows_.push_back(std::move(row)); }

void TInstallerRows::Remove(std::size_t index) { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index)); }

void TInstallerRows::Load(const hvEmployeeArray& installers) {
    rows_.clear();
    for (int i = 0; i < installers.Count(); ++i)
        if (const hvEmployee* employee = installers.GetItems(i))
            rows_.push_back(RowOf(*employee));
}

void TInstallerRows::Merge(const hvEmployeeArray& installers) {
    for (int i = 0; i < installers.Count(); ++i) {
        const hvEmployee* employee = installers.GetItems(i);
        // Tested against the rows as they grow, so an employee listed twice in the input is added
        // once. One without an id is compared by name alone.
        if (employee && !HasId(employee->EmployeeId) && !HasName(employee->Name))
            rows_.push_back(RowOf(*employee));
    }
}

bool TInstallerRows::HasId(const std::string& id) const {
    return !id.empty() &&
           std::any_of(rows_.begin(), rows_.end(), [&](const TInstallerRow& row) { return row.Id == id; });
}

bool TInstallerRows::HasName(const std::string& name) const {
    return std::any_of(rows_.begin(), rows_.end(), [&](const TInstallerRow& row) { return row.Name == name; });
}

std::vector<std::size_t> TInstallerRows::DisplayOrder() const {
    std::vector<std::size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Rows named Bo, Al, Bo give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rows_[a].Name < rows_[b].Name; });
    return order;
}

void TInstallerRows::Save(hvEmployeeArray& installers) const {
    installers.Clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto employee = std::make_unique<hvEmployee>();
        // An empty id in the third row becomes "-3". The number follows the position, so removing
        // an earlier row changes it.
        employee->EmployeeId = rows_[i].Id.empty() ? "-" + std::to_string(i + 1) : rows_[i].Id;
        employee->Name = rows_[i].Name;
        employee->PhoneNumber = FormatPhoneNumber(rows_[i].Phone);
        installers.Add(std::move(employee));
    }
}

} // namespace torvane
