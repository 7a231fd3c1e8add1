#pragma once
// The sales module's registration with the application core: the program
// calls it once before the main window is created.
namespace torvane {

// The names of the weekly market-report settings (strings of the main
// settings store), written by the report's settings form.
inline constexpr const char* kNPDIdSetting = "NPDId";
inline constexpr const char* kNPDUsernameSetting = "NPDUsername";
inline constexpr const char* kNPDPasswordSetting = "NPDPassword";

void RegisterSalesModule();

} // namespace torvane
