/*
 * Takes an employee's list id, name and phone from an aggregate; aggregate_ is set last, so a read
 * that raises leaves it unchanged.
 */
#include "ibqEmployee.h"

#include <pugixml.hpp>

#include "sales/core/ibqXml.h"

namespace torvane {

void TibqEmployee::SetQBResponseAggregate(const std::string& aggregate) {
    ReadAggregate(aggregate, "employee", qb_codes::kBadArgument, [&](const pugi::xml_node& ret) {
        EmployeeId = PathText(ret, "ListID");
        Name = PathText(ret, "Name");
        Phone = PathText(ret, "Phone");
    });
    aggregate_ = aggregate;
}

} // namespace torvane
