/*
 * Reads and writes one ticket as a sealed registry value of the current user, and words the hint
 * for the ticket box. A failed read comes back as an empty string, while a failed store raises an
 * Exception, so only the storing side can tell the user what went wrong.
 */
#include "uQBMerchantTickets.h"

#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"

namespace torvane {

std::string TicketAloneText(const std::string& kind) {
    return "The box must hold the " + kind +
           " ticket alone: the line the page gives as the ticket, without the words around it.";
}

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
        // Sealing comes before the key is opened, so a failed encryption neither creates the key
        // nor touches the ticket already stored.
        const std::string sealed = EncryptString(ticket);
        TRegistry registry(HKEY_CURRENT_USER);
        if (!registry.OpenKey(registryKey, true))
            throw Exception("the registry key cannot be opened");
        registry.WriteString(valueName, sealed);
    } catch (const std::exception& error) {
        throw Exception(std::string("The ticket could not be stored: ") + error.what());
    }
}

} // namespace torvane
