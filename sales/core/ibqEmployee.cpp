#include "ibqEmployee.h"

#include <pugixml.hpp>

#include "sales/core/ibqXml.h"

namespace torvane {

void TibqEmployee::SetQBResponseAggregate(const std::string& aggregate) {
    pugi::xml_document document;
    if (!aggregate.empty() && !document.load_buffer(aggregate.data(), aggregate.size()))
        RaiseError(ibq_codes::kBadArgument, "The employee aggregate is not well-formed XML.");
    const pugi::xml_node ret = document.document_element();
    EmployeeId = PathText(ret, "ListID");
    Name = PathText(ret, "Name");
    Phone = PathText(ret, "Phone");
    aggregate_ = aggregate;
}

} // namespace torvane
