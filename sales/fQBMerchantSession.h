#pragma once
// TMerchantSessionForm: "QuickBooks Merchant Services Login", shown when the
// merchant account asks for a session ticket: the user signs in on the
// session-ticket page and pastes the ticket shown there.
#include "sales/fQBMerchantTicket.h"

namespace torvane {

inline constexpr int kMerchantSessionHelpContext = 75;

class TMerchantSessionForm : public TMerchantTicketForm {
    Q_OBJECT
public:
    explicit TMerchantSessionForm(QWidget* parent = nullptr);

    QPushButton* LoginButton() const { return LoginButton_; }
    // Opens the session-ticket page.
    void LoginButtonClick();

private:
    QPushButton* LoginButton_;
};

} // namespace torvane
