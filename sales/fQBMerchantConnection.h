#pragma once
// TMerchantConnectionForm: "QuickBooks Merchant Services Setup", shown the
// first time a card is charged: the user signs up for the merchant service,
// signs in on its connection-ticket page and pastes the ticket shown there.
#include "sales/fQBMerchantTicket.h"

namespace torvane {

inline constexpr int kMerchantConnectionHelpContext = 74;

class TMerchantConnectionForm : public TMerchantTicketForm {
    Q_OBJECT
public:
    explicit TMerchantConnectionForm(QWidget* parent = nullptr);

    QPushButton* SignUpButton() const { return PngBitBtn1_; }
    QPushButton* SetupButton() const { return PngBitBtn2_; }

    void FormCreate();
    // Open the sign-up page and the connection-ticket page.
    void PngBitBtn1Click();
    void PngBitBtn2Click();

private:
    QPushButton* PngBitBtn1_;
    QPushButton* PngBitBtn2_;
};

} // namespace torvane
