#pragma once
// The program's key under the current user's registry root, and a value under
// it read back as stored.
#include <string>

#include "platform/Registry.h"

inline constexpr const char* kPath = "Software\\Brenmoor, Inc.\\Torvane\\";

// The value of that name as stored under the program's key; empty when the key
// or the value is missing.
inline torvane::TRegValue Stored(const std::string& name) {
    torvane::TRegistry reg;
    torvane::TRegValue value;
    if (reg.OpenKey(kPath, false))
        reg.ReadRaw(name, value);
    return value;
}
