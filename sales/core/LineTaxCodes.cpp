/*
 * Picks a line's code from two ids by scanning the code list from the front, where the first match
 * decides.
 */
#include "sales/core/LineTaxCodes.h"

#include "platform/SysUtils.h"

namespace torvane {

bool IsTaxableCode(const TQBSalesTaxCodeList& codes, const std::string& codeId) {
    for (std::int32_t at = 0; at < codes.GetCount(); ++at) {
        const auto* code = codes.GetItem(at);
        if (SameTextAscii(code->ListID, codeId))
            return code->Taxable;
    }
    return true;
}

std::string LineTaxCode(const TQBSalesTaxCodeList& codes, const std::string& itemTaxCodeId,
                        const std::string& customerTaxCodeId) {
    if (customerTaxCodeId.empty())
        return itemTaxCodeId;
    // An item code missing from the list counts as taxable here, so the customer's code replaces
    // it.
    if (!IsTaxableCode(codes, itemTaxCodeId) && IsTaxableCode(codes, customerTaxCodeId))
        return itemTaxCodeId;
    return customerTaxCodeId;
}

} // namespace torvane
