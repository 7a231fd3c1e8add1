#include "uQBMerchantTickets.h"

#include <algorithm>

#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"

namespace torvane {

std::string ReadMerchantTicket(const std::string& registryKey, const std::string& valueName) {
    if (registryKey.empty())
        return std::string();
    try {
        TRegistry registry(HKEY_CURRENT_USER);
        if (!registry.OpenKey(registryKey, false))
            return std::string();
        return ReadStoredSecret(registry, valueName);
    } catch (const std::exception&) {
        return std::string();
    }
}

void StoreMerchantTicket(const std::string& registryKey, const std::string& valueName, const std::string& ticket) {
    if (registryKey.empty())
        throw Exception("The ticket could not be stored: no registry key is given.");
    try {
        const std::string sealed = EncryptString(ticket);
        TRegistry registry(HKEY_CURRENT_USER);
        if (!registry.OpenKey(registryKey, true))
            throw Exception("the registry key cannot be opened");
        registry.WriteString(valueName, sealed);
    } catch (const std::exception& error) {
        throw Exception(std::string("The ticket could not be stored: ") + error.what());
    }
}

namespace {

constexpr std::size_t kShortestTicket = 20;
constexpr std::size_t kLongestTicket = 1024;

bool IsTicketCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsTicketShaped(const std::string& token) {
    const auto has = [&token](char from, char to) {
        return std::any_of(token.begin(), token.end(), [from, to](char c) { return c >= from && c <= to; });
    };
    return token.size() >= kShortestTicket && token.size() <= kLongestTicket && has('0', '9') &&
           (has('a', 'z') || has('A', 'Z'));
}

} // namespace

TTicketInText FindMerchantTicket(const std::string& text) {
    TTicketInText found;
    for (std::size_t at = 0; at < text.size();) {
        if (!IsTicketCharacter(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsTicketCharacter(text[end]))
            ++end;
        std::string token = text.substr(at, end - at);
        at = end;
        if (!IsTicketShaped(token) || (found.Kind == TTicketInText::One && token == found.Ticket))
            continue;
        if (found.Kind != TTicketInText::None) {
            found = {TTicketInText::Several, {}};
            return found;
        }
        found = {TTicketInText::One, std::move(token)};
    }
    return found;
}

} // namespace torvane
