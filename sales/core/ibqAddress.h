#pragma once
// The kit's address object: turns an address aggregate ("<Addr1>...</Addr1>
// ... <Country>...</Country>") into its lines and back.
#include <string>

namespace torvane {

class TibqAddress {
public:
    std::string Line1, Line2, Line3, Line4, City, State, PostalCode, Country;

    // The aggregate of the fields, every element written, values escaped.
    std::string Aggregate() const;
    // Reads the fields from an aggregate (elements in any order and letter
    // case; missing ones become empty). Raises EibqAddress (601) for text
    // that is no aggregate.
    void SetAggregate(const std::string& aggregate);
};

} // namespace torvane
