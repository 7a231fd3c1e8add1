#pragma once
// The sales side's messages on the application's dispatcher; each carries
// the kit's customer component (TibqCustomer) as its data and no sender.
#include <cstdint>

namespace torvane {

inline constexpr std::int32_t kMsgCustomerAdded = 1026;
inline constexpr std::int32_t kMsgCustomerChanged = 1027;

} // namespace torvane
