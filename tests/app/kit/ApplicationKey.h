#pragma once

// The application's key under the current user's registry root, where the kit
// keeps its skins, tool bars, grid layouts and print settings.
inline constexpr const char* kAppKey = "Software\\Brenmoor, Inc.\\Torvane\\";
