#pragma once
// Vehicles of the stand-in server's sample data that the navigation tests
// select.
#include <cstdint>

namespace torvane::test {

// The sample vehicle with attributes, tabular groups, warnings and installs.
inline constexpr std::int32_t kF150 = 409;

} // namespace torvane::test
