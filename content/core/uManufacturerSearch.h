#pragma once
// Which manufacturers the manufacturers page lists: those with an address
// (Address1 not blank) whose name holds the search text, compared in upper
// case (ASCII letters); every one with an address while no search is set.
#include <string>

namespace torvane {

class TManufacturerSearch {
public:
    // The search text as typed; trimmed here. Empty: no search.
    explicit TManufacturerSearch(const std::string& searchText);
    bool Active() const { return !upperText_.empty(); }
    bool Listed(const std::string& manufacturer, const std::string& address1) const;

private:
    std::string upperText_;
};

} // namespace torvane
