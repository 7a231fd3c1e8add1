#include "BooksCredentials.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <botan/mem_ops.h>
#include <botan/pbkdf.h>

#include <memory>

namespace torvane::books {

namespace {
std::string PasswordDigest(const std::string& user, const std::string& password, const std::string& stored) {
    const std::unique_ptr<Botan::HashFunction> sha = Botan::HashFunction::create_or_throw("SHA-256");
    for (const std::string* part : {&user, &password, &stored}) {
        sha->update(*part);
        sha->update(static_cast<std::uint8_t>(0));
    }
    return Botan::hex_encode(sha->final());
}
} // namespace

bool TBooksCredentials::Check(const std::string& user, const std::string& password) {
    server::TSqlStatement find =
        company_.Prepare("SELECT salt, iterations, password_hash FROM remote_users WHERE user_name = ?1");
    find.Bind(1, user);
    if (!find.Step())
        return false;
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
        return false;
    }
    if (iterations < 1 || expected.empty())
        return false;
    const std::unique_ptr<Botan::PBKDF> pbkdf(Botan::get_pbkdf("PBKDF2(SHA-256)"));
    const Botan::OctetString derived =
        pbkdf->derive_key(expected.size(), password, saltBytes.data(), saltBytes.size(), iterations);
    if (!Botan::constant_time_compare(derived.begin(), expected.data(), expected.size()))
        return false;
    std::lock_guard lock(mutex_);
    verified_.insert(digest);
    return true;
}

} // namespace torvane::books
