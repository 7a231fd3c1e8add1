#include "platform/remoting/transport/ROEncryptionEnvelope.h"

#include <botan/aead.h>
#include <botan/hash.h>
#include <botan/pwdhash.h>
#include <botan/system_rng.h>

#include <cstring>
#include <future>
#include <map>

namespace torvane {

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kIterations = 100000;
constexpr const char* kSalt = "torvane/message-envelope/aes-256-gcm/v1";

using TKey = std::vector<std::uint8_t>;

// Derived keys (or derivations under way) by the SHA-256 of their password,
// so the cache holds no password. Derivations started by PrepareKey run on
// threads of their own, waited for before the cache goes away (the last
// member goes first).
struct TKeyCache {
    std::mutex Mutex;
    std::map<TKey, std::shared_future<TKey>> Keys;
    std::vector<std::future<void>> Preparing;
};

TKeyCache& KeyCache() {
    static TKeyCache cache;
    return cache;
}

TKey PasswordId(const std::string& password) {
    auto sha = Botan::HashFunction::create_or_throw("SHA-256");
    sha->update(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
    const Botan::secure_vector<std::uint8_t> digest = sha->final();
    return TKey(digest.begin(), digest.end());
}

TKey DeriveKey(const std::string& password, std::size_t iterations = kIterations) {
    auto family = Botan::PasswordHashFamily::create_or_throw("PBKDF2(SHA-256)");
    auto pbkdf = family->from_params(iterations);
    TKey key(kKeySize);
    pbkdf->derive_key(key.data(), key.size(), password.data(), password.size(),
                      reinterpret_cast<const std::uint8_t*>(kSalt), std::strlen(kSalt));
    return key;
}

// The key of password: from the cache, from a derivation under way on another
// thread, or derived here (once per password and process).
TKey DeriveKeyCached(const std::string& password) {
    const TKey id = PasswordId(password);
    TKeyCache& cache = KeyCache();
    std::promise<TKey> derivation;
    std::shared_future<TKey> key;
    bool mine = false;
    {
        std::lock_guard<std::mutex> lock(cache.Mutex);
        if (auto it = cache.Keys.find(id); it != cache.Keys.end()) {
            key = it->second;
        } else {
            key = derivation.get_future().share();
            cache.Keys.emplace(id, key);
            mine = true;
        }
    }
    // Another thread's derivation is waited for outside the lock.
    if (!mine)
        return key.get();
    try {
        derivation.set_value(DeriveKey(password));
    } catch (...) {
        // Whoever waits sees the failure; the next use tries again.
        derivation.set_exception(std::current_exception());
        std::lock_guard<std::mutex> lock(cache.Mutex);
        cache.Keys.erase(id);
    }
    return key.get();
}

// Sets up what the crypto library keeps for the whole run, its pool of locked
// memory among it, before the first envelope is complete. Whatever holds an
// envelope then ends before that pool does, also when it is kept in a static:
// a server's workers stopped at exit free their kept ciphers into the pool.
void SetUpCryptoLibrary() {
    static const bool ready = [] {
        const Botan::secure_vector<std::uint8_t> first(1);
        return !first.empty();
    }();
    (void)ready;
}

// The cipher of one direction, kept keyed on the calling thread: creating
// and keying one per message costs more than encrypting a small message.
Botan::AEAD_Mode& ThreadCipher(const TKey& key, Botan::Cipher_Dir direction) {
    struct TKeyedCipher {
        TKey Key;
        std::unique_ptr<Botan::AEAD_Mode> Mode;
    };
    thread_local TKeyedCipher ciphers[2];
    TKeyedCipher& cipher = ciphers[direction == Botan::ENCRYPTION ? 0 : 1];
    if (!cipher.Mode)
        cipher.Mode = Botan::AEAD_Mode::create_or_throw("AES-256/GCM", direction);
    if (cipher.Key != key) {
        cipher.Mode->set_key(key);
        cipher.Key = key;
    }
    return *cipher.Mode;
}

} // namespace

TROAESEncryptionEnvelope::TROAESEncryptionEnvelope() { SetUpCryptoLibrary(); }

TROAESEncryptionEnvelope::TROAESEncryptionEnvelope(const std::string& password) {
    SetUpCryptoLibrary();
    SetPassword(password);
}

void TROAESEncryptionEnvelope::PrepareKey(const std::string& password) {
    if (password.empty())
        return;
    // A short derivation here first sets up whatever the crypto library keeps
    // for the whole run (its locked memory among it), so all of that is made
    // before the cache and outlives it: the cache's end waits for the
    // derivation, which must never find it gone when the program ends early.
    const TKey id = PasswordId(password);
    DeriveKey(password, 1);
    TKeyCache& cache = KeyCache();
    std::lock_guard<std::mutex> lock(cache.Mutex);
    if (cache.Keys.contains(id))
        return; // derived or under way already
    std::erase_if(cache.Preparing, [](const std::future<void>& done) {
        return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    cache.Preparing.push_back(std::async(std::launch::async, [password] {
        try {
            DeriveKeyCached(password);
        } catch (const std::exception&) {
            // The envelope's first use derives it again and reports the failure.
        }
    }));
}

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
    Botan::AEAD_Mode& mode = ThreadCipher(Key(), Botan::ENCRYPTION);
    mode.set_associated_data(additionalData.data(), additionalData.size());

    std::uint8_t nonce[kNonceSize];
    Botan::system_rng().randomize(nonce, sizeof nonce);
    mode.start(nonce, sizeof nonce);
    Botan::secure_vector<std::uint8_t> buffer(data.begin(), data.end());
    mode.finish(buffer);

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
    Botan::AEAD_Mode& mode = ThreadCipher(Key(), Botan::DECRYPTION);
    mode.set_associated_data(additionalData.data(), additionalData.size());
    mode.start(data.data() + 1, kNonceSize);
    Botan::secure_vector<std::uint8_t> buffer(data.begin() + 1 + kNonceSize, data.end());
    try {
        mode.finish(buffer);
    } catch (const Botan::Invalid_Authentication_Tag&) {
        // The kept cipher starts the next message afresh.
        mode.reset();
        throw EROEnvelopeError("The message envelope check failed: the password differs or the message was changed.");
    }
    return TROBytes(buffer.begin(), buffer.end());
}

} // namespace torvane
