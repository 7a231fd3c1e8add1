/*
 * Turns the parts of a customer's name, address and card into the text shown or sent, and typed
 * text back into values. The functions share no state and can be called in any order. Both name
 * builders join their parts with fixed separators and leave the gaps of empty parts to one tidying
 * helper. An unreadable address or an unknown name is an ordinary result here, not an exception.
 */
#include "uCustomerEditing.h"

#include "platform/SysUtils.h"
#include "sales/core/ibqAddress.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

std::string Tidy(std::string text) {
    std::size_t at;
    // One blank of a pair goes per pass, so a run of any length shrinks to one: "Jill", no initial
    // and "Jones" join with two blanks and end as "Jill Jones".
    while ((at = text.find("  ")) != std::string::npos)
        text.erase(at, 1);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string FirstNameFirst(const std::string& first, const std::string& initial, const std::string& last) {
    return Tidy(first + " " + initial + " " + last);
}

std::string LastNameFirst(const std::string& first, const std::string& initial, const std::string& last) {
    return Tidy(last + ", " + first + " " + initial);
}

std::optional<TAddressParts> ReadAddressAggregate(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    TibqAddress address;
    try {
        address.SetAggregate(text);
    } catch (const std::exception&) {
        // Text the parser throws on gives the same result as empty text, so callers have one case
        // to handle.
        return std::nullopt;
    }
    return TAddressParts{address.Line1, address.Line2, address.Line3,      address.Line4,
                         address.City,  address.State, address.PostalCode, address.Country};
}

// 27 becomes 2027 and 999 becomes 2999; 0, negative years and years from 1000 up come back
// unchanged.
std::int32_t FullExpiryYear(std::int32_t year) { return year >= 1 && year <= 999 ? year + 2000 : year; }

std::string PreferredPaymentMethodRequest(const std::string& customerId, const std::string& editSequence,
                                          const std::string& methodId) {
    // Unlike the common envelope (QBXMLRequestText), this request's XML
    // declaration has no space before "?>": its text is kept exactly as the
    // payment-method change has always been written.
    return "<?xml version=\"1.0\"?><?qbxml version=\"3.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
           "<CustomerModRq><CustomerMod><ListID>" +
           XMLEscape(customerId) + "</ListID><EditSequence>" + XMLEscape(editSequence) +
           "</EditSequence><PreferredPaymentMethodRef><ListID>" + XMLEscape(methodId) +
           "</ListID></PreferredPaymentMethodRef></CustomerMod></CustomerModRq></QBXMLMsgsRq></QBXML>";
}

std::int32_t IndexOfShownName(const std::vector<std::string>& shownNames, const std::string& text) {
    if (text.empty())
        return -1;
    const std::string key = LowerCaseAscii(text);
    // When shown names differ only in case the lowest index wins, so the list's order matters.
    for (std::size_t at = 0; at < shownNames.size(); ++at)
        if (LowerCaseAscii(shownNames[at]) == key)
            return static_cast<std::int32_t>(at);
    return -1;
}

} // namespace torvane
