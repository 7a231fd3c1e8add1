/*
 * Checks the list of installers that is gathered from accounting employees and from the bays' own
 * employee arrays. Rows enter through Append, Merge or Load and stay in the order they were added;
 * sorting by name only yields a list of indexes. Save writes that added order back into an
 * employee array, which Load can read again.
 */
#include "scheduling/core/InstallerRows.h"

#include <gtest/gtest.h>

#include <memory>

#include "sales/core/ibqEmployee.h"

namespace torvane {
namespace {

std::unique_ptr<hvEmployeeArray> Employees(std::initializer_list<TInstallerRow> rows) {
    auto employees = std::make_unique<hvEmployeeArray>();
    for (const TInstallerRow& row : rows) {
        auto employee = std::make_unique<hvEmployee>();
        employee->EmployeeId = row.Id;
        employee->Name = row.Name;
        employee->PhoneNumber = row.Phone;
        employees->Add(std::move(employee));
    }
    return employees;
}

TEST(InstallerRowsTest, AnAccountingEmployeeGivesItsIdNameAndGroupedPhone) {
    TibqEmployee employee;
    employee.EmployeeId = "80000011-1261002201";
    employee.Name = "Marcus Pell";
    employee.Phone = "(555) 201-4410";
    const TInstallerRow row = EmployeeRow(employee);
    EXPECT_EQ(row.Id, "80000011-1261002201");
    EXPECT_EQ(row.Name, "Marcus Pell");
    EXPECT_EQ(row.Phone, "555-201-4410");
}

TEST(InstallerRowsTest, BaysSharingAnInstallerGiveOneRow) {
    TInstallerRows rows;
    rows.Merge(*Employees({{"E1", "Smith", ""}, {"E2", "Jones", ""}}));
    // Same id under another name, and the same name without an id.
    rows.Merge(*Employees({{"E1", "J. Smith", ""}, {"", "Jones", ""}, {"E3", "Baker", ""}}));
    // E1 is recognised by its id despite the new name, and Jones by name despite the missing id.
    // Only Baker is new: 2 + 1 = 3.
    ASSERT_EQ(rows.Rows().size(), 3u);
    EXPECT_EQ(rows.Rows()[2].Name, "Baker");
}

TEST(InstallerRowsTest, KnownIdsAndNamesAreFoundExactly) {
    TInstallerRows rows;
    rows.Append({"E1", "Smith", ""});
    rows.Append({"", "Adams", ""});
    EXPECT_TRUE(rows.HasId("E1"));
    EXPECT_FALSE(rows.HasId("")) << "a row without id matches no id";
    EXPECT_TRUE(rows.HasName("Adams"));
    EXPECT_FALSE(rows.HasName("adams"));
}

TEST(InstallerRowsTest, RowsShowByNameAndSaveInAddedOrderWithStandInIds) {
    TInstallerRows rows;
    rows.Append({"E1", "Smith", "5551234567"});
    rows.Append({"", "Adams", ""});
    // Indexes into Rows, not the rows themselves: Adams, added second, is shown first.
    EXPECT_EQ(rows.DisplayOrder(), (std::vector<std::size_t>{1, 0}));
    // The array starts with an old record, so a count of 2 after Save shows that its contents are
    // replaced.
    const auto saved = Employees({{"OLD", "Old", ""}});
    rows.Save(*saved);
    ASSERT_EQ(saved->Count(), 2);
    EXPECT_EQ(saved->GetItems(0)->EmployeeId, "E1");
    // A row without an id is saved under a negative number made from its place, here "-2" for the
    // second row.
    EXPECT_EQ(saved->GetItems(1)->EmployeeId, "-2");
    EXPECT_EQ(saved->GetItems(1)->Name, "Adams");

    TInstallerRows reloaded;
    reloaded.Load(*saved);
    EXPECT_EQ(reloaded.Rows()[0].Phone, saved->GetItems(0)->PhoneNumber);
}

} // namespace
} // namespace torvane
