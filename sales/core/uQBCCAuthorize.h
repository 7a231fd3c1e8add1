#pragma once
// TQBCCAuthorize: charges a card through the merchant service with the
// tickets kept in the user's registry (uQBMerchantTickets.h), asking for them
// through the ticket forms (uQBMerchantForms.h) when the service wants them.
// One exists per run; the accounting module owns it.
#include <string>

#include "sales/core/uQBCCCharge.h"

namespace torvane {

class TibqQBMSAuthorize;

// Raised when no connection ticket is stored after the set-up form.
inline constexpr const char* kNoConnectionTicketMessage =
    "A QuickBooks Merchant Services connection ticket is required to process credit cards.";

class TQBCCAuthorize {
public:
    const std::string& ApplicationLogin() const { return ApplicationLogin_; }
    const std::string& ApplicationId() const { return ApplicationId_; }
    const std::string& RegistryKey() const { return RegistryKey_; }
    void SetApplicationLogin(const std::string& login) { ApplicationLogin_ = login; }
    void SetApplicationId(const std::string& id) { ApplicationId_ = id; }
    // The key under HKEY_CURRENT_USER that holds the tickets.
    void SetRegistryKey(const std::string& key) { RegistryKey_ = key; }

    // Authorises the card for the charge's amount under the wait cursor and
    // answers the service's response (the same object every time: copy what
    // is needed before the next charge). Raises on every failure, a declined
    // card included, so a return means approved. When the service asks for a
    // session ticket (653) the login form is shown and the charge tried once
    // more; when it refuses the session ticket (651) the stored one is
    // cleared and the charge tried once more without one. Whatever the second
    // attempt raises propagates. A connection ticket the service refuses
    // (650) is forgotten, so the next charge asks for a new one.
    const TQBCCResponse& Charge(const TQBCCCharge& charge);

    // The stored connection ticket; when none is stored, the set-up form is
    // shown and the ticket read again (it may still be empty).
    std::string GetConnectionTicket();
    // The stored session ticket; empty when none is stored or the registry
    // key is empty.
    std::string GetSessionTicket() const;
    // Stores the session ticket (nothing when the registry key is empty);
    // raises when it cannot be stored.
    void StoreSessionTicket(const std::string& ticket) const;

    const TQBCCResponse& Response() const { return Response_; }

private:
    // Authorises, answering 653 and 651 with one more attempt each.
    void AuthorizeWithSessionTicket(TibqQBMSAuthorize& component);
    void ForgetConnectionTicket() const;

    std::string ApplicationLogin_;
    std::string ApplicationId_;
    std::string RegistryKey_;
    TQBCCResponse Response_;
};

// An amount as the merchant service takes it: two decimals, rounded half
// away from zero, no thousands separator ("12.50", "0.00").
std::string MerchantAmountText(Currency amount);

} // namespace torvane
