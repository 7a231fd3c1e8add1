#pragma once
// Message envelopes: a transformation of a whole message frame that both peers
// apply, named on the wire by its marker. TROAESEncryptionEnvelope is the one
// the program uses: authenticated AES encryption keyed from a shared password.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "platform/remoting/transport/ROCompression.h"

namespace torvane {

// Raised when an envelope cannot be opened: a wrong password, a changed byte,
// a truncated message or a message without the envelope the receiver expects.
class EROEnvelopeError : public Exception {
public:
    using Exception::Exception;
};

class TROMessageEnvelope {
public:
    virtual ~TROMessageEnvelope() = default;

    // The marker that names this envelope on the wire (1 to 255 ASCII bytes).
    virtual std::string EnvelopeMarker() const = 0;

    // Wraps data. additionalData is authenticated with it but not carried.
    virtual TROBytes Wrap(std::span<const std::uint8_t> data, std::span<const std::uint8_t> additionalData) const = 0;
    // Reverses Wrap; raises EROEnvelopeError when the check fails.
    virtual TROBytes Unwrap(std::span<const std::uint8_t> data, std::span<const std::uint8_t> additionalData) const = 0;
};

// AES-256 in GCM mode. The key is derived from Password with PBKDF2-SHA-256
// once per password (kept in a process-wide cache, so every envelope with the
// same password shares one derivation); every message gets a fresh random
// nonce. Wrap and Unwrap may be called from several threads at once.
class TROAESEncryptionEnvelope : public TROMessageEnvelope {
public:
    static constexpr const char* kMarker = "AES";
    static constexpr std::uint8_t kScheme = 1; // AES-256/GCM, PBKDF2-SHA-256 key
    static constexpr std::size_t kNonceSize = 12;
    static constexpr std::size_t kTagSize = 16;

    TROAESEncryptionEnvelope();
    explicit TROAESEncryptionEnvelope(const std::string& password);

    // Starts deriving the key of password on a thread of its own, so the
    // first message with it need not wait the whole derivation.
    static void PrepareKey(const std::string& password);

    std::string Password() const;
    void SetPassword(const std::string& password);

    std::string EnvelopeMarker() const override { return kMarker; }
    TROBytes Wrap(std::span<const std::uint8_t> data, std::span<const std::uint8_t> additionalData) const override;
    TROBytes Unwrap(std::span<const std::uint8_t> data, std::span<const std::uint8_t> additionalData) const override;

private:
    std::vector<std::uint8_t> Key() const;

    mutable std::mutex mutex_;
    std::string password_;
    mutable std::vector<std::uint8_t> key_; // empty until first use after SetPassword
};

} // namespace torvane
