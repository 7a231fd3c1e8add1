#pragma once
// The fixed vocabulary the accounting layer shares with the sales screens:
// the item kinds with the qbXML element of their records, two lists of item
// kinds, the payment methods that get special treatment, the element lists
// of the raw queries and the merchant service's ticket pages.
#include <span>
#include <string>

namespace torvane {

// A read-only list of names, readable by index with its length.
using TQBNameList = std::span<const char* const>;

// The kind name of the first item kind whose Ret element equals Tag without
// case; "Unknown" when none does.
std::string TypeNameFromTag(const std::string& Tag);
// The Ret element of the first item kind whose name equals Name without
// case; "ItemInventoryRet" when none does.
std::string TagFromTypeName(const std::string& Name);
// Whether Name is one of the twelve item Ret elements (without case).
bool IsItemRetTag(const std::string& Name);
bool IsCashMethod(const std::string& Name);
bool IsCheckMethod(const std::string& Name);

// The twelve item Ret elements and their kind names, in table order.
TQBNameList QBItemRetTags();
TQBNameList QBItemKindNames();
// Item kinds whose lines take no quantity, and those that are no stock items.
TQBNameList QBNoQuantityItemTags();
TQBNameList QBNonStockItemTags();

// What the raw queries ask for, one IncludeRetElement per name; a name with
// ":" names a sub-element of an aggregate already asked for and is not sent.
TQBNameList QBCustomerElements();
TQBNameList QBTransactionElements();
TQBNameList QBItemElements();
TQBNameList QBReceivedPaymentElements();
TQBNameList QBItemGroupElements();

// The paths of the merchant service's pages.
inline constexpr const char* kMerchantConnectionPagePath = "/j/qbn/sdkapp/confirm";
inline constexpr const char* kMerchantSessionPagePath = "/j/qbn/sdkapp/sessionauth2";
inline constexpr const char* kMerchantSignUpPagePath = "/services/merchant_service/";

// The merchant service's connection-ticket and session-ticket pages on the
// sign-in host that torvane.conf names ("MerchantSignInHost"); the caller
// appends the application id. Plain http only for a loopback host.
std::string GetMerchantConnectionURL();
std::string GetMerchantSessionURL();
// The sign-up page on the merchant service's web site ("MerchantWebSite").
std::string GetMerchantSignUpURL();

} // namespace torvane
