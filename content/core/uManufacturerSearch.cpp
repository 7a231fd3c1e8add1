/*
 * Trims and upper-cases the search text once at construction, so Listed only has to upper-case the
 * manufacturer name before looking for it.
 */
#include "content/core/uManufacturerSearch.h"

#include "platform/SysUtils.h"

namespace torvane {

TManufacturerSearch::TManufacturerSearch(const std::string& searchText)
    : upperText_(UpperCaseAscii(Trim(searchText))) {}

bool TManufacturerSearch::Listed(const std::string& manufacturer, const std::string& address1) const {
    if (Trim(address1).empty())
        return false;
    return upperText_.empty() || UpperCaseAscii(manufacturer).find(upperText_) != std::string::npos;
}

} // namespace torvane
