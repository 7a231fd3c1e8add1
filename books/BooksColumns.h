#pragma once
// What the package's writers share: which request element fills which
// column of the company file.

namespace torvane::books {

// An element's text stored in a column.
struct TColumn {
    const char* Element;
    const char* Column;
};

// A reference element ("TermsRef"): its list ID stored in Column; Table and
// NameColumn are where the referenced list keeps its entries and their names.
struct TRefColumn {
    const char* Element;
    const char* Column;
    const char* Table;
    const char* NameColumn;
};

// The address aggregates' elements, as customers and documents store them.
inline constexpr TColumn kBillAddress[] = {{"Addr1", "bill_addr1"},
                                           {"Addr2", "bill_addr2"},
                                           {"Addr3", "bill_addr3"},
                                           {"Addr4", "bill_addr4"},
                                           {"City", "bill_city"},
                                           {"State", "bill_state"},
                                           {"PostalCode", "bill_postal_code"},
                                           {"Country", "bill_country"}};
inline constexpr TColumn kShipAddress[] = {{"Addr1", "ship_addr1"},
                                           {"Addr2", "ship_addr2"},
                                           {"Addr3", "ship_addr3"},
                                           {"Addr4", "ship_addr4"},
                                           {"City", "ship_city"},
                                           {"State", "ship_state"},
                                           {"PostalCode", "ship_postal_code"},
                                           {"Country", "ship_country"}};

} // namespace torvane::books
