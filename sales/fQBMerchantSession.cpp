/*
 * Builds the window for the session ticket from the shared ticket form, with a single button for
 * the login page above the ticket box.
 */
#include "fQBMerchantSession.h"

#include "sales/core/uQBConst.h"
#include "sales/core/uQBMerchantTickets.h"

namespace torvane {

namespace {

const TMerchantTicketFormTexts kSessionTexts = {
    "MerchantSessionForm",
    "QuickBooks Merchant Services Login",
    313,
    kMerchantSessionHelpContext,
    "Your QuickBooks Merchant Services account is setup to require a username and password to process credit "
    "cards.",
    "Session Ticket:",
    "session",
    kQBMSSessionTicket,
};

} // namespace

TMerchantSessionForm::TMerchantSessionForm(QWidget* parent) : TMerchantTicketForm(kSessionTexts, parent) {
    AddText("Sign in to QuickBooks Merchant Services, copy the session ticket shown there and paste it below.");
    LoginButton_ =
        AddPageButton("Login to QuickBooks Merchant Services", "LoginButton", [this] { LoginButtonClick(); });
    AddTicketPart();
}

// The id is appended at the click and not in the constructor, so SetApplicationId must be called
// before the user presses the button.
void TMerchantSessionForm::LoginButtonClick() { OpenPage(GetMerchantSessionURL() + ApplicationId()); }

} // namespace torvane
