#pragma once
// The two windows through which the user obtains the merchant service's
// tickets, as the card charge asks for them. The sales windows register the
// real forms at start; without them nothing is shown (so no ticket is
// obtained), and tests register their own.
#include <memory>
#include <string>

namespace torvane {

class IMerchantTicketForms {
public:
    virtual ~IMerchantTicketForms() = default;
    // The set-up form, modally; its Save stores the connection ticket under
    // registryKey. The application id completes the ticket page's address.
    virtual void ShowConnectionForm(const std::string& registryKey, const std::string& applicationId) = 0;
    // The login form, modally; its Save stores the session ticket.
    virtual void ShowSessionForm(const std::string& registryKey, const std::string& applicationId) = 0;
};

// Registers the forms; null restores the neutral ones, which show nothing.
void RegisterMerchantTicketForms(std::shared_ptr<IMerchantTicketForms> forms);
IMerchantTicketForms& MerchantTicketForms();

} // namespace torvane
