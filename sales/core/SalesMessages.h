#pragma once
// The sales side's messages on the application's dispatcher, sent with no
// sender; the customer messages carry the kit's customer component
// (TibqCustomer) as their data, which ReadCustomerMessage
// (CustomerSaving.h) reads for the windows.
#include <cstdint>

namespace torvane {

// A saved payment was applied to an invoice; its data is that invoice's
// TQBInvoicePayment.
inline constexpr std::int32_t kMsgInvoicePaymentSaved = 1025;
inline constexpr std::int32_t kMsgCustomerAdded = 1026;
inline constexpr std::int32_t kMsgCustomerChanged = 1027;

} // namespace torvane
