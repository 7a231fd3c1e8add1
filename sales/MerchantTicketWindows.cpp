/*
 * Gives the card charge its two ticket windows by implementing IMerchantTicketForms with modal
 * forms, both run by one template.
 */
#include "MerchantTicketWindows.h"

#include <QApplication>
#include <memory>

#include "sales/core/uQBMerchantForms.h"
#include "sales/fQBMerchantConnection.h"
#include "sales/fQBMerchantSession.h"

namespace torvane {

namespace {

// The key and application id are set before exec, which returns only once the window is closed;
// the form is then destroyed with the function's scope.
template <class TForm> void ShowTicketForm(const std::string& registryKey, const std::string& applicationId) {
    TForm form(QApplication::activeWindow());
    form.SetRegistryKey(registryKey);
    form.SetApplicationId(applicationId);
    form.exec();
}

class TMerchantTicketWindows : public IMerchantTicketForms {
public:
    void ShowConnectionForm(const std::string& registryKey, const std::string& applicationId) override {
        ShowTicketForm<TMerchantConnectionForm>(registryKey, applicationId);
    }
    void ShowSessionForm(const std::string& registryKey, const std::string& applicationId) override {
        ShowTicketForm<TMerchantSessionForm>(registryKey, applicationId);
    }
};

} // namespace

// The registry receives shared ownership, so nothing here has to keep the object.
void RegisterMerchantTicketWindows() { RegisterMerchantTicketForms(std::make_shared<TMerchantTicketWindows>()); }

} // namespace torvane
