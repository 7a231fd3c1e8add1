/*
 * Keeps one shared set of ticket forms, at first a pair that shows nothing, so callers need no
 * null check. Fetch the reference anew for each use, because a later registration can release the
 * object behind it.
 */
#include "uQBMerchantForms.h"

namespace torvane {

namespace {

class TNoMerchantTicketForms : public IMerchantTicketForms {
public:
    void ShowConnectionForm(const std::string&, const std::string&) override {}
    void ShowSessionForm(const std::string&, const std::string&) override {}
};

std::shared_ptr<IMerchantTicketForms>& Registered() {
    static std::shared_ptr<IMerchantTicketForms> forms = std::make_shared<TNoMerchantTicketForms>();
    return forms;
}

} // namespace

void RegisterMerchantTicketForms(std::shared_ptr<IMerchantTicketForms> forms) {
    Registered() = forms ? std::move(forms) : std::make_shared<TNoMerchantTicketForms>();
}

IMerchantTicketForms& MerchantTicketForms() { return *Registered(); }

} // namespace torvane
