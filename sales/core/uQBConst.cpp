/*
 * Holds the name tables of the accounting layer and the lookups over them, and puts together the
 * merchant page addresses. Kind names and record tags are translated by position: a name is
 * searched in one table and its index is used in the other. The element lists are handed out as
 * spans over the constant tables, so callers copy nothing. The page addresses join a host taken
 * from the configuration with a fixed path.
 */
#include "uQBConst.h"

#include <algorithm>
#include <array>

#include "platform/SysUtils.h"
#include "platform/TorvaneConfig.h"
#include "sales/core/ibqTransport.h"

namespace torvane {

namespace {

// Paired by index with kItemKindNames, so both tables must keep the same order and length.
// "ItemInventoryRet" stands at index 3, as does "Inventory Part"; moving an entry in one table
// alone would give records the wrong kind name.
constexpr std::array<const char*, 12> kItemRetTags = {
    "ItemServiceRet",           "ItemNonInventoryRet", "ItemOtherChargeRet",   "ItemInventoryRet",
    "ItemInventoryAssemblyRet", "ItemFixedAssetRet",   "ItemSubtotalRet",      "ItemDiscountRet",
    "ItemPaymentRet",           "ItemSalesTaxRet",     "ItemSalesTaxGroupRet", "ItemGroupRet"};
constexpr std::array<const char*, 12> kItemKindNames = {
    "Service",  "Non-inventory Part", "Other Charge", "Inventory Part", "Inventory Assembly", "Fixed Asset",
    "Subtotal", "Discount",           "Payment",      "Sales Tax",      "Sales Tax Group",    "Item Group"};

// Entries here and in kNonStockItemTags are spelled as in kItemRetTags, so a record's tag can be
// looked up in either list. The sales tax item is in both.
constexpr std::array<const char*, 1> kNoQuantityItemTags = {"ItemSalesTaxRet"};
constexpr std::array<const char*, 4> kNonStockItemTags = {"ItemServiceRet", "ItemNonInventoryRet", "ItemOtherChargeRet",
                                                          "ItemSalesTaxRet"};

// The array size must match the number of names: with too few, the remaining entries would be null
// pointers, which IncludeRetElements would turn into strings with undefined behaviour. Of the 43
// names, 23 hold a colon, so IncludeRetElements writes 20 elements. A sub-element added here has
// an effect only if its parent is listed too.
constexpr std::array<const char*, 43> kCustomerElements = {"TimeCreated",
                                                           "TimeModified",
                                                           "IsActive",
                                                           "ListID",
                                                           "FullName",
                                                           "Balance",
                                                           "Name",
                                                           "Phone",
                                                           "AltPhone",
                                                           "Contact",
                                                           "Fax",
                                                           "ParentRef",
                                                           "ParentRef:ListID",
                                                           "ParentRef:FullName",
                                                           "BillAddress",
                                                           "BillAddress:Addr2",
                                                           "BillAddress:Addr3",
                                                           "BillAddress:City",
                                                           "BillAddress:State",
                                                           "BillAddress:PostalCode",
                                                           "CreditCardInfo",
                                                           "CreditCardInfo:CreditCardNumber",
                                                           "CreditCardInfo:ExpirationMonth",
                                                           "CreditCardInfo:ExpirationYear",
                                                           "CreditCardInfo:CreditCardAddress",
                                                           "CreditCardInfo:CreditCardPostalCode",
                                                           "CreditCardInfo:NameOnCard",
                                                           "PreferredPaymentMethodRef",
                                                           "PreferredPaymentMethodRef:ListID",
                                                           "PreferredPaymentMethodRef:FullName",
                                                           "TermsRef",
                                                           "TermsRef:ListID",
                                                           "TermsRef:FullName",
                                                           "SalesRepRef",
                                                           "SalesRepRef:ListID",
                                                           "SalesRepRef:FullName",
                                                           "SalesTaxCodeRef",
                                                           "SalesTaxCodeRef:ListID",
                                                           "SalesTaxCodeRef:FullName",
                                                           "ItemSalesTaxRef",
                                                           "ItemSalesTaxRef:ListID",
                                                           "ItemSalesTaxRef:FullName",
                                                           "Email"};
// Gives six request elements, because the two EntityRef sub-names are skipped and come with
// EntityRef itself.
constexpr std::array<const char*, 8> kTransactionElements = {
    "TxnID", "TxnType", "TxnDate", "EntityRef", "EntityRef:ListID", "EntityRef:FullName", "RefNumber", "Amount"};
// One list covers item kinds with different fields. Prices may sit directly in the record or
// inside SalesOrPurchase or SalesAndPurchase, depending on the kind, so all these forms are asked
// for.
constexpr std::array<const char*, 22> kItemElements = {
    "ListID",       "Name",         "FullName",        "ParentRef",        "SalesTaxCodeRef",
    "SalesDesc",    "SalesPrice",   "QuantityOnHand",  "QuantityOnOrder",  "QuantityOnSalesOrder",
    "TimeCreated",  "TimeModified", "IsActive",        "ReorderPoint",     "PurchaseDesc",
    "PurchaseCost", "DataExtRet",   "SalesOrPurchase", "SalesAndPurchase", "ItemDesc",
    "PricePercent", "TaxRate"};
// The aggregates, such as AppliedToTxnRet, are named without sub-elements and so are asked for
// whole.
constexpr std::array<const char*, 8> kReceivedPaymentElements = {
    "TxnID",       "CustomerRef",      "TxnDate",           "RefNumber",
    "TotalAmount", "PaymentMethodRef", "CreditCardTxnInfo", "AppliedToTxnRet"};
constexpr std::array<const char*, 7> kItemGroupElements = {"ListID",   "TimeCreated", "TimeModified", "Name",
                                                           "IsActive", "ItemDesc",    "ItemGroupLine"};

// The index of the first name equal to Name without case, or -1.
int IndexWithoutCase(TQBNameList names, const std::string& Name) {
    // The search is linear and compares whole names, which suits tables this short. The -1 must be
    // tested before the index is converted to an unsigned type, where it would become a huge
    // position.
    const auto it =
        std::find_if(names.begin(), names.end(), [&](const char* candidate) { return SameTextAscii(candidate, Name); });
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::string MerchantURL(const char* path) {
    // The text ends in "appid=" so that the caller can append the application id directly; a
    // further parameter would have to go before it. The host is read from the configuration at
    // each call.
    return ServiceBaseURL(TorvaneConfig::Current().Get(TorvaneConfig::kMerchantSignInHost)) + path +
           "?serviceid=1002&appid=";
}

} // namespace

std::string TypeNameFromTag(const std::string& Tag) {
    // An unknown tag does not survive a round trip: it gives "Unknown" here, and TagFromTypeName
    // turns "Unknown" into "ItemInventoryRet". Use IsItemRetTag first where the difference
    // matters.
    const int index = IndexWithoutCase(kItemRetTags, Tag);
    return index < 0 ? "Unknown" : kItemKindNames[static_cast<std::size_t>(index)];
}

std::string TagFromTypeName(const std::string& Name) {
    // Case is ignored but spacing and hyphens count: "inventory part" gives "ItemInventoryRet" by
    // a match at index 3, while "Noninventory Part" matches nothing and gets the same tag as the
    // fallback.
    const int index = IndexWithoutCase(kItemKindNames, Name);
    return index < 0 ? "ItemInventoryRet" : kItemRetTags[static_cast<std::size_t>(index)];
}

bool IsItemRetTag(const std::string& Name) { return IndexWithoutCase(kItemRetTags, Name) >= 0; }
// The whole name must match, here and in IsCheckMethod: "CASH" is accepted, "Cash on delivery" is
// not.
bool IsCashMethod(const std::string& Name) { return SameTextAscii(Name, "cash"); }
bool IsCheckMethod(const std::string& Name) { return SameTextAscii(Name, "check"); }

// The spans returned from here on point at constants that live as long as the program, so they may
// be kept.
TQBNameList QBItemRetTags() { return kItemRetTags; }
TQBNameList QBItemKindNames() { return kItemKindNames; }
TQBNameList QBNoQuantityItemTags() { return kNoQuantityItemTags; }
TQBNameList QBNonStockItemTags() { return kNonStockItemTags; }
TQBNameList QBCustomerElements() { return kCustomerElements; }
TQBNameList QBTransactionElements() { return kTransactionElements; }
TQBNameList QBItemElements() { return kItemElements; }
TQBNameList QBReceivedPaymentElements() { return kReceivedPaymentElements; }
TQBNameList QBItemGroupElements() { return kItemGroupElements; }

std::string GetMerchantConnectionURL() { return MerchantURL(kMerchantConnectionPagePath); }
std::string GetMerchantSessionURL() { return MerchantURL(kMerchantSessionPagePath); }
// Built apart from MerchantURL because it uses the web site setting instead of the sign-in host
// and carries no query, so no application id is appended.
std::string GetMerchantSignUpURL() {
    return ServiceBaseURL(TorvaneConfig::Current().Get(TorvaneConfig::kMerchantWebSite)) + kMerchantSignUpPagePath;
}

} // namespace torvane
