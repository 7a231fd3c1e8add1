#include "kbxStringCipher.h"

#include <botan/aead.h>
#include <botan/base64.h>
#include <botan/kdf.h>

#include "platform/TorvaneConfig.h"

namespace torvane {

namespace {

constexpr const char* kMode = "Twofish/SIV";
constexpr const char* kKdf = "HKDF(SHA-256)";
constexpr const char* kLabel = "Torvane stored credential cipher";

std::string EffectiveKey(const std::string& key) {
    if (!key.empty())
        return key;
    return TorvaneConfig::Current().Get(TorvaneConfig::kDefaultCipherKey);
}

std::unique_ptr<Botan::AEAD_Mode> NewCipher(const std::string& key, Botan::Cipher_Dir direction) {
    std::unique_ptr<Botan::AEAD_Mode> cipher = Botan::AEAD_Mode::create_or_throw(kMode, direction);
    const std::unique_ptr<Botan::KDF> kdf = Botan::KDF::create_or_throw(kKdf);
    const Botan::secure_vector<std::uint8_t> keyBytes =
        kdf->derive_key(cipher->key_spec().maximum_keylength(), reinterpret_cast<const std::uint8_t*>(key.data()),
                        key.size(), std::string(), std::string(kLabel));
    cipher->set_key(keyBytes);
    return cipher;
}

} // namespace

std::string EncryptString(const std::string& text, const std::string& key) {
    if (text.empty())
        return std::string();
    const auto cipher = NewCipher(EffectiveKey(key), Botan::ENCRYPTION);
    Botan::secure_vector<std::uint8_t> buffer(text.begin(), text.end());
    cipher->start();
    cipher->finish(buffer);
    return Botan::base64_encode(buffer);
}

std::string DecryptString(const std::string& text, const std::string& key) {
    if (text.empty())
        return std::string();
    try {
        const auto cipher = NewCipher(EffectiveKey(key), Botan::DECRYPTION);
        Botan::secure_vector<std::uint8_t> buffer = Botan::base64_decode(text, false);
        cipher->start();
        cipher->finish(buffer);
        return std::string(buffer.begin(), buffer.end());
    } catch (...) {
        return text;
    }
}

void BuildDefaultCipherKey() { (void)EffectiveKey(std::string()); }

} // namespace torvane
