#pragma once
// Which sales tax code a transaction line gets, given its item's own code and
// the customer's code.
#include <string>

#include "sales/core/uQBLists.h"

namespace torvane {

// A code id that matches no cached code (the empty id included) counts as
// taxable; otherwise the code's own flag decides.
bool IsTaxableCode(const TQBSalesTaxCodeList& codes, const std::string& codeId);

// With no customer code the line keeps its item's code. With one, the line
// takes the customer's code, unless the item's code is non-taxable and the
// customer's is taxable: a non-taxable item stays non-taxable.
std::string LineTaxCode(const TQBSalesTaxCodeList& codes, const std::string& itemTaxCodeId,
                        const std::string& customerTaxCodeId);

} // namespace torvane
