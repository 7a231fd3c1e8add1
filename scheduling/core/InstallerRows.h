#pragma once
// The installers of one appointment or one bay: rows kept in the order they
// were added, shown sorted by name, never twice the same id or name when
// bays' defaults are merged, and saved with a stand-in id ("-" and the row's
// position from 1) for an employee the accounting package does not know.
#include <cstddef>
#include <string>
#include <vector>

#include "remote/scheduling/hvScheduling_Intf.h"

namespace torvane {

class TibqEmployee;

struct TInstallerRow {
    std::string Id;
    std::string Name;
    std::string Phone;
};

// The row of an employee of the accounting package.
TInstallerRow EmployeeRow(const TibqEmployee& employee);

class TInstallerRows {
public:
    const std::vector<TInstallerRow>& Rows() const { return rows_; }
    void Clear() { rows_.clear(); }
    void Append(TInstallerRow row);
    void Remove(std::size_t index);

    // Replaces the rows by the employees in their order.
    void Load(const hvEmployeeArray& installers);
    // Appends the employees no row has by id or by name.
    void Merge(const hvEmployeeArray& installers);

    // Exact text equality; an empty id matches no row.
    bool HasId(const std::string& id) const;
    bool HasName(const std::string& name) const;

    // Row indices in display order: by name, rows of one name in added order.
    std::vector<std::size_t> DisplayOrder() const;
    // Writes the rows in added order.
    void Save(hvEmployeeArray& installers) const;

private:
    std::vector<TInstallerRow> rows_;
};

} // namespace torvane
