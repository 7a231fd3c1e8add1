/*
 * Decides whether a name and password match a row of remote_users. A check reads the row, looks
 * for the pair among those already verified, and only then derives the key and compares it with
 * the stored hash. The remembered pairs are shared by concurrent callers under the mutex, which is
 * free while a derivation runs.
 */
#include "BooksCredentials.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <botan/mem_ops.h>
#include <botan/pbkdf.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane::books {

namespace {
// The key of verified_. The zero byte after each part keeps "ab" with "c" apart from "a" with
// "bc". The stored hash takes part, so a pair remembered before a password change no longer
// matches.
std::string PasswordDigest(const std::string& user, const std::string& password, const std::string& stored) {
    const std::unique_ptr<Botan::HashFunction> sha = Botan::HashFunction::create_or_throw("SHA-256");
    for (const std::string* part : {&user, &password, &stored}) {
        sha->update(*part);
        sha->update(static_cast<std::uint8_t>(0));
    }
    return Botan::hex_encode(sha->final());
}
// The derivation a remote user's password takes.
Botan::OctetString Derive(const std::string& password, const std::vector<std::uint8_t>& salt, std::size_t length,
                          int iterations) {
    const std::unique_ptr<Botan::PBKDF> pbkdf(Botan::get_pbkdf("PBKDF2(SHA-256)"));
    return pbkdf->derive_key(length, password, salt.data(), salt.size(), static_cast<std::size_t>(iterations));
}
} // namespace

std::string CanonicalUserName(const std::string& user) { return LowerCaseAscii(user); }

bool TBooksCredentials::IsUser(const std::string& user) {
    server::TSqlStatement find = company_.Prepare("SELECT 1 FROM remote_users WHERE user_name = ?1");
    find.Bind(1, user);
    return find.Step();
}

void TBooksCredentials::DeriveForNothing(const std::string& password) {
    // As costly as the dearest user's: the time says nothing about the name.
    server::TSqlStatement most = company_.Prepare("SELECT MAX(iterations) FROM remote_users");
    int iterations = kDefaultIterations;
    // MAX over an empty table still returns one row, holding NULL, so the default count applies
    // then.
    if (most.Step() && !most.IsNull(0))
        iterations = std::clamp(most.Int(0), 1, kMaxIterations);
    const std::vector<std::uint8_t> salt(16, 0);
    // The key is thrown away, as only the time spent on it counts.
    Derive(password, salt, 32, iterations);
    ++derivationsForNothing_;
}

bool TBooksCredentials::Check(const std::string& user, const std::string& password) {
    server::TSqlStatement find =
        company_.Prepare("SELECT salt, iterations, password_hash FROM remote_users WHERE user_name = ?1");
    find.Bind(1, user);
    if (!find.Step()) {
        // An unknown name costs the same key derivation as a wrong password,
        // so the time of a refusal tells no names apart.
        DeriveForNothing(password);
        return false;
    }
    const std::string salt = find.Text(0);
    const int iterations = find.Int(1);
    const std::string stored = find.Text(2);
    const std::string digest = PasswordDigest(user, password, stored);
    {
        std::lock_guard lock(mutex_);
        if (verified_.contains(digest))
            return true;
    }
    std::vector<std::uint8_t> saltBytes;
    std::vector<std::uint8_t> expected;
    try {
        saltBytes = Botan::hex_decode(salt);
        expected = Botan::hex_decode(stored);
    } catch (const std::exception&) {
        DeriveForNothing(password);
        return false;
    }
    // An empty hash must not reach the comparison below: comparing zero bytes would accept every
    // password.
    if (iterations < 1 || expected.empty()) {
        DeriveForNothing(password);
        return false;
    }
    // The key is derived as long as the stored hash, so the comparison covers both in full.
    const Botan::OctetString derived = Derive(password, saltBytes, expected.size(), iterations);
    if (!Botan::constant_time_compare(derived.begin(), expected.data(), expected.size()))
        return false;
    // Two callers may derive the same new pair at once; the second insert changes nothing.
    std::lock_guard lock(mutex_);
    verified_.insert(digest);
    return true;
}

} // namespace torvane::books
