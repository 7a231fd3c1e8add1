/*
 * Keeps the envelope password in one mutex-guarded string, read from the configuration at first
 * need and overwritten at program end.
 */
#include "uServerWideEncryption.h"

#include <mutex>

#include "platform/TorvaneConfig.h"

namespace torvane {

namespace {

std::mutex gPasswordMutex;
std::string gPassword;
bool gBuilt = false;

// Empties the password at program end.
struct Finalization {
    ~Finalization() { ClearServerWideStrings(); }
} gPasswordFinalization;

} // namespace

void BuildServerWideStrings() {
    // Read before the lock is taken, so a raise leaves the kept password as it was.
    const std::string password = TorvaneConfig::Current().Get(TorvaneConfig::kEnvelopePassword);
    std::lock_guard lock(gPasswordMutex);
    gPassword = password;
    gBuilt = true;
}

void ClearServerWideStrings() {
    std::lock_guard lock(gPasswordMutex);
    // clear() need not erase the characters, so they are overwritten first.
    gPassword.assign(gPassword.size(), '\0');
    gPassword.clear();
    gBuilt = false;
}

std::string GetServerWidePassword() {
    {
        // This scope releases the mutex before BuildServerWideStrings locks it; std::mutex is not
        // recursive.
        std::lock_guard lock(gPasswordMutex);
        if (gBuilt)
            return gPassword;
    }
    BuildServerWideStrings();
    std::lock_guard lock(gPasswordMutex);
    return gPassword;
}

void DisableChannelEncryption(TROEncryption& encryption) {
    encryption.EncryptionMethod = tetNone;
    encryption.EncryptionSendKey.clear();
    encryption.EncryptionRecvKey.clear();
}

} // namespace torvane
