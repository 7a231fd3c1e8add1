#pragma once
// The merchant service's two tickets in the user's registry: the connection
// ticket of the shop's merchant account and the current session ticket.
// Each is stored sealed with the user's own key (EncryptString, the key of
// "LastPassword") and read with ReadStoredSecret, so a ticket an earlier
// version kept in clear is sealed at its first read, and a sealed value that
// does not open reads as no ticket. A ticket is never logged or shown.
#include <string>

namespace torvane {

// The tickets' key under HKEY_CURRENT_USER, spelled as the accounting module
// gives it; the store reads the doubled backslash as one, so this is the
// sub-key "QBMS" of the application's key.
inline constexpr const char* kQBMSRegistryKey = "Software\\Brenmoor, Inc.\\Torvane\\\\QBMS\\";
inline constexpr const char* kQBMSConnectionTicket = "QBMSConnectionTicket";
inline constexpr const char* kQBMSSessionTicket = "QBMSSessionTicket";

// The ticket stored as valueName under registryKey; empty when the key is
// empty, missing or unreadable, or no ticket is stored. The key is never
// created.
std::string ReadMerchantTicket(const std::string& registryKey, const std::string& valueName);

// What a ticket box must hold, said where the ticket is pasted and where the
// service refuses it: the box is stored exactly as it stands, so words
// pasted with the ticket go with it and the service refuses them. kind is
// "connection" or "session".
std::string TicketAloneText(const std::string& kind);

// Stores the ticket exactly as given (an empty one clears it), creating the
// key when missing. Raises an Exception saying why when it cannot be stored
// (an empty key among the reasons).
void StoreMerchantTicket(const std::string& registryKey, const std::string& valueName, const std::string& ticket);

} // namespace torvane
