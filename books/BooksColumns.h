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

// The bill address aggregate's elements, as customers and documents store it.
inline constexpr TColumn kBillAddress[] = {{"Addr1", "bill_addr1"},
                                           {"Addr2", "bill_addr2"},
                                           {"Addr3", "bill_addr3"},
                                           {"Addr4", "bill_addr4"},
                                           {"City", "bill_city"},
                                           {"State", "bill_state"},
                                           {"PostalCode", "bill_postal_code"},
                                           {"Country", "bill_country"}};

} // namespace torvane::books
