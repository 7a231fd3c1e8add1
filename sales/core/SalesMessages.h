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
// One of the desk's own saves reached the books; its data is the TBooksWrite
// that names what it changed (BooksWrites.h).
inline constexpr std::int32_t kMsgBooksWritten = 1028;

} // namespace torvane
