#pragma once
// The cipher of the credentials kept among the registry settings: callers
// encrypt a value before storing it and decrypt it after reading it.
//
// With the default (empty) key a value is sealed for this user alone:
// AES-256/GCM under a random key of the user's own (kbxUserSecretKey.h) with
// a fresh random nonce, written as "sealed1:" and Base64 text. Sealing the
// same text twice gives two different texts.
//
// With a key text given, and for values stored before sealing was used,
// the cipher is Twofish in SIV mode (deterministic authenticated
// encryption): the same text and key always give the same Base64 text, and
// a changed ciphertext or another key is detected. The key text is
// stretched to the cipher's keys with HKDF(SHA-256); old values were
// enciphered with the configuration value DefaultCipherKey of torvane.conf.
//
// Neither function logs or shows a decrypted value.
#include <cstdint>
#include <string>

#include <botan/secmem.h>

namespace torvane {

// The ciphertext of Text; the empty text gives the empty text. Raises
// EConfigError when the user's key cannot be made or read.
std::string EncryptString(const std::string& text, const std::string& key = std::string());

// The plaintext of a ciphertext; the empty text gives the empty text. With
// the default key, sealed values are opened with the user's key and older
// values with DefaultCipherKey. On any failure (not a ciphertext, another
// key, a changed text, no key) the input text is returned unchanged.
std::string DecryptString(const std::string& text, const std::string& key = std::string());

// Whether Text is a value sealed with the user's key (the form EncryptString
// writes with the default key).
bool IsSealedString(const std::string& text);

// The plaintext of a value sealed with the user's key; false when it does not
// open (changed, cut short, another user's key, no key), Plain then empty.
bool OpenSealedString(const std::string& text, std::string& plain);

// The same sealed form under a program's own key (NamedSecretKey): what a
// stand-in keeps for its own use, not for the user's settings.
std::string SealString(const std::string& text, const Botan::secure_vector<std::uint8_t>& key);
// False when Text does not open with that key; Plain then empty.
bool OpenSealedString(const std::string& text, const Botan::secure_vector<std::uint8_t>& key, std::string& plain);

// Makes sure the default key of older values is configured, raising
// EConfigError when it is not; the program calls it once at start so a
// missing key is reported early.
void BuildDefaultCipherKey();

} // namespace torvane
