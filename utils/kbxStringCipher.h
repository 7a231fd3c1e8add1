#pragma once
// The cipher of the credentials kept among the registry settings: callers
// encrypt a value before storing it and decrypt it after reading it.
//
// Twofish in SIV mode (deterministic authenticated encryption): the same text
// and key always give the same ciphertext, texts of every length are
// accepted, and a changed ciphertext or another key is detected. The key text
// is stretched to the cipher's keys with HKDF(SHA-256). Ciphertexts are
// Base64 text. An empty key means the default key, the configuration value
// DefaultCipherKey of torvane.conf.
//
// Neither function logs or shows a decrypted value.
#include <string>

namespace torvane {

// The ciphertext of Text; the empty text gives the empty text. Raises
// EConfigError when the default key is needed but not configured.
std::string EncryptString(const std::string& text, const std::string& key = std::string());

// The plaintext of a ciphertext; the empty text gives the empty text. On any
// failure (not Base64, another key, a changed text, no default key) the
// input text is returned unchanged.
std::string DecryptString(const std::string& text, const std::string& key = std::string());

// Makes sure the default key is configured, raising EConfigError when it is
// not; the program calls it once at start so a missing key is reported early.
void BuildDefaultCipherKey();

} // namespace torvane
