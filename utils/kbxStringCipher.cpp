/*
 * Turns credentials into storable text and back in two forms. EncryptString seals under the user's
 * key when no key is given, and otherwise uses the deterministic cipher with a key derived from
 * the given text. DecryptString tells the forms apart by the prefix and tries the configured key
 * on unsealed text when it gets no key. The labels, modes and sizes below are part of the stored
 * format: changing one makes existing values unreadable.
 */
#include "kbxStringCipher.h"

#include <botan/aead.h>
#include <botan/kdf.h>
#include <botan/system_rng.h>

#include "platform/Base64.h"
#include "platform/TorvaneConfig.h"
#include "utils/kbxUserSecretKey.h"

namespace torvane {

namespace {

// The deterministic cipher of texts with a given key and of older values.
constexpr const char* kMode = "Twofish/SIV";
constexpr const char* kKdf = "HKDF(SHA-256)";
constexpr const char* kLabel = "Torvane stored credential cipher";

// The sealed form of the user's own values.
constexpr std::string_view kSealedPrefix = "sealed1:";
constexpr const char* kSealMode = "AES-256/GCM";
constexpr std::size_t kNonceSize = 12;
// Passed as associated data: the tag covers it but it is not stored, so both directions must
// supply the same label.
constexpr std::string_view kSealLabel = "Torvane stored secret";

// An empty key stands for the configured one. A lookup that throws passes through here;
// DecryptString catches it, BuildDefaultCipherKey does not.
std::string EffectiveKey(const std::string& key) {
    if (!key.empty())
        return key;
    return TorvaneConfig::Current().Get(TorvaneConfig::kDefaultCipherKey);
}

std::unique_ptr<Botan::AEAD_Mode> NewCipher(const std::string& key, Botan::Cipher_Dir direction) {
    std::unique_ptr<Botan::AEAD_Mode> cipher = Botan::AEAD_Mode::create_or_throw(kMode, direction);
    const std::unique_ptr<Botan::KDF> kdf = Botan::KDF::create_or_throw(kKdf);
    // The key text can have any length; the derivation stretches it to the longest key the mode
    // takes, which for SIV covers two cipher keys.
    const Botan::secure_vector<std::uint8_t> keyBytes =
        kdf->derive_key(cipher->key_spec().maximum_keylength(), reinterpret_cast<const std::uint8_t*>(key.data()),
                        key.size(), std::string(), std::string(kLabel));
    cipher->set_key(keyBytes);
    return cipher;
}

std::string_view AsText(const Botan::secure_vector<std::uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// False when the text is no Base64.
bool DecodeBase64(std::string_view text, Botan::secure_vector<std::uint8_t>& bytes) {
    std::string decoded;
    if (!Base64Decode(text, decoded))
        return false;
    bytes.assign(decoded.begin(), decoded.end());
    return true;
}

std::unique_ptr<Botan::AEAD_Mode> NewSealCipher(const Botan::secure_vector<std::uint8_t>& key,
                                                Botan::Cipher_Dir direction) {
    std::unique_ptr<Botan::AEAD_Mode> cipher = Botan::AEAD_Mode::create_or_throw(kSealMode, direction);
    cipher->set_key(key);
    // GCM needs its key before the associated data, and both before start.
    cipher->set_associated_data(reinterpret_cast<const std::uint8_t*>(kSealLabel.data()), kSealLabel.size());
    return cipher;
}

// The stored bytes are nonce, ciphertext and tag. A 5-byte text gives 12 + 5 + 16 = 33 bytes,
// hence 44 Base64 characters after the prefix.
std::string Seal(const std::string& text, const Botan::secure_vector<std::uint8_t>& key) {
    const auto cipher = NewSealCipher(key, Botan::ENCRYPTION);
    const Botan::secure_vector<std::uint8_t> nonce = Botan::system_rng().random_vec(kNonceSize);
    Botan::secure_vector<std::uint8_t> buffer(text.begin(), text.end());
    cipher->start(nonce);
    cipher->finish(buffer);
    // The nonce goes in front only after finish, which encrypts the whole buffer in place; it must
    // stay readable for opening.
    buffer.insert(buffer.begin(), nonce.begin(), nonce.end());
    return std::string(kSealedPrefix) + Base64Encode(AsText(buffer));
}

// The plaintext of a sealed text; false when it does not open.
bool Open(const std::string& text, const Botan::secure_vector<std::uint8_t>& key, std::string& plain) {
    const auto cipher = NewSealCipher(key, Botan::DECRYPTION);
    Botan::secure_vector<std::uint8_t> buffer;
    // Nonce and tag take 12 + 16 = 28 bytes. A shorter value is refused before start reads the
    // nonce from the buffer.
    if (!DecodeBase64(text.substr(kSealedPrefix.size()), buffer) || buffer.size() < kNonceSize + cipher->tag_size())
        return false;
    cipher->start(buffer.data(), kNonceSize);
    // The offset skips the nonce. finish throws when the tag does not match, so the plaintext is
    // copied out only after the check, with the tag already removed.
    cipher->finish(buffer, kNonceSize);
    plain.assign(buffer.begin() + kNonceSize, buffer.end());
    return true;
}

} // namespace

bool IsSealedString(const std::string& text) { return text.compare(0, kSealedPrefix.size(), kSealedPrefix) == 0; }

bool OpenSealedString(const std::string& text, std::string& plain) {
    plain.clear();
    Botan::secure_vector<std::uint8_t> key;
    return ExistingUserSecretKey(key) && OpenSealedString(text, key, plain);
}

// The empty text has no sealed form: it stays empty, and OpenSealedString answers false for it.
std::string SealString(const std::string& text, const Botan::secure_vector<std::uint8_t>& key) {
    return text.empty() ? std::string() : Seal(text, key);
}

bool OpenSealedString(const std::string& text, const Botan::secure_vector<std::uint8_t>& key, std::string& plain) {
    plain.clear();
    try {
        if (IsSealedString(text) && Open(text, key, plain))
            return true;
    } catch (...) {
        // A changed text fails its integrity check.
    }
    plain.clear();
    return false;
}

std::string EncryptString(const std::string& text, const std::string& key) {
    if (text.empty())
        return std::string();
    if (key.empty())
        return Seal(text, UserSecretKey());
    const auto cipher = NewCipher(key, Botan::ENCRYPTION);
    Botan::secure_vector<std::uint8_t> buffer(text.begin(), text.end());
    // No nonce is given, which is what makes equal texts under one key give equal results.
    cipher->start();
    cipher->finish(buffer);
    return Base64Encode(AsText(buffer));
}

std::string DecryptString(const std::string& text, const std::string& key) {
    if (text.empty())
        return std::string();
    try {
        // The prefix counts only with the default key. A sealed value that does not open comes
        // back still sealed, so a caller that must tell failure from success uses
        // OpenSealedString, as the stored-secret reader does.
        if (key.empty() && IsSealedString(text)) {
            std::string plain;
            return OpenSealedString(text, plain) ? plain : text;
        }
        const auto cipher = NewCipher(EffectiveKey(key), Botan::DECRYPTION);
        Botan::secure_vector<std::uint8_t> buffer;
        if (!DecodeBase64(text, buffer))
            return text;
        cipher->start();
        cipher->finish(buffer);
        return std::string(buffer.begin(), buffer.end());
    } catch (...) {
        // A value that was never enciphered normally ends here or at the Base64 test and is
        // returned as its own plaintext.
        return text;
    }
}

void BuildDefaultCipherKey() { (void)EffectiveKey(std::string()); }

} // namespace torvane
