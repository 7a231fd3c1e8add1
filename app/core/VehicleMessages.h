#pragma once
// The messages of the vehicle selection on the application data module's
// dispatcher (GetMessageDispatcher), Data pointing at what they name.
#include <cstdint>

namespace torvane {

// A vehicle became the selected one (Data: the selected hvVehicle2). The
// module announces every selection it loads; a picker announces its choice
// with itself as the sender, so that it does not hear itself.
inline constexpr std::int32_t kMsgVehicleSelected = 10;
// The models of a make were loaded (Data: the ThvMake).
inline constexpr std::int32_t kMsgMakeVehiclesLoaded = 11;

} // namespace torvane
