#include "platform/remoting/transport/ROEncryptionEnvelope.h"

#include <botan/aead.h>
#include <botan/hash.h>
#include <botan/pwdhash.h>
#include <botan/system_rng.h>

#include <cstring>
#include <map>

namespace torvane {

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kIterations = 100000;
constexpr const char* kSalt = "torvane/message-envelope/aes-256-gcm/v1";

// Derived keys by the SHA-256 of their password, so the cache holds no password.
std::vector<std::uint8_t> DeriveKeyCached(const std::string& password) {
    static std::mutex cacheMutex;
    static std::map<std::vector<std::uint8_t>, std::vector<std::uint8_t>> cache;

    auto sha = Botan::HashFunction::create_or_throw("SHA-256");
    sha->update(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
    const Botan::secure_vector<std::uint8_t> digest = sha->final();
    const std::vector<std::uint8_t> id(digest.begin(), digest.end());

    std::lock_guard<std::mutex> lock(cacheMutex);
    if (auto it = cache.find(id); it != cache.end())
        return it->second;
    auto family = Botan::PasswordHashFamily::create_or_throw("PBKDF2(SHA-256)");
    auto pbkdf = family->from_params(kIterations);
    std::vector<std::uint8_t> key(kKeySize);
    pbkdf->derive_key(key.data(), key.size(), password.data(), password.size(),
                      reinterpret_cast<const std::uint8_t*>(kSalt), std::strlen(kSalt));
    cache.emplace(id, key);
    return key;
}

} // namespace

std::string TROAESEncryptionEnvelope::Password() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return password_;
}

void TROAESEncryptionEnvelope::SetPassword(const std::string& password) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (password == password_ && !key_.empty())
        return;
    password_ = password;
    key_.clear();
}

std::vector<std::uint8_t> TROAESEncryptionEnvelope::Key() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (password_.empty())
        throw EROEnvelopeError("The message envelope has no password.");
    if (key_.empty())
        key_ = DeriveKeyCached(password_);
    return key_;
}

TROBytes TROAESEncryptionEnvelope::Wrap(std::span<const std::uint8_t> data,
                                        std::span<const std::uint8_t> additionalData) const {
    const std::vector<std::uint8_t> key = Key();
    auto mode = Botan::AEAD_Mode::create_or_throw("AES-256/GCM", Botan::ENCRYPTION);
    mode->set_key(key);
    mode->set_associated_data(additionalData.data(), additionalData.size());

    std::uint8_t nonce[kNonceSize];
    Botan::system_rng().randomize(nonce, sizeof nonce);
    mode->start(nonce, sizeof nonce);
    Botan::secure_vector<std::uint8_t> buffer(data.begin(), data.end());
    mode->finish(buffer);

    TROBytes out;
    out.reserve(1 + kNonceSize + buffer.size());
    out.push_back(kScheme);
    out.insert(out.end(), nonce, nonce + kNonceSize);
    out.insert(out.end(), buffer.begin(), buffer.end());
    return out;
}

TROBytes TROAESEncryptionEnvelope::Unwrap(std::span<const std::uint8_t> data,
                                          std::span<const std::uint8_t> additionalData) const {
    if (data.size() < 1 + kNonceSize + kTagSize)
        throw EROEnvelopeError("The message envelope is truncated.");
    if (data[0] != kScheme)
        throw EROEnvelopeError(Format("The message envelope uses an unknown scheme (%u).", data[0]));
    const std::vector<std::uint8_t> key = Key();
    auto mode = Botan::AEAD_Mode::create_or_throw("AES-256/GCM", Botan::DECRYPTION);
    mode->set_key(key);
    mode->set_associated_data(additionalData.data(), additionalData.size());
    mode->start(data.data() + 1, kNonceSize);
    Botan::secure_vector<std::uint8_t> buffer(data.begin() + 1 + kNonceSize, data.end());
    try {
        mode->finish(buffer);
    } catch (const Botan::Invalid_Authentication_Tag&) {
        throw EROEnvelopeError("The message envelope check failed: the password differs or the message was changed.");
    }
    return TROBytes(buffer.begin(), buffer.end());
}

} // namespace torvane
