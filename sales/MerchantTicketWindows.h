#pragma once
// The ticket windows the card charge shows (sales/core/uQBMerchantForms.h):
// TMerchantConnectionForm and TMerchantSessionForm, modal over the active
// window. The sales module registers them at start.
namespace torvane {

void RegisterMerchantTicketWindows();

} // namespace torvane
