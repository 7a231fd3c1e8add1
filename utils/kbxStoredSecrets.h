#pragma once
// Reading the secrets the program stores for the user (passwords kept among
// the settings): the value is decrypted with DecryptString, and a value
// stored in an older form (enciphered with the shared default key, or not
// enciphered at all) is sealed with the user's own key in its place.
#include <string>

#include "platform/Registry.h"
#include "utils/kbxSettings.h"

namespace torvane {

// The plaintext of the string setting Name (blanks around the stored text
// ignored); empty when there is none, and empty when a sealed value does not
// open (changed, or sealed with another user's key; the value is left as it
// is). A failed rewrite leaves the old value, to be sealed on a later read.
std::string ReadStoredSecret(TkbxSettings& settings, const std::string& name);

// The same for the value Name of the registry key Registry has open.
std::string ReadStoredSecret(TRegistry& registry, const std::string& name);

} // namespace torvane
