#pragma once

// The program's own key under the current user's registry root, as the
// registry tests open it.
inline constexpr const char* kProgramKey = "Software\\Brenmoor, Inc.\\Torvane\\";
