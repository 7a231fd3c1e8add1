/*
 * Builds the window for the connection ticket out of the parts of the shared ticket form:
 * explanation, sign-up button, setup button and ticket box, top to bottom in the order of the
 * calls. Storing the ticket is left to the base class.
 */
#include "fQBMerchantConnection.h"

#include "app/kit/GridHelpers.h"
#include "sales/core/uQBConst.h"
#include "sales/core/uQBMerchantTickets.h"

namespace torvane {

namespace {

// Filled by position, so the order must follow the fields of TMerchantTicketFormTexts.
const TMerchantTicketFormTexts kConnectionTexts = {
    "MerchantConnectionForm",
    "QuickBooks Merchant Services Setup",
    417,
    kMerchantConnectionHelpContext,
    "This is the first time credit cards are processed from Torvane on this computer. QuickBooks Merchant "
    "Services is the add-on of QuickBooks for processing credit cards.",
    "Connection Ticket:",
    "connection",
    kQBMSConnectionTicket,
};

} // namespace

TMerchantConnectionForm::TMerchantConnectionForm(QWidget* parent) : TMerchantTicketForm(kConnectionTexts, parent) {
    AddText("If your business does not have a QuickBooks Merchant Services account yet, sign up for one first.");
    PngBitBtn1_ =
        AddPageButton("Sign Up for QuickBooks Merchant Services", "SignUpButton", [this] { PngBitBtn1Click(); });
    AddText("Then sign in to QuickBooks Merchant Services to connect Torvane to your account, copy the connection "
            "ticket shown there and paste it below.");
    PngBitBtn2_ = AddPageButton("Setup QuickBooks Merchant Services", "SetupButton", [this] { PngBitBtn2Click(); });
    AddTicketPart();
    FormCreate();
}

void TMerchantConnectionForm::FormCreate() { SetVistaFont(this); }

void TMerchantConnectionForm::PngBitBtn1Click() { OpenPage(GetMerchantSignUpURL()); }

// The application id is read at the click, since SetApplicationId can only be called after the
// constructor has run.
void TMerchantConnectionForm::PngBitBtn2Click() { OpenPage(GetMerchantConnectionURL() + ApplicationId()); }

} // namespace torvane
