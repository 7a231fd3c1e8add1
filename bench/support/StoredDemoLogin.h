#pragma once
// The demo account's login as the login dialog stores it with "Save
// Password", so that the program started by a benchmark signs in unasked.
#include <string>

#include "app/core/dmApplication.h"
#include "platform/Registry.h"
#include "utils/kbxStringCipher.h"

namespace torvane::bench {

inline void StoreDemoLogin() {
    TRegistry registry(HKEY_CURRENT_USER);
    if (registry.OpenKey(std::string("\\") + kApplicationKey, true)) {
        registry.WriteString("LastUser", "demo");
        registry.WriteString("LastPassword", EncryptString("demo"));
    }
}

} // namespace torvane::bench
