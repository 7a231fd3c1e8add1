#include "kbxStoredSecrets.h"

#include "platform/SysUtils.h"
#include "utils/kbxRegFuncs.h"
#include "utils/kbxStringCipher.h"

namespace torvane {

namespace {

// The plaintext of Stored, and through Rewrite the sealed text that should
// replace it when it is in an older form. A sealed value that does not open
// is no secret at all: its sealed text must never be taken for the secret.
template <class TWrite> std::string OpenAndReseal(const std::string& stored, TWrite rewrite) {
    const std::string text = Trim(stored);
    if (IsSealedString(text)) {
        std::string plain;
        OpenSealedString(text, plain);
        return plain;
    }
    std::string plain = DecryptString(text);
    if (!text.empty()) {
        try {
            rewrite(EncryptString(plain));
        } catch (const std::exception&) {
            // Read-only store or no key: the value keeps its old form for now.
        }
    }
    return plain;
}

} // namespace

std::string ReadStoredSecret(TkbxSettings& settings, const std::string& name) {
    return OpenAndReseal(settings.ReadString(name, ""),
                         [&](const std::string& sealed) { settings.WriteString(name, sealed); });
}

std::string ReadStoredSecret(TRegistry& registry, const std::string& name) {
    return OpenAndReseal(ReadStringDef(registry, name, ""),
                         [&](const std::string& sealed) { registry.WriteString(name, sealed); });
}

} // namespace torvane
